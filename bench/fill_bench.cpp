// The mold fills, in this process with the game's own package:
//  - BM_FillFrame: one whole frame (the fill step erasing into the texture, then the scene drawn)
//    of the pot fill and of the machine with its juice button held, at 1080x1920 on one render
//    thread; a fill that hands over is started again outside the timing;
//  - BM_FillTextureMemory: the machine at 360x640 points and three pixels per point, filled with
//    a flavor change in the middle up to the hand-over: the most render textures in the scenes'
//    trees between frames, and the peak resident memory above the level before the machine
//    (which also counts a texture alive for part of a frame), against one texture's size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/NativeEntry.h"
#include "app/SceneCatalog.h"
#include "gd/gd.h"

namespace {

void startGameOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  gd::context().init();
  gd::assets().setRoot(GUMDROP_ASSETS_DIR);
  gd::renderer().setThreadCount(1);
  gumdrop::nativeInit(1080, 1920);
  gd::director().mainLoop(1.0f / 60);
}

void useWindow(int pixelsWide, int pixelsHigh, float csf) {
  gd::director().setContentScaleFactor(csf);
  gd::director().setFrameSize(pixelsWide, pixelsHigh);
}

void frames(int n) {
  for (int i = 0; i < n; ++i) gd::director().mainLoop(1.0f / 60);
}

const char* runningClass() {
  gd::Scene* scene = gd::director().runningScene();
  return scene && scene->childCount() ? scene->children()[0]->className() : "";
}

// Where a design point of the running screen is on the window, as a touch gives it.
gd::Vec2 viewPoint(gd::Vec2 design) {
  gd::Node* inner = gd::director().runningScene()->children()[0]->getChildByName("innerLayer");
  return gd::director().convertToUI(inner->convertToWorldSpace(design));
}

const gd::Vec2 kJuiceButton{320, 706}, kFlavorButton{320, 838}, kFlavorFour{495, 520};

void startScreen(const char* name) {
  gd::settings().setInt("shape", 3);
  gd::settings().setInt("flavor", 4);
  gd::director().replaceScene(gumdrop::SceneCatalog::make(name));
  frames(2);
  if (std::string(name) == "LayerMachine") gd::director().touchBegan(0, viewPoint(kJuiceButton));
}

void BM_FillFrame(benchmark::State& state, const char* screen) {
  startGameOnce();
  useWindow(1080, 1920, 1);
  startScreen(screen);
  for (auto _ : state) {
    gd::director().mainLoop(1.0f / 60);
    if (std::string(runningClass()) != screen) {
      state.PauseTiming();
      gd::director().touchEnded(0, {0, 0});
      startScreen(screen);
      state.ResumeTiming();
    }
  }
  gd::director().touchEnded(0, {0, 0});
}
BENCHMARK_CAPTURE(BM_FillFrame, pot, "LayerFill")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FillFrame, machine_held, "LayerMachine")->Unit(benchmark::kMillisecond);

long residentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

// The kernel's high-water mark of resident memory, which also sees a texture that lives for
// only part of a frame; reset by writing 5 to clear_refs.
void resetPeakResident() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

long peakResidentBytes() {
  long kb = 0;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
  }
  return kb * 1024;
}

int countRenderTextures(const gd::Node& node) {
  int n = dynamic_cast<const gd::RenderTexture*>(&node) ? 1 : 0;
  for (const auto& child : node.children()) n += countRenderTextures(*child);
  return n;
}

int liveRenderTextures() {
  int n = 0;
  for (const auto& scene : gd::director().sceneStack()) n += countRenderTextures(*scene);
  return n;
}

void BM_FillTextureMemory(benchmark::State& state) {
  startGameOnce();
  useWindow(1080, 1920, 3);
  int peakTextures = 0;
  long peakExtra = 0;
  for (auto _ : state) {
    gd::director().replaceScene(gumdrop::SceneCatalog::make("PreMenu"));
    frames(2);
    long base = residentBytes();
    resetPeakResident();
    auto sample = [&] { peakTextures = std::max(peakTextures, liveRenderTextures()); };
    gd::settings().setInt("shape", 3);
    gd::director().replaceScene(gumdrop::SceneCatalog::make("LayerMachine"));
    frames(2);
    gd::director().touchBegan(0, viewPoint(kJuiceButton));
    for (int i = 0; i < 100; ++i, sample()) frames(1);
    gd::director().touchEnded(0, viewPoint(kJuiceButton));
    for (gd::Vec2 p : {kFlavorButton, kFlavorFour}) {
      gd::director().touchBegan(0, viewPoint(p));
      gd::director().touchEnded(0, viewPoint(p));
      for (int i = 0; i < 2; ++i, sample()) frames(1);
    }
    gd::director().touchBegan(0, viewPoint(kJuiceButton));
    for (int i = 0; i < 200 && std::string(runningClass()) == "LayerMachine"; ++i, sample()) frames(1);
    gd::director().touchEnded(0, {0, 0});
    for (int i = 0; i < 2; ++i, sample()) frames(1);
    peakExtra = std::max(peakExtra, peakResidentBytes() - base);
  }
  state.counters["textures_between_frames"] = peakTextures;
  state.counters["peak_extra_MB"] = double(peakExtra) / 1e6;
  state.counters["texture_MB"] = 1024.0 * 3 * 1024 * 3 * 4 / 1e6;
}
BENCHMARK(BM_FillTextureMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
