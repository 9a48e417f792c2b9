#include "ShellPaths.h"

#include <cstdlib>
#include <system_error>

namespace gumdrop::script {

std::filesystem::path defaultDataDir() {
  // XDG base directories must be absolute; a relative value is ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "gumdrop";
  const char* home = std::getenv("HOME");
  std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::path(".");
  return base / ".local" / "share" / "gumdrop";
}

std::filesystem::path executableDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

std::filesystem::path defaultAssetsDir() {
  std::filesystem::path dir = executableDir();
  return dir.empty() ? std::filesystem::path("assets") : dir / "assets";
}

}  // namespace gumdrop::script
