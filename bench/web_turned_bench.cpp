// Turned pictures as the stirring screens draw them, timed inside the web build's WebAssembly
// module (in Chromium or node, see web_kernel_bench.mjs): an opaque shaded disc and a mostly
// clear swirl of thin translucent arcs in an atlas, magnified 1.6875 times onto a 1080 x 1920
// target and turned by a different angle every time, tinted or not, drawn through the row drawer
// with the scalar kernels and with the 128-bit ones the page draws with. One line each: the
// picture, the kernels, the tint, and the best of five rounds' mean time a quad.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "render/DrawRows.h"
#include "render/PictureContent.h"
#include "TurnedAtlas.h"

namespace {

using namespace gd;
using namespace gd::render;

// Milliseconds a quad, the best of five rounds of `count`; negative when nothing was drawn.
double timeTurned(Image& atlas, const raster::Kernels& k, bool tint, int x, int y, int size, int count) {
  Image target(1080, 1920);
  std::fill(target.data(), target.data() + size_t(1080) * 1920, 0xff305070u);
  Surface surface = surfaceOf(target);
  PictureContent content;
  Passes passes = Passes::all();
  int turn = 0;
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
      Quad q = turnedQuad(atlas, x, y, size, turn, tint);
      DrawCmd cmd;
      if (!prepare(q, surface.whole(), passes, cmd)) return -1;
      // Three frames: a picture's blocks are worked out once it has stayed the same.
      for (uint64_t frame : {1, 2, 3})
        if (!content.limit(q, cmd, frame)) return -1;
      drawRows(cmd, surface, 0, surface.height, k, surface.whole());
    }
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                              count);
  }
  return best;
}

}  // namespace

int main() {
  Ref<Image> atlas = makeTurnedAtlas();
  struct Level {
    const char* name;
    const raster::Kernels* kernels;
  };
  const Level levels[] = {{"scalar", &raster::scalarKernels()}, {"128-bit", raster::wasmKernels()}};
  struct Picture {
    const char* name;
    int x, y, size;
  };
  const Picture pictures[] = {{"disc", kDiscX, kDiscY, kDiscSize}, {"swirl", kSwirlX, kSwirlY, kSwirlSize}};
  for (const Picture& p : pictures)
    for (const Level& l : levels) {
      if (!l.kernels) continue;
      for (bool tint : {false, true})
        std::printf("turned %s\t%s\ttint %d\t%.3f ms\n", p.name, l.name, tint ? 1 : 0,
                    timeTurned(*atlas, *l.kernels, tint, p.x, p.y, p.size, 60));
    }
  std::printf("done\n");
  return 0;
}
