#include "ShellPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace gumdrop::script {

std::filesystem::path defaultDataDir() {
  // XDG base directories must be absolute; a relative value is ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "gumdrop";
  const char* home = std::getenv("HOME");
  std::filesystem::path base = home && *home ? std::filesystem::path(home) : accountHome();
  return base / ".local" / "share" / "gumdrop";
}

std::filesystem::path accountHome() {
  // Services and some launchers start programs without HOME; the settings then still belong in
  // the account's home, never in whatever folder the program happened to start in.
  long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(hint > 0 ? size_t(hint) : 16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  if (found && found->pw_dir && found->pw_dir[0] == '/') return found->pw_dir;
  return "/";
}

std::filesystem::path executableDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

#ifndef GUMDROP_PACKAGE_FROM_EXE
#define GUMDROP_PACKAGE_FROM_EXE "../share/games/gumdrop"
#endif

std::filesystem::path assetsBeside(const std::filesystem::path& exeDir) {
  if (exeDir.empty()) return "assets";
  std::error_code ec;
  if (std::filesystem::is_directory(exeDir / "assets", ec)) return exeDir / "assets";
  return (exeDir / GUMDROP_PACKAGE_FROM_EXE).lexically_normal();
}

std::filesystem::path defaultAssetsDir() { return assetsBeside(executableDir()); }

}  // namespace gumdrop::script
