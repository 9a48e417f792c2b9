// Where the shells put the pictures a player keeps: a folder of files named by the local date
// and time (candy-2027-01-02-17-45-03.png, then -2, -3 for the same second), never written over
// another file, never through a link.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gumdrop::script {

// Writes `png` into `folder` (created when missing); the new file's path, or empty with the
// reason in `error`.
std::filesystem::path keepPicture(const std::filesystem::path& folder, const std::vector<unsigned char>& png,
                                  std::string* error);

// $XDG_PICTURES_DIR when it is an absolute path, else ~/Pictures (~ as for the data folder),
// with Gumdrop/ under it.
std::filesystem::path defaultPictureDir();

}  // namespace gumdrop::script
