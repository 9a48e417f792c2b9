// Turned pictures as the stirring screens draw them, one quad at a time through the row drawer
// at each kernel level: an opaque shaded disc of 400 texels and a mostly clear swirl of thin
// translucent arcs, each in an atlas, magnified 1.6875 times onto a 1080 x 1920 target and
// turned by a different angle every iteration, tinted or not. The disc's texel blocks are known
// as they are once a picture stays the same; items are the pixels of the quad's box.
// Run: build/bin/turned_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "render/DrawRows.h"
#include "render/PictureContent.h"
#include "TurnedAtlas.h"

namespace {

using namespace gd;
using namespace gd::render;

Image& atlas() {
  static Ref<Image> img = makeTurnedAtlas();
  return *img;
}

const raster::Kernels* kernelsAt(int level) {
  switch (level) {
    case 0:
      return &raster::scalarKernels();
    case 1:
      return raster::sse2Kernels();
    case 2:
      return raster::avx2Kernels();
    case 3:
      return raster::avx512Kernels();
    default:
      return raster::neonKernels();
  }
}

void drawTurned(benchmark::State& state, int x, int y, int size) {
  const raster::Kernels* k = kernelsAt(int(state.range(0)));
  if (!k) return state.SkipWithError("kernels not run here");
  bool tint = state.range(1) != 0;
  Image& img = atlas();
  Image target(1080, 1920);
  std::fill(target.data(), target.data() + size_t(1080) * 1920, 0xff305070u);
  Surface surface = surfaceOf(target);
  PictureContent content;
  Passes passes = Passes::all();
  int64_t pixels = 0;
  int turn = 0;
  for (auto _ : state) {
    Quad q = turnedQuad(img, x, y, size, turn, tint);
    DrawCmd cmd;
    if (!prepare(q, surface.whole(), passes, cmd)) return state.SkipWithError("nothing drawn");
    // Three frames: a picture's blocks are worked out once it has stayed the same.
    for (uint64_t frame : {1, 2, 3})
      if (!content.limit(q, cmd, frame)) return state.SkipWithError("nothing reached");
    drawRows(cmd, surface, 0, surface.height, *k, surface.whole());
    pixels += int64_t(cmd.x1 - cmd.x0) * (cmd.y1 - cmd.y0);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(pixels);
}

void BM_TurnedDisc(benchmark::State& state) { drawTurned(state, kDiscX, kDiscY, kDiscSize); }
void BM_TurnedSwirl(benchmark::State& state) { drawTurned(state, kSwirlX, kSwirlY, kSwirlSize); }

BENCHMARK(BM_TurnedDisc)->ArgNames({"level", "tint"})->ArgsProduct({{0, 1, 2, 3}, {0, 1}});
BENCHMARK(BM_TurnedSwirl)->ArgNames({"level", "tint"})->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
