// The separable-filtering kernels of the renderer, AVX2 against AVX-512 (argument 0 and 1), on
// rows like the game's axis-aligned scaled pictures:
//  - BM_FilterRow: one texel row filtered along, a 400-texel row magnified to 675 pixels and a
//    960-texel one minified to 1080, opaque or with transparent margins;
//  - BM_CombineRowsOver: two filtered rows combined, tinted or not, and blended onto a target row
//    of 675 or 1080 pixels in chunks as the renderer calls it;
//  - BM_CombineRows: the same onto a scratch row;
//  - BM_Over, BM_Modulate: a row of 1080 texels blended onto the target, or tinted, in chunks.
// Run: build/bin/rows_bench (the AVX-512 cases skip on a CPU without it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "render/Raster.h"
#include "render/RasterAvx512Rows.h"

namespace {

using namespace gd::raster;

struct RowKernels {
  decltype(Kernels::filterRow) filterRow;
  decltype(Kernels::combineRows) combineRows;
  decltype(Kernels::combineRowsOver) combineRowsOver;
  decltype(Kernels::over) over;
  decltype(Kernels::modulate) modulate;
};

bool kernelsFor(benchmark::State& state, RowKernels& k) {
  if (state.range(0) == 0) {
    const Kernels* avx2 = avx2Kernels();
    if (!avx2) return false;
    k = {avx2->filterRow, avx2->combineRows, avx2->combineRowsOver, avx2->over, avx2->modulate};
    return true;
  }
  if (!avx512RowsSupported()) return false;
  k = {filterRowAvx512, combineRowsAvx512, combineRowsOverAvx512, overAvx512, modulateAvx512};
  return true;
}

// A premultiplied texel row, opaque throughout or translucent and clear over its outer fifths.
std::vector<uint32_t> texelRow(int length, bool margins) {
  std::vector<uint32_t> row(static_cast<size_t>(length));
  uint32_t s = 5;
  for (int i = 0; i < length; ++i) {
    s = s * 1103515245u + 12345u;
    uint32_t a = margins ? 128 + ((s >> 24) & 127) : 255;
    uint32_t p = a << 24 | ((s >> 8) % (a + 1)) | ((s >> 12) % (a + 1)) << 8 | ((s >> 16) % (a + 1)) << 16;
    bool clear = margins && (i < length / 5 || i >= length - length / 5);
    row[size_t(i)] = clear ? 0 : p;
  }
  return row;
}

// The renderer's tables for `pixels` pixels over `texels` texels.
struct Tables {
  std::vector<int32_t> index;
  std::vector<uint32_t> weight;
};

Tables tables(int texels, int pixels) {
  Tables t;
  int32_t step = int32_t((int64_t(texels) << 16) / pixels), from = step / 2 - (1 << 15);
  int32_t last = int32_t(texels - 1) << 16;
  for (int i = 0; i < ((pixels + 7) & ~7); ++i) {
    int32_t u = std::clamp(from + std::min(i, pixels - 1) * step, 0, last);
    int it = std::min(u >> 16, texels - 2);
    uint32_t f = uint32_t(u - (it << 16)) >> 9;
    t.index.push_back(it);
    t.weight.push_back((128 - f) | (f << 16));
  }
  return t;
}

void BM_FilterRow(benchmark::State& state) {
  RowKernels k;
  if (!kernelsFor(state, k)) return state.SkipWithError("kernels not run here");
  int texels = int(state.range(1)), pixels = int(state.range(2));
  std::vector<uint32_t> row = texelRow(texels, state.range(3) != 0);
  Tables t = tables(texels, pixels);
  std::vector<uint16_t> out(t.index.size() * 4);
  for (auto _ : state) {
    k.filterRow(row.data(), t.index.data(), t.weight.data(), pixels, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(BM_FilterRow)
    ->ArgNames({"avx512", "texels", "pixels", "margins"})
    ->ArgsProduct({{0, 1}, {400}, {675}, {0, 1}})
    ->ArgsProduct({{0, 1}, {960}, {1080}, {0, 1}});

struct Combine {
  std::vector<uint16_t> top, bottom;
  std::vector<uint32_t> target;
};

Combine combine(int pixels, bool margins) {
  Combine c;
  Tables t = tables(pixels * 2 / 3, pixels);
  std::vector<uint32_t> a = texelRow(pixels * 2 / 3, margins), b = texelRow(pixels * 2 / 3, margins);
  std::reverse(b.begin(), b.end());
  c.top.resize(t.index.size() * 4);
  c.bottom.resize(t.index.size() * 4);
  filterRowScalar(a.data(), t.index.data(), t.weight.data(), pixels, c.top.data());
  filterRowScalar(b.data(), t.index.data(), t.weight.data(), pixels, c.bottom.data());
  c.target.assign(t.index.size(), 0xff406080u);
  return c;
}

void BM_CombineRowsOver(benchmark::State& state) {
  RowKernels k;
  if (!kernelsFor(state, k)) return state.SkipWithError("kernels not run here");
  int pixels = int(state.range(1));
  uint32_t color = state.range(2) ? 0xffc08040u : 0xffffffffu;
  Combine c = combine(pixels, state.range(3) != 0);
  for (auto _ : state) {
    for (int x = 0; x < pixels; x += kChunk)
      k.combineRowsOver(c.top.data() + 4 * x, c.bottom.data() + 4 * x, 45, std::min(kChunk, pixels - x),
                        color, c.target.data() + x);
    benchmark::DoNotOptimize(c.target.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(BM_CombineRowsOver)
    ->ArgNames({"avx512", "pixels", "tint", "margins"})
    ->ArgsProduct({{0, 1}, {675, 1080}, {0, 1}, {0, 1}});

void BM_CombineRows(benchmark::State& state) {
  RowKernels k;
  if (!kernelsFor(state, k)) return state.SkipWithError("kernels not run here");
  int pixels = int(state.range(1));
  Combine c = combine(pixels, state.range(2) != 0);
  for (auto _ : state) {
    for (int x = 0; x < pixels; x += kChunk)
      k.combineRows(c.top.data() + 4 * x, c.bottom.data() + 4 * x, 45, std::min(kChunk, pixels - x),
                    c.target.data() + x);
    benchmark::DoNotOptimize(c.target.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(BM_CombineRows)->ArgNames({"avx512", "pixels", "margins"})->ArgsProduct({{0, 1}, {1080}, {0, 1}});

void BM_Over(benchmark::State& state) {
  RowKernels k;
  if (!kernelsFor(state, k)) return state.SkipWithError("kernels not run here");
  int pixels = int(state.range(1));
  std::vector<uint32_t> src = texelRow(pixels, state.range(2) != 0), target(size_t(pixels), 0xff406080u);
  for (auto _ : state) {
    for (int x = 0; x < pixels; x += kChunk)
      k.over(src.data() + x, target.data() + x, std::min(kChunk, pixels - x));
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(BM_Over)->ArgNames({"avx512", "pixels", "margins"})->ArgsProduct({{0, 1}, {1080}, {0, 1}});

void BM_Modulate(benchmark::State& state) {
  RowKernels k;
  if (!kernelsFor(state, k)) return state.SkipWithError("kernels not run here");
  int pixels = int(state.range(1));
  std::vector<uint32_t> px = texelRow(pixels, false);
  for (auto _ : state) {
    for (int x = 0; x < pixels; x += kChunk)
      k.modulate(px.data() + x, std::min(kChunk, pixels - x), 0xfffefdfcu);
    benchmark::DoNotOptimize(px.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(BM_Modulate)->ArgNames({"avx512", "pixels"})->ArgsProduct({{0, 1}, {1080}});

}  // namespace

BENCHMARK_MAIN();
