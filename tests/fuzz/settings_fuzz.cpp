// The settings file: any content loads (or is set aside) and what loads is written back and read
// again unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gd/storage/SettingsStore.h"

namespace {

// Made once, removed at exit; kept in a pointer so that it outlives the static destructors.
const std::filesystem::path& scratch() {
  static const std::filesystem::path* dir = [] {
    // In memory where there is such a folder: every flush syncs, which a disk makes slow.
    std::error_code ec;
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "gumdrop-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    auto* made = new std::filesystem::path(pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(scratch(), ignored);
    });
    return made;
  }();
  return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& dir = scratch();
  std::filesystem::path file = dir / "settings.txt";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(entry, ec);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

  gd::SettingsStore store(file);
  auto loaded = store.values();
  store.setInt("fuzz.round_trip", 1);
  if (!store.flush()) std::abort();
  gd::SettingsStore again(file);
  loaded["fuzz.round_trip"] = int32_t(1);
  if (again.values() != loaded) std::abort();
  return 0;
}
