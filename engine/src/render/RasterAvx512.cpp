// The AVX-512 kernel set: the AVX2 set with the general (turned) bilinear path sixteen pixels at
// a time and, where the CPU also has VBMI, the separable shortcut's kernels, modulate and over of
// RasterAvx512Rows. Everything else, and the cases the AVX2 kernels treat on paths of their own,
// is the AVX2 set's.
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12's AVX-512 intrinsics start some results from a self-initialised variable, which its
// uninitialised-value warnings report at every use.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <cstdint>

#include "render/Raster.h"
#include "render/RasterAvx512Rows.h"

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>

#define GD_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vl,avx512dq")))

namespace gd::raster {

namespace {

// A constant the compiler may not see through, so that it stays in a register instead of
// being rebuilt inside the loop.
GD_AVX512 inline __m512i opaque(__m512i v) {
  __asm__("" : "+v"(v));
  return v;
}

// The same 16 bytes in every 128-bit lane.
GD_AVX512 inline __m512i lanes(__m128i v) { return _mm512_broadcast_i32x4(v); }

struct Constants {
  __m512i order, sign, round, xBase, xScale, yBase, yScale, alphaMask, half, scale257, alphaLo, alphaHi, zero;
};

GD_AVX512 inline Constants constants() {
  // order: each channel's top pair then its bottom pair. (128 - f) + 256 * f in each half of a
  // 32-bit lane is the byte pair (128 - f, f) twice, and 128 + 65535 * f the word pair (128 - f, f).
  return {opaque(lanes(_mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15))),
          opaque(_mm512_set1_epi8(char(0x80))),
          opaque(_mm512_set1_epi32(8192 + (1 << 21))),
          opaque(_mm512_set1_epi32(0x00800080)),
          opaque(_mm512_set1_epi32(0x00ff00ff)),
          opaque(_mm512_set1_epi32(128)),
          opaque(_mm512_set1_epi32(0xffff)),
          opaque(_mm512_set1_epi32(int32_t(0xff000000u))),
          opaque(_mm512_set1_epi16(128)),
          opaque(_mm512_set1_epi16(257)),
          opaque(lanes(_mm_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1))),
          opaque(lanes(_mm_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1))),
          _mm512_setzero_si512()};
}

// Exact x * y / 255 on 16-bit lanes holding products of two bytes: with t = x * y + 128 below
// 65536, (t + (t >> 8)) >> 8 equals (t * 257) >> 16.
GD_AVX512 inline __m512i div255(const Constants& k, __m512i t) {
  return _mm512_mulhi_epu16(_mm512_add_epi16(t, k.half), k.scale257);
}
GD_AVX512 inline __m512i modulateVector(const Constants& k, __m512i p, __m512i c) {
  __m512i lo = div255(k, _mm512_mullo_epi16(_mm512_unpacklo_epi8(p, k.zero), c));
  __m512i hi = div255(k, _mm512_mullo_epi16(_mm512_unpackhi_epi8(p, k.zero), c));
  return _mm512_packus_epi16(lo, hi);
}
GD_AVX512 inline __m512i overVector(const Constants& k, __m512i s, __m512i d) {
  __m512i inverse = _mm512_ternarylogic_epi32(s, s, s, 0x55);  // 255 - each byte
  __m512i lo =
      div255(k, _mm512_mullo_epi16(_mm512_unpacklo_epi8(d, k.zero), _mm512_shuffle_epi8(inverse, k.alphaLo)));
  __m512i hi =
      div255(k, _mm512_mullo_epi16(_mm512_unpackhi_epi8(d, k.zero), _mm512_shuffle_epi8(inverse, k.alphaHi)));
  return _mm512_adds_epu8(s, _mm512_packus_epi16(lo, hi));
}

// The four texels of one pixel: its top pair from one row and its bottom pair from the next, at
// one offset from each row.
GD_AVX512 inline __m128i texelQuadAt(const uint32_t* top, const uint32_t* bottom, uint32_t offset) {
  __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + offset));
  return _mm_castpd_si128(
      _mm_loadh_pd(_mm_castsi128_pd(t), reinterpret_cast<const double*>(bottom + offset)));
}

// The texel quads of four pixels at offsets o0 to o3, one per 128-bit lane.
GD_AVX512 inline __m512i fourQuads(const uint32_t* top, const uint32_t* bottom, uint32_t o0, uint32_t o1,
                                   uint32_t o2, uint32_t o3) {
  __m256i lo = _mm256_set_m128i(texelQuadAt(top, bottom, o1), texelQuadAt(top, bottom, o0));
  __m256i hi = _mm256_set_m128i(texelQuadAt(top, bottom, o3), texelQuadAt(top, bottom, o2));
  return _mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1);
}

// Four pixels, one per 128-bit lane, each holding [top left, top right, bottom left, bottom
// right]; wx holds each pixel's (128 - fx, fx) byte pair over its lane and wy its (128 - fy, fy)
// word pair. As in the AVX2 kernel: the texels become signed bytes (t - 128) so that one
// multiply-add of unsigned weights by signed texels forms each row's horizontal sum less
// 128 * 128 exactly, a second one the vertical sum, and the offset of 128 * 128 * 128 it carries
// is added back with the rounding. Returns each pixel's four channels as 32-bit lanes.
GD_AVX512 inline __m512i filterQuads(const Constants& k, __m512i q, __m512i wx, __m512i wy) {
  __m512i rows = _mm512_maddubs_epi16(wx, _mm512_xor_si512(_mm512_shuffle_epi8(q, k.order), k.sign));
  return _mm512_srli_epi32(_mm512_add_epi32(_mm512_madd_epi16(rows, wy), k.round), 14);
}

enum class Out { Scratch, Over, Add };

// Loads whole texel pairs; needs a region at least two texels wide and high. A coordinate
// clamped to the last texel becomes the second texel of the last pair at full weight, which
// gives the same bytes as the scalar kernel. Scratch writes the first n pixels of `out` (the
// rest of its last group of eight is left alone); Over and Add blend exactly n pixels onto it.
template <Out O, bool Modulate>
GD_AVX512 void bilinearPairs(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                             uint32_t color, uint32_t* out) {
  const Constants k = constants();
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  __m512i vu = _mm512_add_epi32(_mm512_set1_epi32(u), _mm512_mullo_epi32(lane, _mm512_set1_epi32(du)));
  __m512i vv = _mm512_add_epi32(_mm512_set1_epi32(v), _mm512_mullo_epi32(lane, _mm512_set1_epi32(dv)));
  const __m512i stepU = _mm512_set1_epi32(int32_t(uint32_t(du) * 16u));
  const __m512i stepV = _mm512_set1_epi32(int32_t(uint32_t(dv) * 16u));
  const __m512i minU = _mm512_set1_epi32(s.minU), maxU = _mm512_set1_epi32(s.maxU);
  const __m512i minV = _mm512_set1_epi32(s.minV), maxV = _mm512_set1_epi32(s.maxV);
  const __m512i lastPairX = _mm512_set1_epi32(s.right - 1), lastPairY = _mm512_set1_epi32(s.bottom - 1);
  const __m512i stride = _mm512_set1_epi32(s.stride);
  const __m512i c = _mm512_unpacklo_epi8(_mm512_set1_epi32(int32_t(color)), k.zero);
  // Locals, as the stores to the target row might otherwise alias the sampler.
  const uint32_t* const t0 = s.texels;
  const uint32_t* const t1 = s.texels + s.stride;
  // Two passes over each chunk: the first forms the texel offsets and the weights, the second
  // loads and filters. The second reads the offsets back from memory long after they were
  // stored; taking them out of the vector register instead costs many more instructions, and
  // reading them back at once stalls on store forwarding.
  alignas(64) uint32_t offsets[kChunk];
  alignas(64) __m512i weights[kChunk / 16][2];
  for (int from = 0; from < n; from += kChunk) {
    const int m = n - from < kChunk ? n - from : kChunk;
    for (int i = 0; i < m; i += 16) {
      __m512i su = _mm512_min_epi32(_mm512_max_epi32(vu, minU), maxU);
      __m512i sv = _mm512_min_epi32(_mm512_max_epi32(vv, minV), maxV);
      vu = _mm512_add_epi32(vu, stepU);
      vv = _mm512_add_epi32(vv, stepV);
      __m512i ix = _mm512_min_epi32(_mm512_srai_epi32(su, kFixedShift), lastPairX);
      __m512i iy = _mm512_min_epi32(_mm512_srai_epi32(sv, kFixedShift), lastPairY);
      __m512i fx = _mm512_srli_epi32(_mm512_sub_epi32(su, _mm512_slli_epi32(ix, kFixedShift)), 9);
      __m512i fy = _mm512_srli_epi32(_mm512_sub_epi32(sv, _mm512_slli_epi32(iy, kFixedShift)), 9);
      _mm512_store_si512(offsets + i, _mm512_add_epi32(_mm512_mullo_epi32(iy, stride), ix));
      weights[i / 16][0] = _mm512_add_epi32(k.xBase, _mm512_mullo_epi32(fx, k.xScale));
      weights[i / 16][1] = _mm512_add_epi32(k.yBase, _mm512_mullo_epi32(fy, k.yScale));
    }
    uint32_t* const dst = out + from;
    for (int i = 0; i < m; i += 16) {
      // Quad vector j holds pixels j, j + 4, j + 8 and j + 12, so in-lane shuffles spread the
      // weights and the packs come out in pixel order.
      const uint32_t* o = offsets + i;
      __m512i q0 = fourQuads(t0, t1, o[0], o[4], o[8], o[12]);
      __m512i q1 = fourQuads(t0, t1, o[1], o[5], o[9], o[13]);
      __m512i q2 = fourQuads(t0, t1, o[2], o[6], o[10], o[14]);
      __m512i q3 = fourQuads(t0, t1, o[3], o[7], o[11], o[15]);
      __m512i any = _mm512_or_si512(_mm512_ternarylogic_epi32(q0, q1, q2, 0xfe), q3);
      const __mmask16 tail = i + 16 <= m ? __mmask16(0xffff) : __mmask16((1u << (m - i)) - 1);
      if (_mm512_test_epi32_mask(any, any) == 0) {
        // Transparent texels filter to nothing, which leaves the target as it is.
        if constexpr (O == Out::Scratch) _mm512_mask_storeu_epi32(dst + i, tail, k.zero);
        continue;
      }
      __m512i wx = weights[i / 16][0], wy = weights[i / 16][1];
      __m512i r0 = filterQuads(k, q0, _mm512_shuffle_epi32(wx, _MM_PERM_AAAA),
                               _mm512_shuffle_epi32(wy, _MM_PERM_AAAA));
      __m512i r1 = filterQuads(k, q1, _mm512_shuffle_epi32(wx, _MM_PERM_BBBB),
                               _mm512_shuffle_epi32(wy, _MM_PERM_BBBB));
      __m512i r2 = filterQuads(k, q2, _mm512_shuffle_epi32(wx, _MM_PERM_CCCC),
                               _mm512_shuffle_epi32(wy, _MM_PERM_CCCC));
      __m512i r3 = filterQuads(k, q3, _mm512_shuffle_epi32(wx, _MM_PERM_DDDD),
                               _mm512_shuffle_epi32(wy, _MM_PERM_DDDD));
      __m512i px = _mm512_packus_epi16(_mm512_packs_epi32(r0, r1), _mm512_packs_epi32(r2, r3));
      if constexpr (O == Out::Scratch) {
        _mm512_mask_storeu_epi32(dst + i, tail, px);
        continue;
      }
      if constexpr (Modulate) px = modulateVector(k, px, c);
      if constexpr (O == Out::Over) {
        // Opaque pixels only replace the target.
        if (_mm512_cmplt_epu32_mask(px, k.alphaMask) != 0)
          px = overVector(k, px, _mm512_maskz_loadu_epi32(tail, dst + i));
      } else {
        px = _mm512_adds_epu8(px, _mm512_maskz_loadu_epi32(tail, dst + i));
      }
      _mm512_mask_storeu_epi32(dst + i, tail, px);
    }
  }
}

const Kernels& avx512Table();

// The general path is this set's; axis-aligned rows the AVX2 row kernel filters, and regions one
// texel wide or high, keep the AVX2 set's paths.
GD_AVX512 void bilinearAvx512(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                              uint32_t* out) {
  bool row = dv == 0 && n <= kChunk && du <= (2 << kFixedShift) && du >= -(2 << kFixedShift);
  if (s.right > s.left && s.bottom > s.top && !row) {
    bilinearPairs<Out::Scratch, false>(s, u, v, du, dv, n, 0xffffffffu, out);
  } else {
    avx2Kernels()->bilinear(s, u, v, du, dv, n, out);
  }
}

GD_AVX512 void bilinearBlendAvx512(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                                   uint32_t color, BlendMode mode, uint32_t* dst) {
  if (dv == 0 || !(s.right > s.left && s.bottom > s.top)) {
    bilinearBlendComposed(avx512Table(), s, u, v, du, dv, n, color, mode, dst);
  } else if (mode == BlendMode::Add) {
    if (color == 0xffffffffu) {
      bilinearPairs<Out::Add, false>(s, u, v, du, dv, n, color, dst);
    } else {
      bilinearPairs<Out::Add, true>(s, u, v, du, dv, n, color, dst);
    }
  } else if (color == 0xffffffffu) {
    bilinearPairs<Out::Over, false>(s, u, v, du, dv, n, color, dst);
  } else {
    bilinearPairs<Out::Over, true>(s, u, v, du, dv, n, color, dst);
  }
}

const Kernels& avx512Table() {
  static const Kernels kernels = [] {
    Kernels k = *avx2Kernels();
    k.bilinear = bilinearAvx512;
    k.bilinearBlend = bilinearBlendAvx512;
    // The separable shortcut's kernels need VBMI as well.
    if (avx512RowsSupported()) {
      k.filterRow = filterRowAvx512;
      k.combineRows = combineRowsAvx512;
      k.combineRowsOver = combineRowsOverAvx512;
      k.modulate = modulateAvx512;
      k.over = overAvx512;
    }
    return k;
  }();
  return kernels;
}

}  // namespace

const Kernels* avx512Kernels() {
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("avx512f") ||
      !__builtin_cpu_supports("avx512bw") || !__builtin_cpu_supports("avx512vl") ||
      !__builtin_cpu_supports("avx512dq") || !avx2Kernels())
    return nullptr;
  return &avx512Table();
}

}  // namespace gd::raster

#else

namespace gd::raster {
const Kernels* avx512Kernels() { return nullptr; }
}  // namespace gd::raster

#endif
