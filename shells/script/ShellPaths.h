// Where a shell finds its folders by default: the user's data folder for the settings store
// and the application package next to the running executable.
#pragma once

#include <filesystem>

namespace gumdrop::script {

// $XDG_DATA_HOME/gumdrop when that is set to an absolute path, else ~/.local/share/gumdrop
// with ~ from HOME or, when HOME is unset or empty, accountHome().
std::filesystem::path defaultDataDir();
// The running account's home folder from the password database; "/" when it has none.
std::filesystem::path accountHome();
// The folder of the running executable (from /proc/self/exe); empty when unknown.
std::filesystem::path executableDir();
// executableDir()/assets.
std::filesystem::path defaultAssetsDir();

}  // namespace gumdrop::script
