#include "render/Raster.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define GD_AVX2 __attribute__((target("avx2")))

namespace gd::raster {

namespace {

// Exact x * y / 255 on 16-bit lanes holding products of two bytes.
GD_AVX2 inline __m256i div255(__m256i t) {
  t = _mm256_add_epi16(t, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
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

GD_AVX2 void bilinearAvx2(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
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

GD_AVX2 void modulateAvx2(uint32_t* px, int n, uint32_t color) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i c = _mm256_unpacklo_epi8(_mm256_set1_epi32(int32_t(color)), zero);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i p = loadu(px + i);
    __m256i lo = div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), c));
    __m256i hi = div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), c));
    storeu(px + i, _mm256_packus_epi16(lo, hi));
  }
  modulateScalar(px + i, n - i, color);
}

GD_AVX2 void overAvx2(const uint32_t* src, uint32_t* dst, int n) {
  const __m256i zero = _mm256_setzero_si256(), ff = _mm256_set1_epi16(255);
  const __m256i alphaMask = _mm256_set1_epi32(int32_t(0xff000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = loadu(src + i);
    if (_mm256_testz_si256(s, s)) continue;
    if (_mm256_testc_si256(s, alphaMask)) {
      storeu(dst + i, s);
      continue;
    }
    __m256i d = loadu(dst + i);
    __m256i lo = div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(ff, alphaLo(s))));
    __m256i hi = div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(ff, alphaHi(s))));
    storeu(dst + i, _mm256_adds_epu8(s, _mm256_packus_epi16(lo, hi)));
  }
  overScalar(src + i, dst + i, n - i);
}

GD_AVX2 void alphaOverAvx2(const uint32_t* src, uint32_t* dst, int n) {
  const __m256i zero = _mm256_setzero_si256(), ff = _mm256_set1_epi16(255);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = loadu(src + i), d = loadu(dst + i);
    __m256i aLo = alphaLo(s), aHi = alphaHi(s);
    __m256i lo = _mm256_add_epi16(
        div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), aLo)),
        div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(ff, aLo))));
    __m256i hi = _mm256_add_epi16(
        div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), aHi)),
        div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(ff, aHi))));
    storeu(dst + i, _mm256_packus_epi16(lo, hi));
  }
  alphaOverScalar(src + i, dst + i, n - i);
}

GD_AVX2 void addAvx2(const uint32_t* src, uint32_t* dst, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) storeu(dst + i, _mm256_adds_epu8(loadu(src + i), loadu(dst + i)));
  addScalar(src + i, dst + i, n - i);
}

GD_AVX2 void eraseAvx2(const uint32_t* src, uint32_t* dst, int n) {
  const __m256i zero = _mm256_setzero_si256(), ff = _mm256_set1_epi16(255);
  const __m256i alphaMask = _mm256_set1_epi32(int32_t(0xff000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = loadu(src + i);
    if (_mm256_testz_si256(s, alphaMask)) continue;
    __m256i d = loadu(dst + i);
    __m256i lo = div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(ff, alphaLo(s))));
    __m256i hi = div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(ff, alphaHi(s))));
    storeu(dst + i, _mm256_packus_epi16(lo, hi));
  }
  eraseScalar(src + i, dst + i, n - i);
}

}  // namespace

const Kernels* avx2Kernels() {
  static constexpr Kernels kernels{bilinearAvx2, modulateAvx2, overAvx2, alphaOverAvx2, addAvx2, eraseAvx2};
  if (!__builtin_cpu_supports("avx2")) return nullptr;
  return &kernels;
}

}  // namespace gd::raster

#else

namespace gd::raster {
const Kernels* avx2Kernels() { return nullptr; }
}  // namespace gd::raster

#endif
