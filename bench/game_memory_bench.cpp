// A hundred games played to the end in one process, alternating the two paths, each ending with
// Home: prints the live objects, the pixel memory of live images (textures, render textures,
// the frame) and the resident memory after every tenth game. All three should be flat once
// the first games have filled the asset caches. Without the package, or with a file of it
// missing, it fails with one line naming what is missing: games played with no pictures would
// say nothing about memory.
#include <gd/gd.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/NativeEntry.h"
#include "play_through.h"

namespace {

// Keeps only the first line about the package, to fail with.
struct QuietPlatform : gd::Platform {
  void log(std::string_view line) override {
    if (assetTrouble.empty() && line.substr(0, 7) == "assets:") assetTrouble = line;
  }
  void openURL(const std::string&) override {}
  double now() override { return 0; }
  std::string assetTrouble;
};

double residentMegabytes() {
  long pages = 0, resident = 0;
  std::ifstream statm("/proc/self/statm");
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  int width = 640, height = 960;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: game_memory_bench [WxH]\n");
    return 2;
  }
  // The main atlas stands for the package: every screen draws from it.
  const std::filesystem::path package = GUMDROP_ASSETS_DIR;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(package / "Graphics.plist", ec)) {
    std::fprintf(stderr, "game_memory_bench: no package in %s (build the assets: cmake --build build)\n",
                 package.c_str());
    return 1;
  }
  QuietPlatform platform;
  gd::RecordingAudio audio;
  gd::SettingsStore settings;
  gd::context().platform = &platform;
  gd::context().audio = &audio;
  gd::context().settings = &settings;
  gd::context().init();
  gd::assets().setRoot(GUMDROP_ASSETS_DIR);
  gumdrop::nativeInit(width, height);
  gumdrop::playthrough::frames(1);

  std::printf("window %dx%d\n%6s %12s %14s %12s\n", width, height, "games", "objects", "image MB",
              "resident MB");
  for (int n = 0; n < 100; ++n) {
    std::string ended = gumdrop::playthrough::playGame(n);
    if (!platform.assetTrouble.empty()) {
      std::fprintf(stderr, "game_memory_bench: game %d: %s\n", n, platform.assetTrouble.c_str());
      return 1;
    }
    if (ended != "PreMenu" || gd::director().sceneStack().size() != 1) {
      std::fprintf(stderr, "game %d ended on %s with %zu scenes\n", n, ended.c_str(),
                   gd::director().sceneStack().size());
      return 1;
    }
    if (n == 0 || (n + 1) % 10 == 0) {
      std::printf("%6d %12ld %14.1f %12.1f\n", n + 1, gd::RefCounted::liveObjects(),
                  double(gd::Image::liveBytes()) / (1024.0 * 1024.0), residentMegabytes());
      std::fflush(stdout);
    }
  }
  gd::context().shutdown();
  delete gd::Application::instance();
  return 0;
}
