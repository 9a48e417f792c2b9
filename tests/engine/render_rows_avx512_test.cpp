// The AVX-512 separable-filtering kernels against the scalar ones, byte for byte, on rows of every
// short length and a few long ones, and within the memory each kernel may touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/Raster.h"
#include "render/RasterAvx512Rows.h"

namespace gd::raster {
namespace {

#if defined(__x86_64__)

struct Random {
  uint32_t s;
  uint32_t next() {
    s = s * 1103515245u + 12345u;
    return s >> 8;
  }
  int below(int n) { return int(next() % uint32_t(n)); }
};

enum class Texels { Transparent, Opaque, Mixed };

// A premultiplied texel: channels at most the alpha.
uint32_t texel(Random& r, Texels kind) {
  int pick = r.below(10);
  if (kind == Texels::Transparent || (kind == Texels::Mixed && pick < 3)) return 0;
  uint32_t a = kind == Texels::Opaque || pick < 6 ? 255u : uint32_t(r.below(256));
  uint32_t p = a << 24;
  for (int shift = 0; shift < 24; shift += 8) p |= uint32_t(r.below(int(a) + 1)) << shift;
  return p;
}

// A row of texels with transparent margins on mixed rows, exactly as long as the tables reach.
std::vector<uint32_t> texelRow(Random& r, Texels kind, int length) {
  std::vector<uint32_t> row(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) {
    bool margin = kind == Texels::Mixed && (i < length / 4 || i >= length - length / 6);
    row[size_t(i)] = margin ? 0u : texel(r, kind);
  }
  return row;
}

// How the texel index moves along the row: texels per pixel, as the renderer steps them, or at
// random.
struct Walk {
  const char* name;
  double step;  // 0: random indices
};
constexpr Walk kWalks[] = {{"magnified", 400.0 / 675},
                           {"minified", 960.0 / 1080},
                           {"one to one", 1.0},
                           {"halved", 2.0},
                           {"over halved", 2.1},
                           {"quartered", 4.3},
                           {"far apart", 9.0},
                           {"flipped", -0.7},
                           {"random", 0}};

struct Tables {
  std::vector<int32_t> index;
  std::vector<uint32_t> weight;
  int rowLength = 0;
};

// Tables for n pixels, padded to a multiple of 8 with valid entries; the row they reach is
// texels 0..rowLength - 1.
Tables tables(Random& r, const Walk& walk, int n) {
  Tables t;
  int padded = (n + 7) & ~7;
  double span = walk.step == 0 ? 50 : std::abs(walk.step) * n;
  int texels = int(span) + 2;
  for (int i = 0; i < padded; ++i) {
    int at = std::min(i, n - 1), index;
    if (walk.step == 0) {
      index = r.below(texels - 1);
    } else {
      double u = walk.step > 0 ? at * walk.step : span + at * walk.step;
      index = std::min(int(u), texels - 2);
    }
    uint32_t f = uint32_t(r.below(129));
    t.index.push_back(index);
    t.weight.push_back((128 - f) | (f << 16));
  }
  t.rowLength = texels;
  return t;
}

std::vector<int> lengths() {
  std::vector<int> n;
  for (int i = 1; i <= 70; ++i) n.push_back(i);
  n.push_back(300);
  n.push_back(1030);
  return n;
}

constexpr Texels kKinds[] = {Texels::Transparent, Texels::Opaque, Texels::Mixed};
constexpr const char* kKindNames[] = {"transparent", "opaque", "mixed"};
constexpr uint16_t kSentinel16 = 0xbeef;
constexpr uint32_t kSentinel = 0x5a5a5a5au;

TEST(RenderRowsAvx512, FilterRowMatchesScalar) {
  if (!avx512RowsSupported()) GTEST_SKIP() << "the CPU or the build has no AVX-512 row kernels";
  Random r{11};
  for (int n : lengths()) {
    for (const Walk& walk : kWalks) {
      for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(std::string(walk.name) + " " + kKindNames[k] + " n=" + std::to_string(n));
        Tables t = tables(r, walk, n);
        std::vector<uint32_t> row = texelRow(r, kKinds[k], t.rowLength);
        size_t padded = t.index.size();
        std::vector<uint16_t> want(padded * 4 + 8, kSentinel16), got(padded * 4 + 8, kSentinel16);
        filterRowScalar(row.data(), t.index.data(), t.weight.data(), n, want.data());
        filterRowAvx512(row.data(), t.index.data(), t.weight.data(), n, got.data());
        ASSERT_TRUE(std::equal(want.begin(), want.begin() + 4 * n, got.begin()));
        for (size_t i = padded * 4; i < got.size(); ++i) ASSERT_EQ(got[i], kSentinel16) << "past the padding";
      }
    }
  }
}

// Two filtered rows of n pixels (padded to a multiple of 8) from texels of one kind.
struct FilteredRows {
  std::vector<uint16_t> top, bottom;
};

FilteredRows filteredRows(Random& r, Texels kind, int n) {
  const Walk& walk = kWalks[r.below(int(std::size(kWalks)))];
  Tables t = tables(r, walk, n);
  FilteredRows f;
  for (auto* out : {&f.top, &f.bottom}) {
    std::vector<uint32_t> row = texelRow(r, kind, t.rowLength);
    out->assign(t.index.size() * 4, 0);
    filterRowScalar(row.data(), t.index.data(), t.weight.data(), int(t.index.size()), out->data());
  }
  return f;
}

constexpr int kFy[] = {0, 1, 64, 127, 128};

TEST(RenderRowsAvx512, CombineRowsMatchesScalar) {
  if (!avx512RowsSupported()) GTEST_SKIP() << "the CPU or the build has no AVX-512 row kernels";
  Random r{23};
  for (int n : lengths()) {
    for (int k = 0; k < 3; ++k) {
      FilteredRows rows = filteredRows(r, kKinds[k], n);
      size_t padded = rows.top.size() / 4;
      for (int fy : kFy) {
        SCOPED_TRACE(std::string(kKindNames[k]) + " n=" + std::to_string(n) + " fy=" + std::to_string(fy));
        std::vector<uint32_t> want(padded + 8, kSentinel), got(padded + 8, kSentinel);
        combineRowsScalar(rows.top.data(), rows.bottom.data(), fy, n, want.data());
        combineRowsAvx512(rows.top.data(), rows.bottom.data(), fy, n, got.data());
        ASSERT_TRUE(std::equal(want.begin(), want.begin() + n, got.begin()));
        for (size_t i = padded; i < got.size(); ++i) ASSERT_EQ(got[i], kSentinel) << "past the padding";
      }
    }
  }
}

TEST(RenderRowsAvx512, CombineRowsOverMatchesScalarAndKeepsToItsPixels) {
  if (!avx512RowsSupported()) GTEST_SKIP() << "the CPU or the build has no AVX-512 row kernels";
  // Untinted, translucent, tinted opaque and tinted translucent (premultiplied).
  constexpr uint32_t kColors[] = {0xffffffffu, 0x80808080u, 0xffc08040u, 0x60402010u};
  Random r{37};
  for (int n : lengths()) {
    for (int k = 0; k < 3; ++k) {
      FilteredRows rows = filteredRows(r, kKinds[k], n);
      std::vector<uint32_t> target(size_t(n) + 16);
      for (int i = 0; i < n; ++i) target[size_t(i)] = texel(r, i % 5 ? Texels::Mixed : Texels::Opaque);
      std::fill(target.begin() + n, target.end(), kSentinel);
      for (int fy : kFy) {
        for (uint32_t color : kColors) {
          SCOPED_TRACE(std::string(kKindNames[k]) + " n=" + std::to_string(n) + " fy=" + std::to_string(fy) +
                       " color=" + std::to_string(color));
          std::vector<uint32_t> want = target, got = target;
          combineRowsOverScalar(rows.top.data(), rows.bottom.data(), fy, n, color, want.data());
          combineRowsOverAvx512(rows.top.data(), rows.bottom.data(), fy, n, color, got.data());
          ASSERT_EQ(want, got);
        }
      }
    }
  }
}

TEST(RenderRowsAvx512, OverAndModulateMatchScalar) {
  if (!avx512RowsSupported()) GTEST_SKIP() << "the CPU or the build has no AVX-512 row kernels";
  constexpr uint32_t kColors[] = {0xffffffffu, 0x80808080u, 0xffc08040u, 0x60402010u, 0};
  Random r{41};
  for (int n : lengths()) {
    size_t padded = size_t((n + 7) & ~7);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(std::string(kKindNames[k]) + " n=" + std::to_string(n));
      std::vector<uint32_t> src = texelRow(r, kKinds[k], n);
      std::vector<uint32_t> target(size_t(n) + 16, kSentinel);
      for (int i = 0; i < n; ++i) target[size_t(i)] = texel(r, i % 5 ? Texels::Mixed : Texels::Opaque);
      std::vector<uint32_t> want = target, got = target;
      overScalar(src.data(), want.data(), n);
      overAvx512(src.data(), got.data(), n);
      ASSERT_EQ(want, got);
      for (uint32_t color : kColors) {
        std::vector<uint32_t> px(padded + 8, kSentinel);
        std::copy(src.begin(), src.end(), px.begin());
        std::vector<uint32_t> modWant = px, modGot = px;
        modulateScalar(modWant.data(), n, color);
        modulateAvx512(modGot.data(), n, color);
        ASSERT_TRUE(std::equal(modWant.begin(), modWant.begin() + n, modGot.begin())) << color;
        for (size_t i = padded; i < modGot.size(); ++i) ASSERT_EQ(modGot[i], kSentinel) << "past the padding";
      }
    }
  }
}

#else

TEST(RenderRowsAvx512, OnlyOnX86) {
  EXPECT_FALSE(avx512RowsSupported());
  GTEST_SKIP() << "the AVX-512 row kernels are built for x86-64 only";
}

#endif

}  // namespace
}  // namespace gd::raster
