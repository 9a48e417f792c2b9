#include <algorithm>
#include <cstddef>

#include "render/Raster.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define GD_AVX2 __attribute__((target("avx2")))

namespace gd::raster {

namespace {

// Exact x * y / 255 on 16-bit lanes holding products of two bytes: with t = x * y + 128 below
// 65536, (t + (t >> 8)) >> 8 equals (t * 257) >> 16, the high half of one multiply.
GD_AVX2 inline __m256i div255(__m256i t) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(t, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// The alpha byte of each pixel repeated over its four 16-bit channel lanes.
GD_AVX2 inline __m256i alphaLo(__m256i p) {
  const __m256i m = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3,
                                     -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  return _mm256_shuffle_epi8(p, m);
}
GD_AVX2 inline __m256i alphaHi(__m256i p) {
  const __m256i m = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1,
                                     11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
  return _mm256_shuffle_epi8(p, m);
}

GD_AVX2 inline __m256i loadu(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
GD_AVX2 inline void storeu(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The first n of eight lanes (0 < n < 8), for the pixels left after whole vectors.
GD_AVX2 inline __m256i firstLanes(int n) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
GD_AVX2 inline __m256i loadFirst(const uint32_t* p, __m256i mask) {
  return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), mask);
}
GD_AVX2 inline void storeFirst(uint32_t* p, __m256i mask, __m256i v) {
  _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, v);
}

// The blends on one vector of source and destination pixels; the shortcuts of the loops below
// give the same bytes.
GD_AVX2 inline __m256i overVector(__m256i s, __m256i d) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i inverse = _mm256_xor_si256(s, _mm256_set1_epi8(char(0xff)));  // 255 - each byte
  __m256i lo = div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), alphaLo(inverse)));
  __m256i hi = div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), alphaHi(inverse)));
  return _mm256_adds_epu8(s, _mm256_packus_epi16(lo, hi));
}
GD_AVX2 inline __m256i alphaOverVector(__m256i s, __m256i d) {
  const __m256i zero = _mm256_setzero_si256(), ff = _mm256_set1_epi16(255);
  __m256i aLo = alphaLo(s), aHi = alphaHi(s);
  __m256i lo =
      _mm256_add_epi16(div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), aLo)),
                       div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(ff, aLo))));
  __m256i hi =
      _mm256_add_epi16(div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), aHi)),
                       div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(ff, aHi))));
  return _mm256_packus_epi16(lo, hi);
}
// Each channel times the matching 16-bit lane of c (a colour's bytes, widened) / 255.
GD_AVX2 inline __m256i modulateVector(__m256i p, __m256i c) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i lo = div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), c));
  __m256i hi = div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), c));
  return _mm256_packus_epi16(lo, hi);
}
GD_AVX2 inline __m256i eraseVector(__m256i s, __m256i d) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i inverse = _mm256_xor_si256(s, _mm256_set1_epi8(char(0xff)));
  __m256i lo = div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), alphaLo(inverse)));
  __m256i hi = div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), alphaHi(inverse)));
  return _mm256_packus_epi16(lo, hi);
}

GD_AVX2 void bilinearGatherAvx2(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                                uint32_t* out) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i vu = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(lane, _mm256_set1_epi32(du)));
  __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(lane, _mm256_set1_epi32(dv)));
  const __m256i stepU = _mm256_set1_epi32(int32_t(uint32_t(du) * 8u));
  const __m256i stepV = _mm256_set1_epi32(int32_t(uint32_t(dv) * 8u));
  const __m256i minU = _mm256_set1_epi32(s.minU), maxU = _mm256_set1_epi32(s.maxU);
  const __m256i minV = _mm256_set1_epi32(s.minV), maxV = _mm256_set1_epi32(s.maxV);
  const __m256i right = _mm256_set1_epi32(s.right), bottom = _mm256_set1_epi32(s.bottom);
  const __m256i stride = _mm256_set1_epi32(s.stride);
  const __m256i one = _mm256_set1_epi32(1), m127 = _mm256_set1_epi32(127);
  const __m256i w128 = _mm256_set1_epi32(128 | (128 << 16)), y128 = _mm256_set1_epi32(128);
  const __m256i round = _mm256_set1_epi32(8192);
  const __m256i zero = _mm256_setzero_si256();
  const int* base = reinterpret_cast<const int*>(s.texels);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i su = _mm256_min_epi32(_mm256_max_epi32(vu, minU), maxU);
    __m256i sv = _mm256_min_epi32(_mm256_max_epi32(vv, minV), maxV);
    vu = _mm256_add_epi32(vu, stepU);
    vv = _mm256_add_epi32(vv, stepV);
    __m256i ix = _mm256_srai_epi32(su, kFixedShift), iy = _mm256_srai_epi32(sv, kFixedShift);
    __m256i fx = _mm256_and_si256(_mm256_srli_epi32(su, 9), m127);
    __m256i fy = _mm256_and_si256(_mm256_srli_epi32(sv, 9), m127);
    __m256i ix1 = _mm256_min_epi32(_mm256_add_epi32(ix, one), right);
    __m256i iy1 = _mm256_min_epi32(_mm256_add_epi32(iy, one), bottom);
    __m256i row0 = _mm256_mullo_epi32(iy, stride), row1 = _mm256_mullo_epi32(iy1, stride);
    __m256i p00 = _mm256_i32gather_epi32(base, _mm256_add_epi32(row0, ix), 4);
    __m256i p10 = _mm256_i32gather_epi32(base, _mm256_add_epi32(row0, ix1), 4);
    __m256i p01 = _mm256_i32gather_epi32(base, _mm256_add_epi32(row1, ix), 4);
    __m256i p11 = _mm256_i32gather_epi32(base, _mm256_add_epi32(row1, ix1), 4);

    // Horizontal weights per 16-bit channel lane.
    __m256i wx = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
    __m256i wxi = _mm256_sub_epi16(w128, wx);
    __m256i wxLo = _mm256_unpacklo_epi32(wx, wx), wxHi = _mm256_unpackhi_epi32(wx, wx);
    __m256i wxiLo = _mm256_unpacklo_epi32(wxi, wxi), wxiHi = _mm256_unpackhi_epi32(wxi, wxi);
    __m256i topLo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p00, zero), wxiLo),
                                     _mm256_mullo_epi16(_mm256_unpacklo_epi8(p10, zero), wxLo));
    __m256i topHi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p00, zero), wxiHi),
                                     _mm256_mullo_epi16(_mm256_unpackhi_epi8(p10, zero), wxHi));
    __m256i botLo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p01, zero), wxiLo),
                                     _mm256_mullo_epi16(_mm256_unpacklo_epi8(p11, zero), wxLo));
    __m256i botHi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p01, zero), wxiHi),
                                     _mm256_mullo_epi16(_mm256_unpackhi_epi8(p11, zero), wxHi));

    // Vertical step in 32 bits: (top * (128 - fy) + bottom * fy + 8192) >> 14.
    __m256i wy = _mm256_or_si256(_mm256_sub_epi32(y128, fy), _mm256_slli_epi32(fy, 16));
    __m256i r0 = _mm256_madd_epi16(_mm256_unpacklo_epi16(topLo, botLo), _mm256_shuffle_epi32(wy, 0x00));
    __m256i r1 = _mm256_madd_epi16(_mm256_unpackhi_epi16(topLo, botLo), _mm256_shuffle_epi32(wy, 0x55));
    __m256i r2 = _mm256_madd_epi16(_mm256_unpacklo_epi16(topHi, botHi), _mm256_shuffle_epi32(wy, 0xAA));
    __m256i r3 = _mm256_madd_epi16(_mm256_unpackhi_epi16(topHi, botHi), _mm256_shuffle_epi32(wy, 0xFF));
    r0 = _mm256_srli_epi32(_mm256_add_epi32(r0, round), 14);
    r1 = _mm256_srli_epi32(_mm256_add_epi32(r1, round), 14);
    r2 = _mm256_srli_epi32(_mm256_add_epi32(r2, round), 14);
    r3 = _mm256_srli_epi32(_mm256_add_epi32(r3, round), 14);
    __m256i lo = _mm256_packs_epi32(r0, r1), hi = _mm256_packs_epi32(r2, r3);
    storeu(out + i, _mm256_packus_epi16(lo, hi));
  }
  if (i < n) {
    bilinearScalar(s, int32_t(uint32_t(u) + uint32_t(i) * uint32_t(du)),
                   int32_t(uint32_t(v) + uint32_t(i) * uint32_t(dv)), du, dv, n - i, out + i);
  }
}

// The four texels of one pixel: its top pair from one row and its bottom pair from the next, at
// one offset from each row; the offsets of texels are never negative, so they widen without a
// sign.
GD_AVX2 inline __m128i texelQuadAt(const uint32_t* top, const uint32_t* bottom, uint32_t offset) {
  __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + offset));
  return _mm_castpd_si128(
      _mm_loadh_pd(_mm_castsi128_pd(t), reinterpret_cast<const double*>(bottom + offset)));
}

// A constant the compiler may not see through: without this it rebuilds some constants inside
// the pairs loop from general registers (several instructions each) and turns a multiply into
// a longer run of shifts, both slower than a register or stack operand.
GD_AVX2 inline __m256i opaque(__m256i v) {
  __asm__("" : "+x"(v));
  return v;
}

// The pairs kernel's constants.
struct PairConstants {
  __m256i order, sign, round, xBase, xScale, yBase, yScale, alphaMask, half, scale257, zero;
};

GD_AVX2 inline PairConstants pairConstants() {
  // order: each channel's top pair then its bottom pair. (128 - f) + 256 * f in each half of a
  // 32-bit lane is the byte pair (128 - f, f) twice, and 128 + 65535 * f the word pair (128 - f, f).
  return {opaque(_mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9,
                                  13, 2, 6, 10, 14, 3, 7, 11, 15)),
          opaque(_mm256_set1_epi8(char(0x80))),
          opaque(_mm256_set1_epi32(8192 + (1 << 21))),
          opaque(_mm256_set1_epi32(0x00800080)),
          opaque(_mm256_set1_epi32(0x00ff00ff)),
          opaque(_mm256_set1_epi32(128)),
          opaque(_mm256_set1_epi32(0xffff)),
          opaque(_mm256_set1_epi32(int32_t(0xff000000u))),
          opaque(_mm256_set1_epi16(128)),
          opaque(_mm256_set1_epi16(257)),
          _mm256_setzero_si256()};
}

// Two pixels, one per 128-bit lane, each holding [top left, top right, bottom left, bottom
// right]; wx holds each pixel's (128 - fx, fx) byte pair over its lane and wy its (128 - fy, fy)
// word pair. The texels become signed bytes (t - 128) so that one multiply-add of unsigned weights
// by signed texels forms each row's horizontal sum less 128 * 128, exactly and without saturating
// (it stays within -16384..16256); a second multiply-add forms the vertical sum, and the offset
// of 128 * 128 * 128 it carries is added back with the rounding. Returns each pixel's four
// channels as 32-bit lanes.
GD_AVX2 inline __m256i filterPair(const PairConstants& k, __m256i q, __m256i wx, __m256i wy) {
  __m256i rows = _mm256_maddubs_epi16(wx, _mm256_xor_si256(_mm256_shuffle_epi8(q, k.order), k.sign));
  return _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(rows, wy), k.round), 14);
}

// modulateVector and overVector with the constants at hand.
GD_AVX2 inline __m256i div255(const PairConstants& k, __m256i t) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(t, k.half), k.scale257);
}
GD_AVX2 inline __m256i modulateVector(const PairConstants& k, __m256i p, __m256i c) {
  __m256i lo = div255(k, _mm256_mullo_epi16(_mm256_unpacklo_epi8(p, k.zero), c));
  __m256i hi = div255(k, _mm256_mullo_epi16(_mm256_unpackhi_epi8(p, k.zero), c));
  return _mm256_packus_epi16(lo, hi);
}
GD_AVX2 inline __m256i overVector(const PairConstants& k, __m256i s, __m256i d) {
  __m256i inverse = _mm256_xor_si256(s, _mm256_cmpeq_epi8(k.zero, k.zero));  // 255 - each byte
  __m256i lo = div255(k, _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, k.zero), alphaLo(inverse)));
  __m256i hi = div255(k, _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, k.zero), alphaHi(inverse)));
  return _mm256_adds_epu8(s, _mm256_packus_epi16(lo, hi));
}

// Where the pairs kernel puts its pixels: a scratch row of whole vectors, or blended straight
// onto the target row (over or add, exactly n pixels).
enum class PairsOut { Scratch, Over, Add };

// Loads whole texel pairs instead of gathering single texels; needs a region at least two
// texels wide and high. A coordinate clamped to the last texel becomes the second texel of the
// last pair at full weight, which gives the same bytes as the scalar kernel.
template <PairsOut Out, bool Modulate>
GD_AVX2 void bilinearPairsAvx2(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                               uint32_t color, uint32_t* out) {
  const PairConstants k = pairConstants();
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i vu = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(lane, _mm256_set1_epi32(du)));
  __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(lane, _mm256_set1_epi32(dv)));
  const __m256i stepU = _mm256_set1_epi32(int32_t(uint32_t(du) * 8u));
  const __m256i stepV = _mm256_set1_epi32(int32_t(uint32_t(dv) * 8u));
  const __m256i minU = _mm256_set1_epi32(s.minU), maxU = _mm256_set1_epi32(s.maxU);
  const __m256i minV = _mm256_set1_epi32(s.minV), maxV = _mm256_set1_epi32(s.maxV);
  const __m256i lastPairX = _mm256_set1_epi32(s.right - 1), lastPairY = _mm256_set1_epi32(s.bottom - 1);
  const __m256i stride = _mm256_set1_epi32(s.stride);
  const __m256i c = _mm256_unpacklo_epi8(_mm256_set1_epi32(int32_t(color)), k.zero);
  // Locals, as the stores to the target row might otherwise alias the sampler.
  const uint32_t* const t0 = s.texels;
  const uint32_t* const t1 = s.texels + s.stride;
  for (int i = 0; i < n; i += 8) {
    __m256i su = _mm256_min_epi32(_mm256_max_epi32(vu, minU), maxU);
    __m256i sv = _mm256_min_epi32(_mm256_max_epi32(vv, minV), maxV);
    vu = _mm256_add_epi32(vu, stepU);
    vv = _mm256_add_epi32(vv, stepV);
    __m256i ix = _mm256_min_epi32(_mm256_srai_epi32(su, kFixedShift), lastPairX);
    __m256i iy = _mm256_min_epi32(_mm256_srai_epi32(sv, kFixedShift), lastPairY);
    __m256i fx = _mm256_srli_epi32(_mm256_sub_epi32(su, _mm256_slli_epi32(ix, kFixedShift)), 9);
    __m256i fy = _mm256_srli_epi32(_mm256_sub_epi32(sv, _mm256_slli_epi32(iy, kFixedShift)), 9);
    // Offsets leave the vector register by extraction; a trip through memory stalls on
    // store forwarding.
    __m256i off = _mm256_add_epi32(_mm256_mullo_epi32(iy, stride), ix);
    __m128i offLo = _mm256_castsi256_si128(off), offHi = _mm256_extracti128_si256(off, 1);
    uint64_t o01 = uint64_t(_mm_cvtsi128_si64(offLo)), o23 = uint64_t(_mm_extract_epi64(offLo, 1));
    uint64_t o45 = uint64_t(_mm_cvtsi128_si64(offHi)), o67 = uint64_t(_mm_extract_epi64(offHi, 1));
    __m256i q[4] = {
        _mm256_set_m128i(texelQuadAt(t0, t1, uint32_t(o45)), texelQuadAt(t0, t1, uint32_t(o01))),
        _mm256_set_m128i(texelQuadAt(t0, t1, uint32_t(o45 >> 32)), texelQuadAt(t0, t1, uint32_t(o01 >> 32))),
        _mm256_set_m128i(texelQuadAt(t0, t1, uint32_t(o67)), texelQuadAt(t0, t1, uint32_t(o23))),
        _mm256_set_m128i(texelQuadAt(t0, t1, uint32_t(o67 >> 32)), texelQuadAt(t0, t1, uint32_t(o23 >> 32))),
    };
    __m256i any = _mm256_or_si256(_mm256_or_si256(q[0], q[1]), _mm256_or_si256(q[2], q[3]));
    if (_mm256_testz_si256(any, any)) {
      // Transparent texels filter to nothing, which leaves the target as it is.
      if constexpr (Out == PairsOut::Scratch) storeu(out + i, k.zero);
      continue;
    }
    __m256i wx = _mm256_add_epi32(k.xBase, _mm256_mullo_epi32(fx, k.xScale));
    __m256i wy = _mm256_add_epi32(k.yBase, _mm256_mullo_epi32(fy, k.yScale));
    // Pixel j sits in the low lane and pixel j + 4 in the high one, so in-lane shuffles spread
    // the weights and the packs come out in pixel order.
    __m256i r0 = filterPair(k, q[0], _mm256_shuffle_epi32(wx, 0x00), _mm256_shuffle_epi32(wy, 0x00));
    __m256i r1 = filterPair(k, q[1], _mm256_shuffle_epi32(wx, 0x55), _mm256_shuffle_epi32(wy, 0x55));
    __m256i r2 = filterPair(k, q[2], _mm256_shuffle_epi32(wx, 0xAA), _mm256_shuffle_epi32(wy, 0xAA));
    __m256i r3 = filterPair(k, q[3], _mm256_shuffle_epi32(wx, 0xFF), _mm256_shuffle_epi32(wy, 0xFF));
    __m256i px = _mm256_packus_epi16(_mm256_packs_epi32(r0, r1), _mm256_packs_epi32(r2, r3));
    if constexpr (Out == PairsOut::Scratch) {
      storeu(out + i, px);
      continue;
    }
    if constexpr (Modulate) px = modulateVector(k, px, c);
    if (i + 8 <= n) {
      if constexpr (Out == PairsOut::Over) {
        // Opaque pixels only replace the target.
        if (_mm256_testc_si256(px, k.alphaMask)) {
          storeu(out + i, px);
        } else {
          storeu(out + i, overVector(k, px, loadu(out + i)));
        }
      } else {
        storeu(out + i, _mm256_adds_epu8(px, loadu(out + i)));
      }
    } else {
      __m256i m = firstLanes(n - i), d = loadFirst(out + i, m);
      storeFirst(out + i, m, Out == PairsOut::Over ? overVector(k, px, d) : _mm256_adds_epu8(px, d));
    }
  }
}

// The column pairs of two pixels, one per lane.
GD_AVX2 inline __m256i columnPairs(const uint16_t* columns, int32_t low, int32_t high) {
  return _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + high * 4)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + low * 4)));
}

// Filters column pairs horizontally with each lane's (128 - fx, fx) weights.
GD_AVX2 inline __m256i filterColumns(__m256i v, __m256i w, __m256i interleave, __m256i round) {
  __m256i r = _mm256_madd_epi16(_mm256_shuffle_epi8(v, interleave), w);
  return _mm256_srli_epi32(_mm256_add_epi32(r, round), 14);
}

// Rows of an axis-aligned quad: one pair of texel rows and one vertical weight serve the whole
// span, so the texels are filtered vertically once each into `columns` and the pixels then
// only filter horizontally. `columns` holds the exact 16-bit vertical sums, so the bytes match
// the scalar kernel. Handles up to kChunk pixels stepping at most two texels a pixel.
GD_AVX2 void bilinearRowAvx2(const Sampler& s, int32_t u, int32_t v, int32_t du, int n, uint32_t* out) {
  alignas(32) uint16_t columns[(2 * kChunk + 8) * 4];
  int32_t sv = std::clamp(v, s.minV, s.maxV);
  int iy = std::min(sv >> kFixedShift, s.bottom - 1);
  int fy = (sv - (iy << kFixedShift)) >> 9;
  int padded = (n + 7) & ~7;
  auto clampU = [&s](int64_t x) { return int32_t(std::clamp<int64_t>(x, s.minU, s.maxU)); };
  int32_t uFirst = clampU(u),
          uLast = clampU(int64_t(int32_t(uint32_t(u) + uint32_t(padded - 1) * uint32_t(du))));
  int first = std::min(std::min(uFirst, uLast) >> kFixedShift, s.right - 1);
  int last = std::min(std::max(uFirst, uLast) >> kFixedShift, s.right - 1) + 1;

  const uint32_t* r0 = s.texels + std::ptrdiff_t(iy) * s.stride;
  const uint32_t* r1 = r0 + s.stride;
  const __m256i zero = _mm256_setzero_si256();
  const __m256i wTop = _mm256_set1_epi16(int16_t(128 - fy)), wBottom = _mm256_set1_epi16(int16_t(fy));
  int count = last - first + 1, c = 0;
  for (; c + 8 <= count; c += 8) {
    __m256i a = loadu(r0 + first + c), b = loadu(r1 + first + c);
    __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), wTop),
                                  _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), wBottom));
    __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), wTop),
                                  _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), wBottom));
    // lo holds texels 0, 1 | 4, 5 and hi 2, 3 | 6, 7; store them in texel order.
    _mm256_store_si256(reinterpret_cast<__m256i*>(columns + c * 4), _mm256_permute2x128_si256(lo, hi, 0x20));
    _mm256_store_si256(reinterpret_cast<__m256i*>(columns + c * 4 + 16),
                       _mm256_permute2x128_si256(lo, hi, 0x31));
  }
  for (; c < count; ++c) {
    uint32_t a = r0[first + c], b = r1[first + c];
    for (int ch = 0; ch < 4; ++ch)
      columns[c * 4 + ch] = uint16_t(((a >> (8 * ch)) & 255) * (128 - fy) + ((b >> (8 * ch)) & 255) * fy);
  }

  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i vu = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(lane, _mm256_set1_epi32(du)));
  const __m256i stepU = _mm256_set1_epi32(int32_t(uint32_t(du) * 8u));
  const __m256i minU = _mm256_set1_epi32(s.minU), maxU = _mm256_set1_epi32(s.maxU);
  const __m256i lastPairX = _mm256_set1_epi32(s.right - 1), firstX = _mm256_set1_epi32(first);
  const __m256i c128 = _mm256_set1_epi32(128), round = _mm256_set1_epi32(8192);
  const __m256i interleave = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8,
                                              9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
  int i = 0;
  for (; i < n; i += 8) {
    __m256i su = _mm256_min_epi32(_mm256_max_epi32(vu, minU), maxU);
    vu = _mm256_add_epi32(vu, stepU);
    __m256i ix = _mm256_min_epi32(_mm256_srai_epi32(su, kFixedShift), lastPairX);
    __m256i fx = _mm256_srli_epi32(_mm256_sub_epi32(su, _mm256_slli_epi32(ix, kFixedShift)), 9);
    __m256i index = _mm256_sub_epi32(ix, firstX);
    __m128i indexLo = _mm256_castsi256_si128(index), indexHi = _mm256_extracti128_si256(index, 1);
    uint64_t i01 = uint64_t(_mm_cvtsi128_si64(indexLo)), i23 = uint64_t(_mm_extract_epi64(indexLo, 1));
    uint64_t i45 = uint64_t(_mm_cvtsi128_si64(indexHi)), i67 = uint64_t(_mm_extract_epi64(indexHi, 1));
    __m256i wx = _mm256_or_si256(_mm256_sub_epi32(c128, fx), _mm256_slli_epi32(fx, 16));
    __m256i v0 = columnPairs(columns, int32_t(i01), int32_t(i45));
    __m256i v1 = columnPairs(columns, int32_t(i01 >> 32), int32_t(i45 >> 32));
    __m256i v2 = columnPairs(columns, int32_t(i23), int32_t(i67));
    __m256i v3 = columnPairs(columns, int32_t(i23 >> 32), int32_t(i67 >> 32));
    __m256i any = _mm256_or_si256(_mm256_or_si256(v0, v1), _mm256_or_si256(v2, v3));
    if (_mm256_testz_si256(any, any)) {
      storeu(out + i, _mm256_setzero_si256());
      continue;
    }
    __m256i r0v = filterColumns(v0, _mm256_shuffle_epi32(wx, 0x00), interleave, round);
    __m256i r1v = filterColumns(v1, _mm256_shuffle_epi32(wx, 0x55), interleave, round);
    __m256i r2v = filterColumns(v2, _mm256_shuffle_epi32(wx, 0xAA), interleave, round);
    __m256i r3v = filterColumns(v3, _mm256_shuffle_epi32(wx, 0xFF), interleave, round);
    storeu(out + i, _mm256_packus_epi16(_mm256_packs_epi32(r0v, r1v), _mm256_packs_epi32(r2v, r3v)));
  }
}

GD_AVX2 void bilinearAvx2(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                          uint32_t* out) {
  if (s.right > s.left && s.bottom > s.top && dv == 0 && n <= kChunk && du <= (2 << kFixedShift) &&
      du >= -(2 << kFixedShift)) {
    bilinearRowAvx2(s, u, v, du, n, out);
  } else if (s.right > s.left && s.bottom > s.top) {
    bilinearPairsAvx2<PairsOut::Scratch, false>(s, u, v, du, dv, n, 0xffffffffu, out);
  } else {
    bilinearGatherAvx2(s, u, v, du, dv, n, out);
  }
}

GD_AVX2 void modulateAvx2(uint32_t* px, int n, uint32_t color) {
  const __m256i c = _mm256_unpacklo_epi8(_mm256_set1_epi32(int32_t(color)), _mm256_setzero_si256());
  for (int i = 0; i < n; i += 8) storeu(px + i, modulateVector(loadu(px + i), c));
}

GD_AVX2 void overAvx2(const uint32_t* src, uint32_t* dst, int n) {
  const __m256i alphaMask = _mm256_set1_epi32(int32_t(0xff000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = loadu(src + i);
    if (_mm256_testz_si256(s, s)) continue;
    if (_mm256_testc_si256(s, alphaMask)) {
      storeu(dst + i, s);
      continue;
    }
    storeu(dst + i, overVector(s, loadu(dst + i)));
  }
  if (i < n) {
    __m256i m = firstLanes(n - i);
    storeFirst(dst + i, m, overVector(loadFirst(src + i, m), loadFirst(dst + i, m)));
  }
}

GD_AVX2 void alphaOverAvx2(const uint32_t* src, uint32_t* dst, int n) {
  const __m256i alphaMask = _mm256_set1_epi32(int32_t(0xff000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = loadu(src + i);
    // A source alpha of 0 keeps the target and one of 255 replaces it.
    if (_mm256_testz_si256(s, alphaMask)) continue;
    if (_mm256_testc_si256(s, alphaMask)) {
      storeu(dst + i, s);
      continue;
    }
    storeu(dst + i, alphaOverVector(s, loadu(dst + i)));
  }
  if (i < n) {
    __m256i m = firstLanes(n - i);
    storeFirst(dst + i, m, alphaOverVector(loadFirst(src + i, m), loadFirst(dst + i, m)));
  }
}

GD_AVX2 void addAvx2(const uint32_t* src, uint32_t* dst, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = loadu(src + i);
    if (_mm256_testz_si256(s, s)) continue;
    storeu(dst + i, _mm256_adds_epu8(s, loadu(dst + i)));
  }
  if (i < n) {
    __m256i m = firstLanes(n - i);
    storeFirst(dst + i, m, _mm256_adds_epu8(loadFirst(src + i, m), loadFirst(dst + i, m)));
  }
}

GD_AVX2 void eraseAvx2(const uint32_t* src, uint32_t* dst, int n) {
  const __m256i alphaMask = _mm256_set1_epi32(int32_t(0xff000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = loadu(src + i);
    if (_mm256_testz_si256(s, alphaMask)) continue;
    storeu(dst + i, eraseVector(s, loadu(dst + i)));
  }
  if (i < n) {
    __m256i m = firstLanes(n - i);
    storeFirst(dst + i, m, eraseVector(loadFirst(src + i, m), loadFirst(dst + i, m)));
  }
}

// Four texel pairs, two per 128-bit lane.
GD_AVX2 inline __m256i texelPairs(const uint32_t* row, const int32_t* index) {
  __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + index[0]));
  __m128i hi = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + index[2]));
  lo = _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(lo), reinterpret_cast<const double*>(row + index[1])));
  hi = _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(hi), reinterpret_cast<const double*>(row + index[3])));
  return _mm256_set_m128i(hi, lo);
}

GD_AVX2 void filterRowAvx2(const uint32_t* row, const int32_t* index, const uint32_t* weight, int n,
                           uint16_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  // Bytes of a pair (a0 a1 a2 a3 b0 b1 b2 b3) as (a0 b0 a1 b1 ...), ready for multiply-add.
  const __m256i interleave = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1,
                                              5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
  const __m256i spread0 = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2),
                spread1 = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
  const __m256i spread2 = _mm256_setr_epi32(4, 4, 4, 4, 6, 6, 6, 6),
                spread3 = _mm256_setr_epi32(5, 5, 5, 5, 7, 7, 7, 7);
  for (int i = 0; i < n; i += 8) {
    __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weight + i));
    __m256i a = texelPairs(row, index + i), b = texelPairs(row, index + i + 4);
    __m256i any = _mm256_or_si256(a, b);
    // Transparent texels filter to nothing (pictures have wide transparent margins).
    if (_mm256_testz_si256(any, any)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), any);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i + 16), any);
      continue;
    }
    a = _mm256_shuffle_epi8(a, interleave);
    b = _mm256_shuffle_epi8(b, interleave);
    // Lane 0 holds pixels 0 and 1, lane 1 pixels 2 and 3, so the packs come out in pixel order.
    __m256i a0 = _mm256_madd_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_permutevar8x32_epi32(w, spread0));
    __m256i a1 = _mm256_madd_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_permutevar8x32_epi32(w, spread1));
    __m256i b0 = _mm256_madd_epi16(_mm256_unpacklo_epi8(b, zero), _mm256_permutevar8x32_epi32(w, spread2));
    __m256i b1 = _mm256_madd_epi16(_mm256_unpackhi_epi8(b, zero), _mm256_permutevar8x32_epi32(w, spread3));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), _mm256_packs_epi32(a0, a1));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i + 16), _mm256_packs_epi32(b0, b1));
  }
}

// Four pixels of a combine in 16 bits, lane 0 holding pixels 0 and 1 and lane 1 pixels 2 and 3.
// (x + 8192) >> 14 equals ((x >> 7) + 64) >> 7, and with x = 128 * t + fy * (b - t) for t and b
// below 32768, x >> 7 is t + floor(fy * (b - t) / 128). That floor is the high half of an
// unsigned product once b - t is offset by 32768, which adds 256 * fy to it; `bias` takes that
// off and adds the 64 (wrapping arithmetic, as the result lies within 64..32704).
GD_AVX2 inline __m256i combineFour(const uint16_t* top, const uint16_t* bottom, __m256i weight,
                                   __m256i bias) {
  __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top));
  __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom));
  __m256i d = _mm256_xor_si256(_mm256_sub_epi16(b, t), _mm256_set1_epi16(int16_t(0x8000)));
  __m256i sum = _mm256_add_epi16(_mm256_add_epi16(t, _mm256_mulhi_epu16(d, weight)), bias);
  return _mm256_srli_epi16(sum, 7);
}

GD_AVX2 void combineRowsAvx2(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t* out) {
  // The bottom row at full weight is the top one at none; 128 * 512 would not fit 16 bits.
  if (fy == 128) {
    top = bottom;
    fy = 0;
  }
  const __m256i weight = _mm256_set1_epi16(int16_t(fy << 9));
  const __m256i bias = _mm256_set1_epi16(int16_t(64 - 256 * fy));
  for (int i = 0; i < n; i += 8) {
    const __m256i* t = reinterpret_cast<const __m256i*>(top + 4 * i);
    const __m256i* b = reinterpret_cast<const __m256i*>(bottom + 4 * i);
    __m256i any = _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(t), _mm256_loadu_si256(t + 1)),
                                  _mm256_or_si256(_mm256_loadu_si256(b), _mm256_loadu_si256(b + 1)));
    // Transparent texels filter to nothing.
    if (_mm256_testz_si256(any, any)) {
      storeu(out + i, _mm256_setzero_si256());
      continue;
    }
    // Bytes come out as pixels 0 1 4 5 | 2 3 6 7; the permute puts them in order.
    __m256i r = _mm256_packus_epi16(combineFour(top + 4 * i, bottom + 4 * i, weight, bias),
                                    combineFour(top + 4 * i + 16, bottom + 4 * i + 16, weight, bias));
    storeu(out + i, _mm256_permute4x64_epi64(r, 0xD8));
  }
}

// Eight pixels of a combine in pixel order.
GD_AVX2 inline __m256i combineEight(const uint16_t* top, const uint16_t* bottom, __m256i weight,
                                    __m256i bias) {
  __m256i r = _mm256_packus_epi16(combineFour(top, bottom, weight, bias),
                                  combineFour(top + 16, bottom + 16, weight, bias));
  return _mm256_permute4x64_epi64(r, 0xD8);
}

GD_AVX2 void combineRowsOverAvx2(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t color,
                                 uint32_t* dst) {
  if (fy == 128) {
    top = bottom;
    fy = 0;
  }
  const __m256i weight = _mm256_set1_epi16(int16_t(fy << 9));
  const __m256i bias = _mm256_set1_epi16(int16_t(64 - 256 * fy));
  const __m256i alphaMask = _mm256_set1_epi32(int32_t(0xff000000u));
  const bool modulate = color != 0xffffffffu;
  const __m256i c = _mm256_unpacklo_epi8(_mm256_set1_epi32(int32_t(color)), _mm256_setzero_si256());
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i* t = reinterpret_cast<const __m256i*>(top + 4 * i);
    const __m256i* b = reinterpret_cast<const __m256i*>(bottom + 4 * i);
    __m256i any = _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(t), _mm256_loadu_si256(t + 1)),
                                  _mm256_or_si256(_mm256_loadu_si256(b), _mm256_loadu_si256(b + 1)));
    // Transparent texels filter to nothing, which leaves the target as it is.
    if (_mm256_testz_si256(any, any)) continue;
    __m256i s = combineEight(top + 4 * i, bottom + 4 * i, weight, bias);
    if (modulate) s = modulateVector(s, c);
    if (_mm256_testc_si256(s, alphaMask)) {
      storeu(dst + i, s);
      continue;
    }
    storeu(dst + i, overVector(s, loadu(dst + i)));
  }
  if (i < n) {
    __m256i m = firstLanes(n - i), s = combineEight(top + 4 * i, bottom + 4 * i, weight, bias);
    if (modulate) s = modulateVector(s, c);
    storeFirst(dst + i, m, overVector(s, loadFirst(dst + i, m)));
  }
}

const Kernels& avx2Table();

GD_AVX2 void bilinearBlendAvx2(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                               uint32_t color, BlendMode mode, uint32_t* dst) {
  // Axis-aligned rows keep the row kernel's cheaper fetch; regions one texel wide or high the
  // gathering one.
  if (dv == 0 || !(s.right > s.left && s.bottom > s.top)) {
    bilinearBlendComposed(avx2Table(), s, u, v, du, dv, n, color, mode, dst);
  } else if (mode == BlendMode::Add) {
    if (color == 0xffffffffu) {
      bilinearPairsAvx2<PairsOut::Add, false>(s, u, v, du, dv, n, color, dst);
    } else {
      bilinearPairsAvx2<PairsOut::Add, true>(s, u, v, du, dv, n, color, dst);
    }
  } else if (color == 0xffffffffu) {
    bilinearPairsAvx2<PairsOut::Over, false>(s, u, v, du, dv, n, color, dst);
  } else {
    bilinearPairsAvx2<PairsOut::Over, true>(s, u, v, du, dv, n, color, dst);
  }
}

GD_AVX2 void fillAvx2(uint32_t* dst, int n, uint32_t pixel) {
  const __m256i v = _mm256_set1_epi32(int32_t(pixel));
  int i = 0;
  for (; i + 8 <= n; i += 8) storeu(dst + i, v);
  fillScalar(dst + i, n - i, pixel);
}

}  // namespace

namespace {

const Kernels& avx2Table() {
  static constexpr Kernels kernels{
      bilinearAvx2,    modulateAvx2,        overAvx2, alphaOverAvx2,    addAvx2, eraseAvx2, filterRowAvx2,
      combineRowsAvx2, combineRowsOverAvx2, nullptr, fillAvx2, bilinearBlendAvx2, nullptr};
  return kernels;
}

}  // namespace

const Kernels* avx2Kernels() {
  if (!__builtin_cpu_supports("avx2")) return nullptr;
  return &avx2Table();
}

}  // namespace gd::raster

#else

namespace gd::raster {
const Kernels* avx2Kernels() { return nullptr; }
}  // namespace gd::raster

#endif
