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

namespace {

using namespace gd;
using namespace gd::render;

constexpr int kAtlasWidth = 1408, kAtlasHeight = 1792;
constexpr int kDiscX = 804, kDiscY = 513, kDiscSize = 400;
constexpr int kSwirlX = 804, kSwirlY = 915, kSwirlSize = 336;

// The atlas: other pictures' noise around the two regions, which stay clear outside their art.
Image& atlas() {
  static Ref<Image> img = [] {
    Ref<Image> held = makeRef<Image>(kAtlasWidth, kAtlasHeight);
    Image& a = *held;
    uint32_t s = 3;
    for (int y = 0; y < kAtlasHeight; ++y)
      for (int x = 0; x < kAtlasWidth; ++x) {
        s = s * 1103515245u + 12345u;
        a.set(x, y, 0xff000000u | (s >> 8));
      }
    for (int y = 0; y < kDiscSize; ++y)
      for (int x = 0; x < kDiscSize; ++x) {
        double dx = x + 0.5 - kDiscSize / 2.0, dy = y + 0.5 - kDiscSize / 2.0, r = std::hypot(dx, dy);
        uint32_t p = 0;
        if (r < kDiscSize / 2.0) {
          double swirl = 0.5 + 0.5 * std::sin(std::atan2(dy, dx) * 2 + r / 18);
          auto c = uint8_t(150 + 100 * swirl - r / 6);
          p = Image::pack(c, c, uint8_t(c + 5), 255);
        }
        a.set(kDiscX + x, kDiscY + y, p);
      }
    for (int y = 0; y < kSwirlSize; ++y)
      for (int x = 0; x < kSwirlSize; ++x) {
        double dx = x + 0.5 - kSwirlSize / 2.0, dy = y + 0.5 - kSwirlSize / 2.0, r = std::hypot(dx, dy);
        double arm = std::fmod(std::atan2(dy, dx) * 4 / 6.2832 + r / 60 + 8, 1.0);
        uint32_t p = r < kSwirlSize / 2.0 && arm < 0.12 ? Image::pack(80, 80, 89, 115) : 0u;
        a.set(kSwirlX + x, kSwirlY + y, p);
      }
    return held;
  }();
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
    Quad q;
    q.image = &img;
    q.texels = Rect(float(x), float(y), float(size), float(size));
    float scale = 1.6875f;
    q.texelToTarget = Affine::translation(540, 880) * Affine::rotation(float(turn = (turn + 7) % 360)) *
                      Affine::scaling(scale, scale) *
                      Affine::translation(-float(x) - float(size) / 2, -float(y) - float(size) / 2);
    if (tint) q.color = {230, 140, 190, 255};
    DrawCmd cmd;
    if (!prepare(q, surface.whole(), passes, cmd)) return state.SkipWithError("nothing drawn");
    // Twice first: a picture's blocks are worked out once it has stayed the same.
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
