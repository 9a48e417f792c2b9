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

// The pictures folder a desktop names, with Gumdrop/ under it: $XDG_PICTURES_DIR when it is an
// absolute path, else the XDG_PICTURES_DIR line of the user's folder list
// ($XDG_CONFIG_HOME/user-dirs.dirs, ~/.config/ by default, which the desktop writes in the
// user's language: ~/Bilder, ~/Images), else ~/Pictures; ~ as for the data folder.
std::filesystem::path defaultPictureDir();

// The pictures folder a folder list's text names, or empty when it names none. The file is
// read, never run: a value is "$HOME/..." or an absolute "/...", in double quotes, a backslash
// escaping the next character; anything else on the line makes it name nothing.
std::filesystem::path picturesInUserDirs(const std::string& text, const std::filesystem::path& home);

}  // namespace gumdrop::script
