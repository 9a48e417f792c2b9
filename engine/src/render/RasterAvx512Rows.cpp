#include "render/RasterAvx512Rows.h"

#include <algorithm>
#include <array>

#include "render/Raster.h"

#if defined(__x86_64__)
// GCC 12 takes the undefined vectors its own AVX-512 intrinsics start from for uninitialised
// values.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#define GD_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))

namespace gd::raster {

namespace {

using Bytes = std::array<uint8_t, 64>;

template <typename F>
constexpr Bytes bytes(F f) {
  Bytes b{};
  for (int j = 0; j < 64; ++j) b[size_t(j)] = uint8_t(f(j));
  return b;
}

// The bytes of a texel pair (a0 a1 a2 a3 b0 b1 b2 b3) as (a0 b0 a1 b1 ...), ready for a multiply-add:
// the offset of each byte of a pixel's eight within its pair.
constexpr int kPairOrder[8] = {0, 4, 1, 5, 2, 6, 3, 7};
alignas(64) constexpr Bytes kPairBytes = bytes([](int j) { return (j & ~7) + kPairOrder[j & 7]; });
alignas(64) constexpr Bytes kPairOffsets = bytes([](int j) { return kPairOrder[j & 7]; });
// The low byte of pixel p's 32-bit lane over the eight bytes of its result, for pixels 0-7 and
// 8-15.
alignas(64) constexpr Bytes kSpread[2] = {bytes([](int j) { return 4 * (j / 8); }),
                                          bytes([](int j) { return 4 * (8 + j / 8); })};
// A weight (128 - f) | f << 16 as the byte pair (128 - f, f) four times, for pixels 0-7 and 8-15.
alignas(64) constexpr Bytes kWeightSpread[2] = {bytes([](int j) { return 4 * (j / 8) + 2 * (j & 1); }),
                                                bytes([](int j) { return 4 * (8 + j / 8) + 2 * (j & 1); })};
// The low byte of every 16-bit lane of two vectors, in order.
alignas(64) constexpr Bytes kLowBytes = bytes([](int j) { return 2 * j; });
// The alpha channel of each pixel of 16-bit channels over its four lanes.
alignas(64) constexpr Bytes kAlphaWords = bytes([](int j) { return (j & ~7) + 6 + (j & 1); });

GD_AVX512 inline __m512i load(const Bytes& b) { return _mm512_load_si512(b.data()); }

// Eight pixels of a filtered row from their texel pairs, as signed bytes (t - 128) in multiply-add
// order. The weights are unsigned and sum to 128, so one multiply-add forms each channel's sum less
// 128 * 128, exactly and without saturating (within -16384..16256).
GD_AVX512 inline __m512i filterEightPairs(__m512i signedPairs, __m512i weights) {
  return _mm512_add_epi16(_mm512_maddubs_epi16(weights, signedPairs), _mm512_set1_epi16(16384));
}

// Eight pixels of a filtered row. When their texels lie within 32 of one another (rows drawn at
// up to about four texels a pixel) they are loaded as one window and picked out of it by byte;
// otherwise gathered pair by pair. The window reads only texels between two the pixels use, and
// so texels of the row.
GD_AVX512 inline void filterEight(const uint32_t* row, const int32_t* index, const uint32_t* weight,
                                  uint16_t* out) {
  const __m512i sign = _mm512_set1_epi8(char(0x80));
  __m256i idx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index));
  __m512i w = _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(weight)));
  __m512i wb = _mm512_permutexvar_epi8(load(kWeightSpread[0]), w);
  int32_t lo = std::min(index[0], index[7]), range = std::max(index[0], index[7]) - lo;
  __m256i d = _mm256_sub_epi32(idx, _mm256_set1_epi32(lo));
  if (range <= 30 && _mm256_cmple_epu32_mask(d, _mm256_set1_epi32(range)) == 0xff) {
    uint32_t mask = uint32_t((uint64_t(1) << (range + 2)) - 1);
    __m512i w0 = _mm512_maskz_loadu_epi32(__mmask16(mask), row + lo);
    __m512i w1 = _mm512_maskz_loadu_epi32(__mmask16(mask >> 16), row + lo + 16);
    // Transparent texels filter to nothing (pictures have wide transparent margins).
    if (_mm512_test_epi64_mask(_mm512_or_si512(w0, w1), _mm512_or_si512(w0, w1)) == 0) {
      _mm512_storeu_si512(out, _mm512_setzero_si512());
      return;
    }
    __m512i d4 = _mm512_castsi256_si512(_mm256_slli_epi32(d, 2));
    __m512i sel = _mm512_add_epi8(_mm512_permutexvar_epi8(load(kSpread[0]), d4), load(kPairOffsets));
    __m512i t = _mm512_xor_si512(_mm512_permutex2var_epi8(w0, sel, w1), sign);
    _mm512_storeu_si512(out, filterEightPairs(t, wb));
    return;
  }
  __m512i pairs = _mm512_i32gather_epi64(idx, row, 4);
  if (_mm512_test_epi64_mask(pairs, pairs) == 0) {
    _mm512_storeu_si512(out, pairs);
    return;
  }
  __m512i t = _mm512_xor_si512(_mm512_shuffle_epi8(pairs, load(kPairBytes)), sign);
  _mm512_storeu_si512(out, filterEightPairs(t, wb));
}

// Sixteen pixels of a combine in 16 bits, as in RasterAvx2.cpp: (x + 8192) >> 14 equals
// ((x >> 7) + 64) >> 7, and with x = 128 * t + fy * (b - t) for t and b below 32768, x >> 7 is
// t + floor(fy * (b - t) / 128). That floor is the high half of an unsigned product once b - t is
// offset by 32768, which adds 256 * fy to it; `bias` takes that off and adds the 64 (wrapping
// arithmetic, as the result lies within 64..32704).
GD_AVX512 inline __m512i combineEight(__m512i t, __m512i b, __m512i weight, __m512i bias) {
  __m512i d = _mm512_xor_si512(_mm512_sub_epi16(b, t), _mm512_set1_epi16(int16_t(0x8000)));
  __m512i sum = _mm512_add_epi16(_mm512_add_epi16(t, _mm512_mulhi_epu16(d, weight)), bias);
  return _mm512_srli_epi16(sum, 7);
}

// Exact x * y / 255 on 16-bit lanes holding products of two bytes: with t = x * y + 128 below
// 65536, (t + (t >> 8)) >> 8 equals (t * 257) >> 16, the high half of one multiply.
GD_AVX512 inline __m512i div255(__m512i t) {
  return _mm512_mulhi_epu16(_mm512_add_epi16(t, _mm512_set1_epi16(128)), _mm512_set1_epi16(257));
}

// Eight pixels of 16-bit channels modulated by c (a colour's bytes, widened), or not.
GD_AVX512 inline __m512i modulated(bool modulate, __m512i c, __m512i s) {
  return modulate ? div255(_mm512_mullo_epi16(s, c)) : s;
}

// Eight pixels of 16-bit channels over eight target pixels of 16-bit channels, ready to be
// narrowed.
GD_AVX512 inline __m512i over(__m512i s, __m512i d, __m512i alphaWords) {
  const __m512i ff = _mm512_set1_epi16(255);
  __m512i inverse = _mm512_sub_epi16(ff, _mm512_shuffle_epi8(s, alphaWords));
  return _mm512_min_epu16(_mm512_add_epi16(s, div255(_mm512_mullo_epi16(d, inverse))), ff);
}

// The weights of a combine: the bottom row at full weight is the top one at none, as 128 * 512
// would not fit 16 bits.
struct CombineWeights {
  const uint16_t* top;
  __m512i weight, bias;
};

GD_AVX512 inline CombineWeights combineWeights(const uint16_t* top, const uint16_t* bottom, int fy) {
  if (fy == 128) {
    top = bottom;
    fy = 0;
  }
  return {top, _mm512_set1_epi16(int16_t(fy << 9)), _mm512_set1_epi16(int16_t(64 - 256 * fy))};
}

// The 16-bit lanes of the first `pixels` of sixteen pixels (0 < pixels < 16), eight in each half.
inline __mmask32 wordsLo(int pixels) {
  return pixels >= 8 ? ~__mmask32(0) : __mmask32((uint64_t(1) << (4 * pixels)) - 1);
}
inline __mmask32 wordsHi(int pixels) {
  return pixels <= 8 ? __mmask32(0) : __mmask32((uint64_t(1) << (4 * (pixels - 8))) - 1);
}

}  // namespace

GD_AVX512 void filterRowAvx512(const uint32_t* row, const int32_t* index, const uint32_t* weight, int n,
                               uint16_t* out) {
  const __m512i sign = _mm512_set1_epi8(char(0x80));
  const __m512i spread0 = load(kSpread[0]), spread1 = load(kSpread[1]), offsets = load(kPairOffsets);
  const __m512i weightSpread0 = load(kWeightSpread[0]), weightSpread1 = load(kWeightSpread[1]);
  int padded = (n + 7) & ~7, i = 0;
  // Sixteen pixels share one window when their texels lie within 32 of one another (rows drawn
  // at up to about two texels a pixel).
  for (; i + 16 <= padded; i += 16) {
    int32_t lo = std::min(index[i], index[i + 15]), range = std::max(index[i], index[i + 15]) - lo;
    __m512i d = _mm512_sub_epi32(_mm512_loadu_si512(index + i), _mm512_set1_epi32(lo));
    if (range > 30 || _mm512_cmple_epu32_mask(d, _mm512_set1_epi32(range)) != 0xffff) {
      filterEight(row, index + i, weight + i, out + 4 * i);
      filterEight(row, index + i + 8, weight + i + 8, out + 4 * i + 32);
      continue;
    }
    uint32_t mask = uint32_t((uint64_t(1) << (range + 2)) - 1);
    __m512i d4 = _mm512_slli_epi32(d, 2), w = _mm512_loadu_si512(weight + i);
    __m512i sel0 = _mm512_add_epi8(_mm512_permutexvar_epi8(spread0, d4), offsets);
    __m512i sel1 = _mm512_add_epi8(_mm512_permutexvar_epi8(spread1, d4), offsets);
    // Transparent texels filter to nothing (pictures have wide transparent margins). Sixteen
    // texels or fewer take one vector.
    __m512i t0, t1;
    __m512i w0 = _mm512_maskz_loadu_epi32(__mmask16(mask), row + lo);
    if (range <= 14) {
      if (_mm512_test_epi64_mask(w0, w0) == 0) {
        _mm512_storeu_si512(out + 4 * i, _mm512_setzero_si512());
        _mm512_storeu_si512(out + 4 * i + 32, _mm512_setzero_si512());
        continue;
      }
      w0 = _mm512_xor_si512(w0, sign);
      t0 = _mm512_permutexvar_epi8(sel0, w0);
      t1 = _mm512_permutexvar_epi8(sel1, w0);
    } else {
      __m512i w1 = _mm512_maskz_loadu_epi32(__mmask16(mask >> 16), row + lo + 16);
      if (_mm512_test_epi64_mask(_mm512_or_si512(w0, w1), _mm512_or_si512(w0, w1)) == 0) {
        _mm512_storeu_si512(out + 4 * i, _mm512_setzero_si512());
        _mm512_storeu_si512(out + 4 * i + 32, _mm512_setzero_si512());
        continue;
      }
      w0 = _mm512_xor_si512(w0, sign);
      w1 = _mm512_xor_si512(w1, sign);
      t0 = _mm512_permutex2var_epi8(w0, sel0, w1);
      t1 = _mm512_permutex2var_epi8(w0, sel1, w1);
    }
    _mm512_storeu_si512(out + 4 * i, filterEightPairs(t0, _mm512_permutexvar_epi8(weightSpread0, w)));
    _mm512_storeu_si512(out + 4 * i + 32, filterEightPairs(t1, _mm512_permutexvar_epi8(weightSpread1, w)));
  }
  if (i < padded) filterEight(row, index + i, weight + i, out + 4 * i);
}

GD_AVX512 void combineRowsAvx512(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t* out) {
  const CombineWeights cw = combineWeights(top, bottom, fy);
  top = cw.top;
  const __m512i lowBytes = load(kLowBytes);
  int padded = (n + 7) & ~7, i = 0;
  for (; i + 16 <= padded; i += 16) {
    __m512i t0 = _mm512_loadu_si512(top + 4 * i), t1 = _mm512_loadu_si512(top + 4 * i + 32);
    __m512i b0 = _mm512_loadu_si512(bottom + 4 * i), b1 = _mm512_loadu_si512(bottom + 4 * i + 32);
    __m512i any = _mm512_or_si512(_mm512_ternarylogic_epi64(t0, t1, b0, 0xfe), b1);
    // Transparent texels filter to nothing.
    if (_mm512_test_epi64_mask(any, any) == 0) {
      _mm512_storeu_si512(out + i, any);
      continue;
    }
    __m512i lo = combineEight(t0, b0, cw.weight, cw.bias), hi = combineEight(t1, b1, cw.weight, cw.bias);
    _mm512_storeu_si512(out + i, _mm512_permutex2var_epi8(lo, lowBytes, hi));
  }
  if (i < padded) {
    // Eight pixels left: one vector of each row.
    __m512i lo =
        combineEight(_mm512_loadu_si512(top + 4 * i), _mm512_loadu_si512(bottom + 4 * i), cw.weight, cw.bias);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                        _mm512_castsi512_si256(_mm512_permutexvar_epi8(lowBytes, lo)));
  }
}

namespace {

template <bool Modulate>
GD_AVX512 void combineRowsOverWith(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t color,
                                   uint32_t* dst) {
  const CombineWeights cw = combineWeights(top, bottom, fy);
  top = cw.top;
  const __m512i lowBytes = load(kLowBytes), alphaWords = load(kAlphaWords);
  const __m512i ff = _mm512_set1_epi16(255);
  const __m512i c = _mm512_cvtepu8_epi16(_mm256_set1_epi32(int32_t(color)));
  // The alpha lanes of eight pixels of 16-bit channels.
  const __mmask32 alphaLanes = 0x88888888u;
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    __m512i t0 = _mm512_loadu_si512(top + 4 * i), t1 = _mm512_loadu_si512(top + 4 * i + 32);
    __m512i b0 = _mm512_loadu_si512(bottom + 4 * i), b1 = _mm512_loadu_si512(bottom + 4 * i + 32);
    __m512i any = _mm512_or_si512(_mm512_ternarylogic_epi64(t0, t1, b0, 0xfe), b1);
    // Transparent texels filter to nothing, which leaves the target as it is.
    if (_mm512_test_epi64_mask(any, any) == 0) continue;
    __m512i lo = modulated(Modulate, c, combineEight(t0, b0, cw.weight, cw.bias));
    __m512i hi = modulated(Modulate, c, combineEight(t1, b1, cw.weight, cw.bias));
    if ((_mm512_mask_cmpneq_epu16_mask(alphaLanes, lo, ff) |
         _mm512_mask_cmpneq_epu16_mask(alphaLanes, hi, ff)) == 0) {
      _mm512_storeu_si512(dst + i, _mm512_permutex2var_epi8(lo, lowBytes, hi));
      continue;
    }
    __m512i dLo = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i)));
    __m512i dHi = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i + 8)));
    _mm512_storeu_si512(
        dst + i, _mm512_permutex2var_epi8(over(lo, dLo, alphaWords), lowBytes, over(hi, dHi, alphaWords)));
  }
  if (i < n) {
    // Fewer than sixteen pixels left: only theirs are read and written.
    int left = n - i;
    __mmask16 pixels = __mmask16((1u << left) - 1);
    __m512i lo =
        modulated(Modulate, c,
                  combineEight(_mm512_maskz_loadu_epi16(wordsLo(left), top + 4 * i),
                               _mm512_maskz_loadu_epi16(wordsLo(left), bottom + 4 * i), cw.weight, cw.bias));
    __m512i hi = modulated(
        Modulate, c,
        combineEight(_mm512_maskz_loadu_epi16(wordsHi(left), top + 4 * i + 32),
                     _mm512_maskz_loadu_epi16(wordsHi(left), bottom + 4 * i + 32), cw.weight, cw.bias));
    __m512i d = _mm512_maskz_loadu_epi32(pixels, dst + i);
    __m512i dLo = _mm512_cvtepu8_epi16(_mm512_castsi512_si256(d));
    __m512i dHi = _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(d, 1));
    _mm512_mask_storeu_epi32(
        dst + i, pixels,
        _mm512_permutex2var_epi8(over(lo, dLo, alphaWords), lowBytes, over(hi, dHi, alphaWords)));
  }
}

}  // namespace

GD_AVX512 void combineRowsOverAvx512(const uint16_t* top, const uint16_t* bottom, int fy, int n,
                                     uint32_t color, uint32_t* dst) {
  if (color == 0xffffffffu) {
    combineRowsOverWith<false>(top, bottom, fy, n, color, dst);
  } else {
    combineRowsOverWith<true>(top, bottom, fy, n, color, dst);
  }
}

namespace {

// The alpha byte of each pixel over its four 16-bit lanes of the low and the high unpacked halves
// of each 128-bit lane.
alignas(64) constexpr Bytes kAlphaLo = bytes([](int j) { return (j & 1) ? 0x80 : 3 + 4 * ((j & 15) / 8); });
alignas(64) constexpr Bytes kAlphaHi = bytes([](int j) { return (j & 1) ? 0x80 : 11 + 4 * ((j & 15) / 8); });

// Sixteen pixels, each channel times the matching 16-bit lane of c / 255.
GD_AVX512 inline __m512i modulateSixteen(__m512i p, __m512i c) {
  const __m512i zero = _mm512_setzero_si512();
  __m512i lo = div255(_mm512_mullo_epi16(_mm512_unpacklo_epi8(p, zero), c));
  __m512i hi = div255(_mm512_mullo_epi16(_mm512_unpackhi_epi8(p, zero), c));
  return _mm512_packus_epi16(lo, hi);
}

// Sixteen source pixels over sixteen target pixels.
GD_AVX512 inline __m512i overSixteen(__m512i s, __m512i d, __m512i alphaLo, __m512i alphaHi) {
  const __m512i zero = _mm512_setzero_si512();
  __m512i inverse = _mm512_ternarylogic_epi32(s, s, s, 0x55);  // 255 - each byte
  __m512i lo =
      div255(_mm512_mullo_epi16(_mm512_unpacklo_epi8(d, zero), _mm512_shuffle_epi8(inverse, alphaLo)));
  __m512i hi =
      div255(_mm512_mullo_epi16(_mm512_unpackhi_epi8(d, zero), _mm512_shuffle_epi8(inverse, alphaHi)));
  return _mm512_adds_epu8(s, _mm512_packus_epi16(lo, hi));
}

}  // namespace

GD_AVX512 void modulateAvx512(uint32_t* px, int n, uint32_t color) {
  const __m512i c = _mm512_unpacklo_epi8(_mm512_set1_epi32(int32_t(color)), _mm512_setzero_si512());
  int padded = (n + 7) & ~7, i = 0;
  for (; i + 16 <= padded; i += 16)
    _mm512_storeu_si512(px + i, modulateSixteen(_mm512_loadu_si512(px + i), c));
  if (i < padded) {
    __m512i p = _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + i), _mm512_castsi512_si256(modulateSixteen(p, c)));
  }
}

GD_AVX512 void overAvx512(const uint32_t* src, uint32_t* dst, int n) {
  const __m512i alphaLo = load(kAlphaLo), alphaHi = load(kAlphaHi);
  const __m512i alphaMask = _mm512_set1_epi32(int32_t(0xff000000u));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    __m512i s = _mm512_loadu_si512(src + i);
    if (_mm512_test_epi32_mask(s, s) == 0) continue;
    if (_mm512_cmpneq_epi32_mask(_mm512_and_si512(s, alphaMask), alphaMask) == 0) {
      _mm512_storeu_si512(dst + i, s);
      continue;
    }
    _mm512_storeu_si512(dst + i, overSixteen(s, _mm512_loadu_si512(dst + i), alphaLo, alphaHi));
  }
  if (i < n) {
    __mmask16 pixels = __mmask16((1u << (n - i)) - 1);
    __m512i s = _mm512_maskz_loadu_epi32(pixels, src + i), d = _mm512_maskz_loadu_epi32(pixels, dst + i);
    _mm512_mask_storeu_epi32(dst + i, pixels, overSixteen(s, d, alphaLo, alphaHi));
  }
}

bool avx512RowsSupported() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
}

}  // namespace gd::raster

#else

namespace gd::raster {
bool avx512RowsSupported() { return false; }
}  // namespace gd::raster

#endif
