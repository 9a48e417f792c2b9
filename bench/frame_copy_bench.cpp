// What handing the host a frame costs: copyFrameRGBA from a drawn-size frame buffer into a
// buffer the host owns, tightly packed (a direct ByteBuffer) or with padded rows (a phone's
// window buffer, whose stride is rounded up), at the two benchmark frame sizes. A plain memcpy
// of the same bytes is the floor it is measured against.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "shells/jvm/FrameCopy.h"

namespace {

void paint(gd::Image& image, int w, int h) {
  image.resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.set(x, y, gd::Image::pack(uint8_t(x), uint8_t(y), uint8_t(x + y), 255));
}

void BM_CopyFrameRGBA(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  // A window buffer's stride: rows rounded up to 64 pixels.
  const size_t rowBytes = state.range(2) ? size_t((w + 63) / 64 * 64) * 4 : size_t(w) * 4;
  gd::Image image;
  paint(image, w, h);
  std::vector<uint8_t> out(rowBytes * size_t(h));
  for (auto _ : state) {
    bool ok = gumdrop::jvm::copyFrameRGBA(image, out.data(), out.size(), rowBytes);
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(w) * h * 4);
}
BENCHMARK(BM_CopyFrameRGBA)
    ->ArgNames({"w", "h", "padded"})
    ->Args({640, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_Memcpy(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  gd::Image image;
  paint(image, w, h);
  std::vector<uint8_t> out(size_t(w) * h * 4);
  for (auto _ : state) {
    std::memcpy(out.data(), image.data(), out.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(w) * h * 4);
}
BENCHMARK(BM_Memcpy)
    ->ArgNames({"w", "h"})
    ->Args({640, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
