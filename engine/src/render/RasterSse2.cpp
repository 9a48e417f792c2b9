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
// within 0..32640 and the product within -32640..32640, so the lanes hold it exactly. wx holds
// (128 - fx, fx) and wy (fy, fy) as 16-bit pairs in every 32-bit lane.
GD_SSE2 inline __m128i filterQuad(__m128i q, __m128i wx, __m128i wy) {
  const __m128i zero = _mm_setzero_si128();
  __m128i top = _mm_unpacklo_epi8(q, zero), bottom = _mm_unpackhi_epi8(q, zero);
  __m128i v = _mm_add_epi16(_mm_slli_epi16(top, 7), _mm_mullo_epi16(_mm_sub_epi16(bottom, top), wy));
  __m128i pairs = _mm_unpacklo_epi16(v, _mm_unpackhi_epi64(v, v));
  __m128i r = _mm_madd_epi16(pairs, wx);
  return _mm_srli_epi32(_mm_add_epi32(r, _mm_set1_epi32(8192)), 14);
}

// Signed 32-bit minimum and maximum, which SSE2 lacks.
GD_SSE2 inline __m128i min32(__m128i a, __m128i b) {
  __m128i aAbove = _mm_cmpgt_epi32(a, b);
  return _mm_or_si128(_mm_and_si128(aAbove, b), _mm_andnot_si128(aAbove, a));
}
GD_SSE2 inline __m128i max32(__m128i a, __m128i b) {
  __m128i aAbove = _mm_cmpgt_epi32(a, b);
  return _mm_or_si128(_mm_and_si128(aAbove, a), _mm_andnot_si128(aAbove, b));
}

// The low 32 bits of a * b in each lane, from the two 64-bit products SSE2 forms.
GD_SSE2 inline __m128i mullo32(__m128i a, __m128i b) {
  __m128i even = _mm_mul_epu32(a, b), odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08));
}

// The texel pairs of one pixel's two rows, at `offset` texels into both.
GD_SSE2 inline __m128i texelQuadAt(const uint32_t* t0, const uint32_t* t1, uint32_t offset) {
  return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t0 + offset)),
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t1 + offset)));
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
GD_SSE2 void clampedQuadsSse2(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                              uint32_t color, uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(color)), zero);
  // Wrapping 32-bit steps, exactly as the scalar kernel steps.
  const uint32_t uu = uint32_t(u), vv = uint32_t(v), udu = uint32_t(du), udv = uint32_t(dv);
  __m128i vu = _mm_setr_epi32(int32_t(uu), int32_t(uu + udu), int32_t(uu + 2 * udu), int32_t(uu + 3 * udu));
  __m128i vv4 = _mm_setr_epi32(int32_t(vv), int32_t(vv + udv), int32_t(vv + 2 * udv), int32_t(vv + 3 * udv));
  const __m128i stepU = _mm_set1_epi32(int32_t(udu * 4u)), stepV = _mm_set1_epi32(int32_t(udv * 4u));
  const __m128i minU = _mm_set1_epi32(s.minU), maxU = _mm_set1_epi32(s.maxU);
  const __m128i minV = _mm_set1_epi32(s.minV), maxV = _mm_set1_epi32(s.maxV);
  const __m128i lastPairX = _mm_set1_epi32(s.right - 1), lastPairY = _mm_set1_epi32(s.bottom - 1);
  const __m128i stride = _mm_set1_epi32(s.stride), weightBase = _mm_set1_epi32(128);
  // Locals, as the stores to the target row might otherwise alias the sampler.
  const uint32_t* const t0 = s.texels;
  const uint32_t* const t1 = s.texels + s.stride;
  for (int i = 0; i < n; i += 4) {
    __m128i su = min32(max32(vu, minU), maxU), sv = min32(max32(vv4, minV), maxV);
    vu = _mm_add_epi32(vu, stepU);
    vv4 = _mm_add_epi32(vv4, stepV);
    __m128i ix = min32(_mm_srai_epi32(su, kFixedShift), lastPairX);
    __m128i iy = min32(_mm_srai_epi32(sv, kFixedShift), lastPairY);
    __m128i fx = _mm_srai_epi32(_mm_sub_epi32(su, _mm_slli_epi32(ix, kFixedShift)), 9);
    __m128i fy = _mm_srai_epi32(_mm_sub_epi32(sv, _mm_slli_epi32(iy, kFixedShift)), 9);
    // Every lane's texels are loaded, those past n too: their coordinates are clamped like the
    // others, and what they filter to lands in scratch entries or is not blended. The texels
    // first, so that one test finds a transparent group.
    __m128i off = _mm_add_epi32(mullo32(iy, stride), ix);
#if defined(__i386__)
    uint32_t o0 = uint32_t(_mm_cvtsi128_si32(off)), o1 = uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(off, 0x55)));
    uint32_t o2 = uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(off, 0xAA)));
    uint32_t o3 = uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(off, 0xFF)));
#else
    // Extracted in two halves; a trip through memory stalls on store forwarding.
    uint64_t o01 = uint64_t(_mm_cvtsi128_si64(off)), o23 = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(off, off)));
    uint32_t o0 = uint32_t(o01), o1 = uint32_t(o01 >> 32), o2 = uint32_t(o23), o3 = uint32_t(o23 >> 32);
#endif
    __m128i q0 = texelQuadAt(t0, t1, o0), q1 = texelQuadAt(t0, t1, o1);
    __m128i q2 = texelQuadAt(t0, t1, o2), q3 = texelQuadAt(t0, t1, o3);
    if (allZero(_mm_or_si128(_mm_or_si128(q0, q1), _mm_or_si128(q2, q3)))) {
      // Transparent texels filter to nothing, which leaves the target as it is.
      if constexpr (Out == QuadsOut::Scratch) storeu(out + i, zero);
      continue;
    }
    __m128i wx = _mm_or_si128(_mm_sub_epi32(weightBase, fx), _mm_slli_epi32(fx, 16));
    __m128i wy = _mm_or_si128(fy, _mm_slli_epi32(fy, 16));
    __m128i r0 = filterQuad(q0, _mm_shuffle_epi32(wx, 0x00), _mm_shuffle_epi32(wy, 0x00));
    __m128i r1 = filterQuad(q1, _mm_shuffle_epi32(wx, 0x55), _mm_shuffle_epi32(wy, 0x55));
    __m128i r2 = filterQuad(q2, _mm_shuffle_epi32(wx, 0xAA), _mm_shuffle_epi32(wy, 0xAA));
    __m128i r3 = filterQuad(q3, _mm_shuffle_epi32(wx, 0xFF), _mm_shuffle_epi32(wy, 0xFF));
    __m128i px = _mm_packus_epi16(_mm_packs_epi32(r0, r1), _mm_packs_epi32(r2, r3));
    if constexpr (Out == QuadsOut::Scratch) {
      storeu(out + i, px);
      continue;
    }
    if constexpr (Modulate) px = modulateVector(px, c);
    if (i + 4 <= n) {
      if constexpr (Out == QuadsOut::Over) {
        overVector(px, out + i);
      } else {
        storeu(out + i, _mm_adds_epu8(px, loadu(out + i)));
      }
    } else {
      alignas(16) uint32_t rest[4];
      storeu(rest, px);
      (Out == QuadsOut::Over ? overScalar : addScalar)(rest, out + i, n - i);
    }
  }
}

// Pixels whose coordinates need no clamping, n a multiple of 4, with the channels in 16-bit
// lanes: the even bytes (blue, red) and the odd ones (green, alpha) of four texels each in one
// register, so that no lane is idle. The vertical sums come first, left and right texel of a
// pixel side by side, then the horizontal one as combineTwo forms it (see there), which gives
// the scalar kernel's exact sum: (v0 + floor(fx * (v1 - v0) / 128) + 64) >> 7. The texel
// offsets are worked out in general registers, where nothing else waits, so that the loads
// can start early.
template <QuadsOut Out, bool Modulate>
GD_SSE2 void unclampedQuadsSse2(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                                uint32_t color, uint32_t* out) {
  const uint32_t uu = uint32_t(u), vv = uint32_t(v), udu = uint32_t(du), udv = uint32_t(dv);
  __m128i vu = _mm_setr_epi32(int32_t(uu), int32_t(uu + udu), int32_t(uu + 2 * udu), int32_t(uu + 3 * udu));
  __m128i vv4 = _mm_setr_epi32(int32_t(vv), int32_t(vv + udv), int32_t(vv + 2 * udv), int32_t(vv + 3 * udv));
  // The fractions, u's in the low four words and v's in the high four, step in 16 bits.
  __m128i frac = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(vu, 16), 16), _mm_srai_epi32(_mm_slli_epi32(vv4, 16), 16));
  const __m128i stepFrac = _mm_setr_epi16(int16_t(udu * 4u), int16_t(udu * 4u), int16_t(udu * 4u), int16_t(udu * 4u),
                                          int16_t(udv * 4u), int16_t(udv * 4u), int16_t(udv * 4u), int16_t(udv * 4u));
  const __m128i evenBytes = _mm_set1_epi16(0x00ff), fxMask = _mm_set1_epi16(int16_t(0xfe00));
  const __m128i sign = _mm_set1_epi16(int16_t(0x8000)), bias = _mm_set1_epi16(64);
  const __m128i zero = _mm_setzero_si128();
  const __m128i colorEven = _mm_and_si128(_mm_set1_epi32(int32_t(color)), evenBytes);
  const __m128i colorOdd = _mm_srli_epi16(_mm_set1_epi32(int32_t(color)), 8);
  const uint32_t* const t0 = s.texels;
  const uint32_t* const t1 = s.texels + s.stride;
  // The texel offsets in general registers, ahead of the vector work that waits on them.
  uint32_t su = uu, sv = vv;
  const uint32_t stride = uint32_t(s.stride);
  auto offset = [stride](uint32_t tu, uint32_t tv) { return (tv >> 16) * stride + (tu >> 16); };
  for (int i = 0; i < n; i += 4) {
    uint32_t o0 = offset(su, sv), o1 = offset(su + udu, sv + udv);
    uint32_t o2 = offset(su + 2 * udu, sv + 2 * udv), o3 = offset(su + 3 * udu, sv + 3 * udv);
    su += 4 * udu;
    sv += 4 * udv;
    __m128i f = frac;
    frac = _mm_add_epi16(frac, stepFrac);
    // [left, right] of pixels 0 and 1 (or 2 and 3), from the upper row and from the lower one.
    __m128i top01 = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t0 + o0)),
                                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t0 + o1)));
    __m128i top23 = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t0 + o2)),
                                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t0 + o3)));
    __m128i bot01 = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t1 + o0)),
                                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t1 + o1)));
    __m128i bot23 = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t1 + o2)),
                                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t1 + o3)));
    if (allZero(_mm_or_si128(_mm_or_si128(top01, top23), _mm_or_si128(bot01, bot23)))) {
      // Transparent texels filter to nothing, which leaves the target as it is.
      if constexpr (Out == QuadsOut::Scratch) storeu(out + i, zero);
      continue;
    }
    // fy of pixels 0 and 1 (2 and 3), each over its pixel's eight lanes; fx << 9 of each pixel
    // over its 32-bit lane, and the bias 64 - 256 * fx that undoes the sign offset.
    __m128i fyWords = _mm_unpackhi_epi16(_mm_srli_epi16(f, 9), _mm_srli_epi16(f, 9));
    __m128i fy01 = _mm_unpacklo_epi32(fyWords, fyWords), fy23 = _mm_unpackhi_epi32(fyWords, fyWords);
    __m128i fx = _mm_and_si128(f, fxMask);
    fx = _mm_unpacklo_epi16(fx, fx);
    __m128i fxBias = _mm_sub_epi16(bias, _mm_srli_epi16(fx, 1));
    auto vertical = [](__m128i top, __m128i bottom, __m128i fy) {
      return _mm_add_epi16(_mm_slli_epi16(top, 7), _mm_mullo_epi16(_mm_sub_epi16(bottom, top), fy));
    };
    __m128i e01 = vertical(_mm_and_si128(top01, evenBytes), _mm_and_si128(bot01, evenBytes), fy01);
    __m128i o01v = vertical(_mm_srli_epi16(top01, 8), _mm_srli_epi16(bot01, 8), fy01);
    __m128i e23 = vertical(_mm_and_si128(top23, evenBytes), _mm_and_si128(bot23, evenBytes), fy23);
    __m128i o23v = vertical(_mm_srli_epi16(top23, 8), _mm_srli_epi16(bot23, 8), fy23);
    auto horizontal = [&](__m128i a, __m128i b) {
      __m128 fa = _mm_castsi128_ps(a), fb = _mm_castsi128_ps(b);
      __m128i left = _mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(2, 0, 2, 0)));
      __m128i right = _mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(3, 1, 3, 1)));
      __m128i m = _mm_mulhi_epu16(_mm_xor_si128(_mm_sub_epi16(right, left), sign), fx);
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(left, m), fxBias), 7);
    };
    __m128i even = horizontal(e01, e23), odd = horizontal(o01v, o23v);
    if constexpr (Modulate) {
      even = div255(_mm_mullo_epi16(even, colorEven));
      odd = div255(_mm_mullo_epi16(odd, colorOdd));
    }
    __m128i px = _mm_or_si128(even, _mm_slli_epi16(odd, 8));
    if constexpr (Out == QuadsOut::Scratch) {
      storeu(out + i, px);
    } else if constexpr (Out == QuadsOut::Over) {
      overVector(px, out + i);
    } else {
      storeu(out + i, _mm_adds_epu8(px, loadu(out + i)));
    }
  }
}

// The pixels that need clamping take the general kernel, those that do not the unclamped one,
// in whole vectors from the span's start.
template <QuadsOut Out, bool Modulate>
GD_SSE2 void bilinearQuadsSse2(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                               uint32_t color, uint32_t* out) {
  int first = 0, last = 0;
  unclampedPixels(s, u, v, du, dv, n, &first, &last);
  first = (first + 3) & ~3;
  last = first + std::max(0, (last - first) & ~3);
  if (last <= first) {
    clampedQuadsSse2<Out, Modulate>(s, u, v, du, dv, n, color, out);
    return;
  }
  auto at = [](int32_t t, int i, int32_t step) { return int32_t(uint32_t(t) + uint32_t(i) * uint32_t(step)); };
  if (first > 0) clampedQuadsSse2<Out, Modulate>(s, u, v, du, dv, first, color, out);
  unclampedQuadsSse2<Out, Modulate>(s, at(u, first, du), at(v, first, dv), du, dv, last - first, color,
                                    out + first);
  if (last < n)
    clampedQuadsSse2<Out, Modulate>(s, at(u, last, du), at(v, last, dv), du, dv, n - last, color, out + last);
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

// All four alphas 255: the alpha bytes' compare bits are 3, 7, 11 and 15.
GD_SSE2 inline bool allOpaque(__m128i s) {
  return (_mm_movemask_epi8(_mm_cmpeq_epi8(s, _mm_cmpeq_epi8(s, s))) & 0x8888) == 0x8888;
}

GD_SSE2 void overSse2(const uint32_t* src, uint32_t* dst, int n) {
  const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255);
  int i = 0;
  // Opaque first: pixel caches and pictures are mostly opaque where they are not clear.
  for (; i + 4 <= n; i += 4) {
    __m128i s = loadu(src + i);
    if (allOpaque(s)) {
      storeu(dst + i, s);
      continue;
    }
    if (allZero(s)) continue;
    __m128i d = loadu(dst + i);
    __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero),
                                        _mm_sub_epi16(ff, alphaWords(_mm_unpacklo_epi8(s, zero)))));
    __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero),
                                        _mm_sub_epi16(ff, alphaWords(_mm_unpackhi_epi8(s, zero)))));
    storeu(dst + i, _mm_adds_epu8(s, _mm_packus_epi16(lo, hi)));
  }
  overScalar(src + i, dst + i, n - i);
}

// The tint kept in 16-bit lanes from the modulate to the blend.
GD_SSE2 void modulateOverSse2(const uint32_t* src, uint32_t* dst, int n, uint32_t color) {
  const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255);
  const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(color)), zero);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i s = loadu(src + i);
    if (allZero(s)) continue;
    __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), c));
    __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), c));
    __m128i px = _mm_packus_epi16(lo, hi);
    if (allOpaque(px)) {
      storeu(dst + i, px);
      continue;
    }
    __m128i d = loadu(dst + i);
    __m128i dl = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(ff, alphaWords(lo))));
    __m128i dh = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(ff, alphaWords(hi))));
    storeu(dst + i, _mm_adds_epu8(px, _mm_packus_epi16(dl, dh)));
  }
  modulateOverScalar(src + i, dst + i, n - i, color);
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

// Two pixels filtered from their texel pairs, loaded as [left0, left1, right0, right1]: each
// channel is left * 128 + (right - left) * fx, which equals left * (128 - fx) + right * fx and
// lies within 0..32640, so wrapping 16-bit lanes hold it exactly. fx holds each pixel's fx in
// its four lanes. Lefts and rights side by side leave one byte unpacking for each.
GD_SSE2 inline __m128i filterSideBySide(__m128i pairs, __m128i fx) {
  const __m128i zero = _mm_setzero_si128();
  __m128i left = _mm_unpacklo_epi8(pairs, zero), right = _mm_unpackhi_epi8(pairs, zero);
  return _mm_add_epi16(_mm_slli_epi16(left, 7), _mm_mullo_epi16(_mm_sub_epi16(right, left), fx));
}

GD_SSE2 inline __m128i loadSideBySide(const uint32_t* row, int32_t first, int32_t second) {
  return _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + first)),
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + second)));
}

GD_SSE2 void filterRowSse2(const uint32_t* row, const int32_t* index, const uint32_t* weight, int n,
                           uint16_t* out) {
  const __m128i zero = _mm_setzero_si128(), high = _mm_set1_epi32(int32_t(0xffff0000u));
  for (int i = 0; i < n; i += 4) {
    __m128i p01 = loadSideBySide(row, index[i], index[i + 1]);
    __m128i p23 = loadSideBySide(row, index[i + 2], index[i + 3]);
    // Transparent texels filter to nothing (pictures have wide transparent margins).
    if (allZero(_mm_or_si128(p01, p23))) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), zero);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i + 8), zero);
      continue;
    }
    // Four (128 - fx, fx) word pairs made (fx, fx), then spread to each pixel's four lanes.
    __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + i));
    __m128i fx = _mm_or_si128(_mm_and_si128(w, high), _mm_srli_epi32(w, 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i),
                     filterSideBySide(p01, _mm_shuffle_epi32(fx, 0x50)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i + 8),
                     filterSideBySide(p23, _mm_shuffle_epi32(fx, 0xFA)));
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

// Four combined pixels, tinted, as bytes and as 16-bit lanes (two pixels in each half).
struct Combined {
  __m128i px, lo, hi;
};

template <bool Modulate>
GD_SSE2 inline Combined combineFour(const uint16_t* top, const uint16_t* bottom, __m128i weight, __m128i bias,
                                    __m128i c) {
  __m128i lo = combineTwo(top, bottom, weight, bias), hi = combineTwo(top + 8, bottom + 8, weight, bias);
  if constexpr (Modulate) {
    lo = div255(_mm_mullo_epi16(lo, c));
    hi = div255(_mm_mullo_epi16(hi, c));
  }
  return {_mm_packus_epi16(lo, hi), lo, hi};
}

// Four combined pixels put over four target pixels, kept in 16-bit lanes from the combine to the
// blend. Opaque pixels replace the target and transparent ones leave it; only the rest read it.
// With Under, the target holds `under` (as words in `u`) and is only written.
template <bool Under>
GD_SSE2 inline void overFour(const Combined& s, uint32_t under, __m128i u, uint32_t* dst, int n) {
  const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255);
  if (n < 4) {
    alignas(16) uint32_t rest[4];
    storeu(rest, s.px);
    if constexpr (Under) fillScalar(dst, n, under);
    overScalar(rest, dst, n);
    return;
  }
  if (allOpaque(s.px)) {
    storeu(dst, s.px);
    return;
  }
  if (allZero(s.px)) {
    if constexpr (Under) storeu(dst, _mm_set1_epi32(int32_t(under)));
    return;
  }
  __m128i dl = u, dh = u;
  if constexpr (!Under) {
    __m128i d = loadu(dst);
    dl = _mm_unpacklo_epi8(d, zero);
    dh = _mm_unpackhi_epi8(d, zero);
  }
  dl = div255(_mm_mullo_epi16(dl, _mm_sub_epi16(ff, alphaWords(s.lo))));
  dh = div255(_mm_mullo_epi16(dh, _mm_sub_epi16(ff, alphaWords(s.hi))));
  storeu(dst, _mm_adds_epu8(s.px, _mm_packus_epi16(dl, dh)));
}

template <bool Modulate, bool Under>
GD_SSE2 void combineRowsOverWith(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t color,
                                 uint32_t under, uint32_t* dst) {
  if (fy == 128) {
    top = bottom;
    fy = 0;
  }
  const __m128i weight = _mm_set1_epi16(int16_t(fy << 9)), bias = _mm_set1_epi16(int16_t(64 - 256 * fy));
  const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(color)), _mm_setzero_si128());
  const __m128i u = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(under)), _mm_setzero_si128());
  int i = 0;
  // Eight at a time, with one test for the common case of eight opaque pixels.
  for (; i + 8 <= n; i += 8) {
    Combined a = combineFour<Modulate>(top + 4 * i, bottom + 4 * i, weight, bias, c);
    Combined b = combineFour<Modulate>(top + 4 * i + 16, bottom + 4 * i + 16, weight, bias, c);
    if (allOpaque(_mm_and_si128(a.px, b.px))) {
      storeu(dst + i, a.px);
      storeu(dst + i + 4, b.px);
      continue;
    }
    overFour<Under>(a, under, u, dst + i, 4);
    overFour<Under>(b, under, u, dst + i + 4, 4);
  }
  // The tables are padded past n, so the last group is combined whole and blended in part.
  for (; i < n; i += 4) {
    Combined a = combineFour<Modulate>(top + 4 * i, bottom + 4 * i, weight, bias, c);
    overFour<Under>(a, under, u, dst + i, n - i);
  }
}

GD_SSE2 void combineRowsOverSse2(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t color,
                                 uint32_t* dst) {
  if (color == 0xffffffffu) {
    combineRowsOverWith<false, false>(top, bottom, fy, n, color, 0, dst);
  } else {
    combineRowsOverWith<true, false>(top, bottom, fy, n, color, 0, dst);
  }
}

GD_SSE2 void combineRowsOverPixelSse2(const uint16_t* top, const uint16_t* bottom, int fy, int n,
                                      uint32_t color, uint32_t under, uint32_t* dst) {
  if (color == 0xffffffffu) {
    combineRowsOverWith<false, true>(top, bottom, fy, n, color, under, dst);
  } else {
    combineRowsOverWith<true, true>(top, bottom, fy, n, color, under, dst);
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
      combineRowsSse2, combineRowsOverSse2, combineRowsOverPixelSse2, fillSse2, bilinearBlendSse2,
      modulateOverSse2};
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
