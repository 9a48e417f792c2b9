#include <algorithm>
#include <cstddef>

#include "render/Raster.h"

#if defined(__x86_64__) || defined(__i386__) || (defined(__wasm_simd128__) && defined(__SSE2__))
#include <emmintrin.h>

// WebAssembly builds with -msimd128 -msse2 take these kernels as they are, through the
// toolchain's SSE2 header on WebAssembly SIMD.
#if defined(__wasm_simd128__)
#define GD_SSE2
#else
#define GD_SSE2 __attribute__((target("sse2")))
#endif

namespace gd::raster {

namespace {

// Exact x * y / 255 on 16-bit lanes holding products of two bytes: with t = x * y + 128 below
// 65536, (t + (t >> 8)) >> 8 equals (t * 257) >> 16, the high half of one multiply.
GD_SSE2 inline __m128i div255(__m128i t) {
  return _mm_mulhi_epu16(_mm_add_epi16(t, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Each pixel's alpha repeated over its four 16-bit channel lanes (two pixels per register).
GD_SSE2 inline __m128i alphaWords(__m128i words) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, 0xFF), 0xFF);
}

GD_SSE2 inline bool allZero(__m128i v) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF;
}

GD_SSE2 inline __m128i loadu(const uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
GD_SSE2 inline void storeu(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// One pixel from its four texels [top left, top right, bottom left, bottom right]: vertical
// sums first, then the horizontal pair, which gives the scalar kernel's exact integer sum. The
// vertical sum is top * 128 + (bottom - top) * fy, one multiply in wrapping 16-bit lanes: it lies
// within 0..32640 and the product within -32640..32640, so the lanes hold it exactly.
GD_SSE2 inline __m128i filterQuad(__m128i q, int fx, int fy) {
  const __m128i zero = _mm_setzero_si128();
  __m128i top = _mm_unpacklo_epi8(q, zero), bottom = _mm_unpackhi_epi8(q, zero);
  __m128i v = _mm_add_epi16(_mm_slli_epi16(top, 7),
                            _mm_mullo_epi16(_mm_sub_epi16(bottom, top), _mm_set1_epi32(fy * 0x10001)));
  __m128i pairs = _mm_unpacklo_epi16(v, _mm_unpackhi_epi64(v, v));
  __m128i r = _mm_madd_epi16(pairs, _mm_set1_epi32((128 - fx) | (fx << 16)));
  return _mm_srli_epi32(_mm_add_epi32(r, _mm_set1_epi32(8192)), 14);
}

GD_SSE2 inline __m128i modulateVector(__m128i p, __m128i c) {
  const __m128i zero = _mm_setzero_si128();
  __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), c));
  __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), c));
  return _mm_packus_epi16(lo, hi);
}

// Over of four source pixels onto four target pixels.
GD_SSE2 inline void overVector(__m128i s, uint32_t* dst) {
  const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255);
  const __m128i alphaMask = _mm_set1_epi32(int32_t(0xff000000u));
  if (allZero(s)) return;
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), alphaMask)) == 0xFFFF) {
    storeu(dst, s);
    return;
  }
  __m128i d = loadu(dst);
  __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
  __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(ff, alphaWords(sLo))));
  __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(ff, alphaWords(sHi))));
  storeu(dst, _mm_adds_epu8(s, _mm_packus_epi16(lo, hi)));
}

// Where the bilinear kernel puts its pixels: a scratch row of whole vectors, or blended straight
// onto the target row (over or add, exactly n pixels).
enum class QuadsOut { Scratch, Over, Add };

template <QuadsOut Out, bool Modulate>
GD_SSE2 void bilinearQuadsSse2(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                               uint32_t color, uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(color)), zero);
  uint32_t cu = uint32_t(u), cv = uint32_t(v);
  for (int i = 0; i < n; i += 4) {
    int m = std::min(4, n - i);
    // The texels of the group's pixels first, so that one test finds a transparent group; the
    // lanes past n filter their zero texels to zero.
    __m128i q[4] = {zero, zero, zero, zero};
    int fx[4] = {0, 0, 0, 0}, fy[4] = {0, 0, 0, 0};
    // Wrapping 32-bit steps, exactly as the scalar kernel steps.
    for (int j = 0; j < m; ++j, cu += uint32_t(du), cv += uint32_t(dv)) {
      int32_t su = std::clamp(int32_t(cu), s.minU, s.maxU), sv = std::clamp(int32_t(cv), s.minV, s.maxV);
      int ix = std::min(su >> kFixedShift, s.right - 1), iy = std::min(sv >> kFixedShift, s.bottom - 1);
      fx[j] = (su - (ix << kFixedShift)) >> 9;
      fy[j] = (sv - (iy << kFixedShift)) >> 9;
      const uint32_t* p = s.texels + std::ptrdiff_t(iy) * s.stride + ix;
      q[j] = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + s.stride)));
    }
    if (allZero(_mm_or_si128(_mm_or_si128(q[0], q[1]), _mm_or_si128(q[2], q[3])))) {
      // Transparent texels filter to nothing, which leaves the target as it is.
      if constexpr (Out == QuadsOut::Scratch) storeu(out + i, zero);
      continue;
    }
    __m128i r[4] = {filterQuad(q[0], fx[0], fy[0]), filterQuad(q[1], fx[1], fy[1]),
                    filterQuad(q[2], fx[2], fy[2]), filterQuad(q[3], fx[3], fy[3])};
    __m128i px = _mm_packus_epi16(_mm_packs_epi32(r[0], r[1]), _mm_packs_epi32(r[2], r[3]));
    if constexpr (Out == QuadsOut::Scratch) {
      storeu(out + i, px);
      continue;
    }
    if constexpr (Modulate) px = modulateVector(px, c);
    if (m == 4) {
      if constexpr (Out == QuadsOut::Over) {
        overVector(px, out + i);
      } else {
        storeu(out + i, _mm_adds_epu8(px, loadu(out + i)));
      }
    } else {
      alignas(16) uint32_t rest[4];
      storeu(rest, px);
      (Out == QuadsOut::Over ? overScalar : addScalar)(rest, out + i, m);
    }
  }
}

// Regions one texel wide or high take the scalar kernel: there are no texel pairs to load.
GD_SSE2 void bilinearSse2(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                          uint32_t* out) {
  if (!(s.right > s.left && s.bottom > s.top)) {
    bilinearScalar(s, u, v, du, dv, n, out);
    return;
  }
  bilinearQuadsSse2<QuadsOut::Scratch, false>(s, u, v, du, dv, n, 0xffffffffu, out);
}

GD_SSE2 void bilinearBlendSse2(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                               uint32_t color, BlendMode mode, uint32_t* dst) {
  if (!(s.right > s.left && s.bottom > s.top)) {
    bilinearBlendScalar(s, u, v, du, dv, n, color, mode, dst);
  } else if (mode == BlendMode::Add) {
    if (color == 0xffffffffu) {
      bilinearQuadsSse2<QuadsOut::Add, false>(s, u, v, du, dv, n, color, dst);
    } else {
      bilinearQuadsSse2<QuadsOut::Add, true>(s, u, v, du, dv, n, color, dst);
    }
  } else if (color == 0xffffffffu) {
    bilinearQuadsSse2<QuadsOut::Over, false>(s, u, v, du, dv, n, color, dst);
  } else {
    bilinearQuadsSse2<QuadsOut::Over, true>(s, u, v, du, dv, n, color, dst);
  }
}

GD_SSE2 void modulateSse2(uint32_t* px, int n, uint32_t color) {
  const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(color)), _mm_setzero_si128());
  for (int i = 0; i < n; i += 4) storeu(px + i, modulateVector(loadu(px + i), c));
}

GD_SSE2 void overSse2(const uint32_t* src, uint32_t* dst, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) overVector(loadu(src + i), dst + i);
  overScalar(src + i, dst + i, n - i);
}

GD_SSE2 void alphaOverSse2(const uint32_t* src, uint32_t* dst, int n) {
  const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255);
  int i = 0;
  const __m128i alphaMask = _mm_set1_epi32(int32_t(0xff000000u));
  for (; i + 4 <= n; i += 4) {
    __m128i s = loadu(src + i);
    // A source alpha of 0 keeps the target and one of 255 replaces it.
    __m128i sa = _mm_and_si128(s, alphaMask);
    if (allZero(sa)) continue;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaMask)) == 0xFFFF) {
      storeu(dst + i, s);
      continue;
    }
    __m128i d = loadu(dst + i);
    __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    __m128i aLo = alphaWords(sLo), aHi = alphaWords(sHi);
    __m128i lo = _mm_add_epi16(div255(_mm_mullo_epi16(sLo, aLo)),
                               div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(ff, aLo))));
    __m128i hi = _mm_add_epi16(div255(_mm_mullo_epi16(sHi, aHi)),
                               div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(ff, aHi))));
    storeu(dst + i, _mm_packus_epi16(lo, hi));
  }
  alphaOverScalar(src + i, dst + i, n - i);
}

GD_SSE2 void addSse2(const uint32_t* src, uint32_t* dst, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) storeu(dst + i, _mm_adds_epu8(loadu(src + i), loadu(dst + i)));
  addScalar(src + i, dst + i, n - i);
}

GD_SSE2 void eraseSse2(const uint32_t* src, uint32_t* dst, int n) {
  const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255);
  const __m128i alphaMask = _mm_set1_epi32(int32_t(0xff000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i s = loadu(src + i);
    if (allZero(_mm_and_si128(s, alphaMask))) continue;
    __m128i d = loadu(dst + i);
    __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero),
                                        _mm_sub_epi16(ff, alphaWords(_mm_unpacklo_epi8(s, zero)))));
    __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero),
                                        _mm_sub_epi16(ff, alphaWords(_mm_unpackhi_epi8(s, zero)))));
    storeu(dst + i, _mm_packus_epi16(lo, hi));
  }
  eraseScalar(src + i, dst + i, n - i);
}

// Two pixels' texel pairs as eight words each, times (128 - fx) x 4 and fx x 4; the halves then add.
GD_SSE2 inline __m128i filterTwo(__m128i p0, __m128i p1, uint32_t weight0, uint32_t weight1) {
  const __m128i zero = _mm_setzero_si128();
  __m128i w0 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_set1_epi32(int32_t(weight0)), 0x00), 0x55);
  __m128i w1 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_set1_epi32(int32_t(weight1)), 0x00), 0x55);
  __m128i m0 = _mm_mullo_epi16(_mm_unpacklo_epi8(p0, zero), w0);
  __m128i m1 = _mm_mullo_epi16(_mm_unpacklo_epi8(p1, zero), w1);
  return _mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1));
}

GD_SSE2 void filterRowSse2(const uint32_t* row, const int32_t* index, const uint32_t* weight, int n,
                           uint16_t* out) {
  for (int i = 0; i < n; i += 4) {
    __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + index[i]));
    __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + index[i + 1]));
    __m128i p2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + index[i + 2]));
    __m128i p3 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + index[i + 3]));
    __m128i lo, hi;
    // Transparent texels filter to nothing (pictures have wide transparent margins).
    if (allZero(_mm_or_si128(_mm_or_si128(p0, p1), _mm_or_si128(p2, p3)))) {
      lo = hi = _mm_setzero_si128();
    } else {
      lo = filterTwo(p0, p1, weight[i], weight[i + 1]);
      hi = filterTwo(p2, p3, weight[i + 2], weight[i + 3]);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i + 8), hi);
  }
}

// Two pixels of a combine in 16 bits: (x + 8192) >> 14 equals ((x >> 7) + 64) >> 7, and with
// x = 128 * t + fy * (b - t) for t and b below 32768, x >> 7 is t + floor(fy * (b - t) / 128).
// That floor is the high half of an unsigned product once b - t is offset by 32768, which adds
// 256 * fy to it; `bias` takes that off and adds the 64 (wrapping arithmetic, as the result lies
// within 64..32704).
GD_SSE2 inline __m128i combineTwo(const uint16_t* top, const uint16_t* bottom, __m128i weight, __m128i bias) {
  __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top));
  __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom));
  __m128i d = _mm_xor_si128(_mm_sub_epi16(b, t), _mm_set1_epi16(int16_t(0x8000)));
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_mulhi_epu16(d, weight)), bias), 7);
}

GD_SSE2 void combineRowsSse2(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t* out) {
  // The bottom row at full weight is the top one at none; 128 * 512 would not fit 16 bits.
  if (fy == 128) {
    top = bottom;
    fy = 0;
  }
  const __m128i weight = _mm_set1_epi16(int16_t(fy << 9)), bias = _mm_set1_epi16(int16_t(64 - 256 * fy));
  for (int i = 0; i < n; i += 4) {
    __m128i lo = combineTwo(top + 4 * i, bottom + 4 * i, weight, bias);
    __m128i hi = combineTwo(top + 4 * i + 8, bottom + 4 * i + 8, weight, bias);
    storeu(out + i, _mm_packus_epi16(lo, hi));
  }
}

GD_SSE2 void combineRowsOverSse2(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t color,
                                 uint32_t* dst) {
  if (fy == 128) {
    top = bottom;
    fy = 0;
  }
  const __m128i weight = _mm_set1_epi16(int16_t(fy << 9)), bias = _mm_set1_epi16(int16_t(64 - 256 * fy));
  const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(color)), _mm_setzero_si128());
  const bool modulate = color != 0xffffffffu;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_packus_epi16(combineTwo(top + 4 * i, bottom + 4 * i, weight, bias),
                                 combineTwo(top + 4 * i + 8, bottom + 4 * i + 8, weight, bias));
    if (modulate) s = modulateVector(s, c);
    overVector(s, dst + i);
  }
  if (i < n) {
    alignas(16) uint32_t rest[4];
    combineRowsSse2(top + 4 * i, bottom + 4 * i, fy, n - i, rest);
    if (modulate) modulateSse2(rest, n - i, color);
    overScalar(rest, dst + i, n - i);
  }
}

GD_SSE2 void fillSse2(uint32_t* dst, int n, uint32_t pixel) {
  const __m128i v = _mm_set1_epi32(int32_t(pixel));
  int i = 0;
  for (; i + 4 <= n; i += 4) storeu(dst + i, v);
  fillScalar(dst + i, n - i, pixel);
}

}  // namespace

const Kernels* sse2Kernels() {
  static constexpr Kernels kernels{
      bilinearSse2,    modulateSse2,        overSse2, alphaOverSse2,    addSse2, eraseSse2, filterRowSse2,
      combineRowsSse2, combineRowsOverSse2, fillSse2, bilinearBlendSse2};
#if !defined(__wasm_simd128__)
  if (!__builtin_cpu_supports("sse2")) return nullptr;
#endif
  return &kernels;
}

}  // namespace gd::raster

#else

namespace gd::raster {
const Kernels* sse2Kernels() { return nullptr; }
}  // namespace gd::raster

#endif
