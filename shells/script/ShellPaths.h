// Where a shell finds its folders by default: the user's data folder for the settings store
// and the application package beside the running executable: assets/ in a build tree, or the
// installed tree's package folder, found from the executable's own folder so that the same
// tree plays from /usr, /usr/local or an unpacked folder.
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
// assetsBeside(executableDir()).
std::filesystem::path defaultAssetsDir();
// exeDir/assets when that folder exists, else the installed package: exeDir joined with the
// path from the install tree's program folder to its package folder (GUMDROP_PACKAGE_FROM_EXE,
// "../share/games/gumdrop" by default).
std::filesystem::path assetsBeside(const std::filesystem::path& exeDir);

}  // namespace gumdrop::script
