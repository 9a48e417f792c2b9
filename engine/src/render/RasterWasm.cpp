#include <algorithm>
#include <cstddef>

#include "render/Raster.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>

// The 128-bit kernels written for WebAssembly SIMD itself. The SSE2 kernels also compile here,
// through the toolchain's SSE2 header, but several of their instructions have no WebAssembly
// twin and become sequences: the high half of a 16-bit multiply (three to five instructions),
// 32-bit minimum and maximum (four), the low half of a 32-bit multiply (six) and the byte masks
// of comparisons. WebAssembly has the direct forms of the last three, and a division by 255 with
// shifts and adds costs less than the emulated multiply. The same sums, so the same bytes.
namespace gd::raster {

namespace {

// Exact x * y / 255 on 16-bit lanes holding products of two bytes, rounded to nearest: with
// t = x * y + 128, (t + (t >> 8)) >> 8, which stays below 65536 for such products.
inline v128_t div255(v128_t t) {
  t = wasm_i16x8_add(t, wasm_i16x8_splat(128));
  return wasm_u16x8_shr(wasm_i16x8_add(t, wasm_u16x8_shr(t, 8)), 8);
}

// Each pixel's alpha repeated over its four 16-bit channel lanes (two pixels per register).
inline v128_t alphaWords(v128_t words) { return wasm_i16x8_shuffle(words, words, 3, 3, 3, 3, 7, 7, 7, 7); }

inline bool allZero(v128_t v) { return !wasm_v128_any_true(v); }

// Every pixel of four has alpha 255: the byte compare's mask bits 3, 7, 11 and 15. Written as a
// masked compare of words, it becomes an unsigned compare, which the engines emulate.
inline bool allOpaque(v128_t s) {
  return (wasm_i8x16_bitmask(wasm_i8x16_eq(s, wasm_i8x16_splat(-1))) & 0x8888) == 0x8888;
}

inline v128_t loadu(const uint32_t* p) { return wasm_v128_load(p); }
inline void storeu(uint32_t* p, v128_t v) { wasm_v128_store(p, v); }

inline v128_t lo16(v128_t v) { return wasm_u16x8_extend_low_u8x16(v); }
inline v128_t hi16(v128_t v) { return wasm_u16x8_extend_high_u8x16(v); }
inline v128_t pack8(v128_t lo, v128_t hi) { return wasm_u8x16_narrow_i16x8(lo, hi); }

// One pixel from its four texels [top left, top right, bottom left, bottom right]: vertical
// sums first, then the horizontal pair, which gives the scalar kernel's exact integer sum. The
// vertical sum is top * 128 + (bottom - top) * fy, one multiply in wrapping 16-bit lanes: it lies
// within 0..32640 and the product within -32640..32640, so the lanes hold it exactly. wx holds
// (128 - fx, fx) and wy (fy, fy) as 16-bit pairs in every 32-bit lane.
inline v128_t filterQuad(v128_t q, v128_t wx, v128_t wy) {
  v128_t top = lo16(q), bottom = hi16(q);
  v128_t v = wasm_i16x8_add(wasm_i16x8_shl(top, 7), wasm_i16x8_mul(wasm_i16x8_sub(bottom, top), wy));
  v128_t pairs = wasm_i16x8_shuffle(v, v, 0, 4, 1, 5, 2, 6, 3, 7);
  v128_t r = wasm_i32x4_dot_i16x8(pairs, wx);
  return wasm_u32x4_shr(wasm_i32x4_add(r, wasm_i32x4_splat(8192)), 14);
}

// The texel pairs of one pixel's two rows, at `offset` texels into both.
inline v128_t texelQuadAt(const uint32_t* t0, const uint32_t* t1, uint32_t offset) {
  return wasm_v128_load64_lane(t1 + offset, wasm_v128_load64_zero(t0 + offset), 1);
}

inline v128_t modulateVector(v128_t p, v128_t c) {
  return pack8(div255(wasm_i16x8_mul(lo16(p), c)), div255(wasm_i16x8_mul(hi16(p), c)));
}

// Over of four source pixels, also given as 16-bit lanes (lo: the first two, hi: the last two),
// onto four target pixels; opaque ones replace the target, and the rest read it.
inline void overWords(v128_t s, v128_t lo, v128_t hi, uint32_t* dst) {
  const v128_t ff = wasm_i16x8_splat(255);
  if (allOpaque(s)) {
    storeu(dst, s);
    return;
  }
  v128_t d = loadu(dst);
  v128_t dl = div255(wasm_i16x8_mul(lo16(d), wasm_i16x8_sub(ff, alphaWords(lo))));
  v128_t dh = div255(wasm_i16x8_mul(hi16(d), wasm_i16x8_sub(ff, alphaWords(hi))));
  storeu(dst, wasm_u8x16_add_sat(s, pack8(dl, dh)));
}

// Over of four source pixels onto four target pixels.
inline void overVector(v128_t s, uint32_t* dst) {
  const v128_t ff = wasm_i16x8_splat(255);
  if (allZero(s)) return;
  if (allOpaque(s)) {
    storeu(dst, s);
    return;
  }
  v128_t d = loadu(dst);
  v128_t lo = div255(wasm_i16x8_mul(lo16(d), wasm_i16x8_sub(ff, alphaWords(lo16(s)))));
  v128_t hi = div255(wasm_i16x8_mul(hi16(d), wasm_i16x8_sub(ff, alphaWords(hi16(s)))));
  storeu(dst, wasm_u8x16_add_sat(s, pack8(lo, hi)));
}

// Where the bilinear kernel puts its pixels: a scratch row of whole vectors, or blended straight
// onto the target row (over or add, exactly n pixels).
enum class QuadsOut { Scratch, Over, Add };

template <QuadsOut Out, bool Modulate>
void bilinearQuadsWasm(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t color,
                       uint32_t* out) {
  const v128_t c = lo16(wasm_i32x4_splat(int32_t(color)));
  // Wrapping 32-bit steps, exactly as the scalar kernel steps.
  const uint32_t uu = uint32_t(u), vv = uint32_t(v), udu = uint32_t(du), udv = uint32_t(dv);
  v128_t vu = wasm_u32x4_make(uu, uu + udu, uu + 2 * udu, uu + 3 * udu);
  v128_t vv4 = wasm_u32x4_make(vv, vv + udv, vv + 2 * udv, vv + 3 * udv);
  const v128_t stepU = wasm_u32x4_splat(udu * 4u), stepV = wasm_u32x4_splat(udv * 4u);
  const v128_t minU = wasm_i32x4_splat(s.minU), maxU = wasm_i32x4_splat(s.maxU);
  const v128_t minV = wasm_i32x4_splat(s.minV), maxV = wasm_i32x4_splat(s.maxV);
  const v128_t lastPairX = wasm_i32x4_splat(s.right - 1), lastPairY = wasm_i32x4_splat(s.bottom - 1);
  const v128_t stride = wasm_i32x4_splat(s.stride), weightBase = wasm_i32x4_splat(128);
  const v128_t zero = wasm_i32x4_splat(0);
  // Locals, as the stores to the target row might otherwise alias the sampler.
  const uint32_t* const t0 = s.texels;
  const uint32_t* const t1 = s.texels + s.stride;
  // Four pixels from the next four coordinates, in 16-bit lanes (lo: the first two, hi: the last
  // two) and as bytes; false when all their texels are transparent, which filters to nothing.
  auto group = [&](v128_t& lo, v128_t& hi, v128_t& px) {
    v128_t su = wasm_i32x4_min(wasm_i32x4_max(vu, minU), maxU);
    v128_t sv = wasm_i32x4_min(wasm_i32x4_max(vv4, minV), maxV);
    vu = wasm_i32x4_add(vu, stepU);
    vv4 = wasm_i32x4_add(vv4, stepV);
    v128_t ix = wasm_i32x4_min(wasm_i32x4_shr(su, kFixedShift), lastPairX);
    v128_t iy = wasm_i32x4_min(wasm_i32x4_shr(sv, kFixedShift), lastPairY);
    v128_t fx = wasm_i32x4_shr(wasm_i32x4_sub(su, wasm_i32x4_shl(ix, kFixedShift)), 9);
    v128_t fy = wasm_i32x4_shr(wasm_i32x4_sub(sv, wasm_i32x4_shl(iy, kFixedShift)), 9);
    // Every lane's texels are loaded, those past n too: their coordinates are clamped like the
    // others, and what they filter to lands in scratch entries or is not blended. The texels
    // first, so that one test finds a transparent group.
    v128_t off = wasm_i32x4_add(wasm_i32x4_mul(iy, stride), ix);
    v128_t q0 = texelQuadAt(t0, t1, wasm_u32x4_extract_lane(off, 0));
    v128_t q1 = texelQuadAt(t0, t1, wasm_u32x4_extract_lane(off, 1));
    v128_t q2 = texelQuadAt(t0, t1, wasm_u32x4_extract_lane(off, 2));
    v128_t q3 = texelQuadAt(t0, t1, wasm_u32x4_extract_lane(off, 3));
    if (allZero(wasm_v128_or(wasm_v128_or(q0, q1), wasm_v128_or(q2, q3)))) return false;
    v128_t wx = wasm_v128_or(wasm_i32x4_sub(weightBase, fx), wasm_i32x4_shl(fx, 16));
    v128_t wy = wasm_v128_or(fy, wasm_i32x4_shl(fy, 16));
    v128_t r0 = filterQuad(q0, wasm_i32x4_shuffle(wx, wx, 0, 0, 0, 0), wasm_i32x4_shuffle(wy, wy, 0, 0, 0, 0));
    v128_t r1 = filterQuad(q1, wasm_i32x4_shuffle(wx, wx, 1, 1, 1, 1), wasm_i32x4_shuffle(wy, wy, 1, 1, 1, 1));
    v128_t r2 = filterQuad(q2, wasm_i32x4_shuffle(wx, wx, 2, 2, 2, 2), wasm_i32x4_shuffle(wy, wy, 2, 2, 2, 2));
    v128_t r3 = filterQuad(q3, wasm_i32x4_shuffle(wx, wx, 3, 3, 3, 3), wasm_i32x4_shuffle(wy, wy, 3, 3, 3, 3));
    // Kept in 16-bit lanes through the tint and the blend.
    lo = wasm_i16x8_narrow_i32x4(r0, r1);
    hi = wasm_i16x8_narrow_i32x4(r2, r3);
    if constexpr (Modulate) {
      lo = div255(wasm_i16x8_mul(lo, c));
      hi = div255(wasm_i16x8_mul(hi, c));
    }
    px = pack8(lo, hi);
    return true;
  };
  v128_t lo, hi, px;
  if constexpr (Out == QuadsOut::Scratch) {
    for (int i = 0; i < n; i += 4) storeu(out + i, group(lo, hi, px) ? px : zero);
    return;
  }
  // Whole groups first, in a loop that calls nothing (a call there would keep its constants out
  // of registers), then the last few pixels.
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    if (!group(lo, hi, px)) continue;
    if constexpr (Out == QuadsOut::Over) {
      if (!allZero(px)) overWords(px, lo, hi, out + i);
    } else {
      storeu(out + i, wasm_u8x16_add_sat(px, loadu(out + i)));
    }
  }
  if (i < n && group(lo, hi, px)) {
    alignas(16) uint32_t rest[4];
    storeu(rest, px);
    (Out == QuadsOut::Over ? overScalar : addScalar)(rest, out + i, n - i);
  }
}

// Regions one texel wide or high take the scalar kernel: there are no texel pairs to load.
void bilinearWasm(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t* out) {
  if (!(s.right > s.left && s.bottom > s.top)) {
    bilinearScalar(s, u, v, du, dv, n, out);
    return;
  }
  bilinearQuadsWasm<QuadsOut::Scratch, false>(s, u, v, du, dv, n, 0xffffffffu, out);
}

void bilinearBlendWasm(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t color,
                       BlendMode mode, uint32_t* dst) {
  if (!(s.right > s.left && s.bottom > s.top)) {
    bilinearBlendScalar(s, u, v, du, dv, n, color, mode, dst);
  } else if (mode == BlendMode::Add) {
    if (color == 0xffffffffu) {
      bilinearQuadsWasm<QuadsOut::Add, false>(s, u, v, du, dv, n, color, dst);
    } else {
      bilinearQuadsWasm<QuadsOut::Add, true>(s, u, v, du, dv, n, color, dst);
    }
  } else if (color == 0xffffffffu) {
    bilinearQuadsWasm<QuadsOut::Over, false>(s, u, v, du, dv, n, color, dst);
  } else {
    bilinearQuadsWasm<QuadsOut::Over, true>(s, u, v, du, dv, n, color, dst);
  }
}

void modulateWasm(uint32_t* px, int n, uint32_t color) {
  const v128_t c = lo16(wasm_i32x4_splat(int32_t(color)));
  for (int i = 0; i < n; i += 4) storeu(px + i, modulateVector(loadu(px + i), c));
}

void overWasm(const uint32_t* src, uint32_t* dst, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) overVector(loadu(src + i), dst + i);
  overScalar(src + i, dst + i, n - i);
}

void modulateOverWasm(const uint32_t* src, uint32_t* dst, int n, uint32_t color) {
  const v128_t c = lo16(wasm_i32x4_splat(int32_t(color)));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    v128_t s = loadu(src + i);
    if (allZero(s)) continue;
    v128_t lo = div255(wasm_i16x8_mul(lo16(s), c)), hi = div255(wasm_i16x8_mul(hi16(s), c));
    overWords(pack8(lo, hi), lo, hi, dst + i);
  }
  modulateOverScalar(src + i, dst + i, n - i, color);
}

void alphaOverWasm(const uint32_t* src, uint32_t* dst, int n) {
  const v128_t ff = wasm_i16x8_splat(255);
  const v128_t alphaMask = wasm_i32x4_splat(int32_t(0xff000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    v128_t s = loadu(src + i);
    // A source alpha of 0 keeps the target and one of 255 replaces it.
    if (allZero(wasm_v128_and(s, alphaMask))) continue;
    if (allOpaque(s)) {
      storeu(dst + i, s);
      continue;
    }
    v128_t d = loadu(dst + i);
    v128_t sLo = lo16(s), sHi = hi16(s);
    v128_t aLo = alphaWords(sLo), aHi = alphaWords(sHi);
    v128_t lo = wasm_i16x8_add(div255(wasm_i16x8_mul(sLo, aLo)),
                               div255(wasm_i16x8_mul(lo16(d), wasm_i16x8_sub(ff, aLo))));
    v128_t hi = wasm_i16x8_add(div255(wasm_i16x8_mul(sHi, aHi)),
                               div255(wasm_i16x8_mul(hi16(d), wasm_i16x8_sub(ff, aHi))));
    storeu(dst + i, pack8(lo, hi));
  }
  alphaOverScalar(src + i, dst + i, n - i);
}

void addWasm(const uint32_t* src, uint32_t* dst, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) storeu(dst + i, wasm_u8x16_add_sat(loadu(src + i), loadu(dst + i)));
  addScalar(src + i, dst + i, n - i);
}

void eraseWasm(const uint32_t* src, uint32_t* dst, int n) {
  const v128_t ff = wasm_i16x8_splat(255);
  const v128_t alphaMask = wasm_i32x4_splat(int32_t(0xff000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    v128_t s = loadu(src + i);
    if (allZero(wasm_v128_and(s, alphaMask))) continue;
    v128_t d = loadu(dst + i);
    v128_t lo = div255(wasm_i16x8_mul(lo16(d), wasm_i16x8_sub(ff, alphaWords(lo16(s)))));
    v128_t hi = div255(wasm_i16x8_mul(hi16(d), wasm_i16x8_sub(ff, alphaWords(hi16(s)))));
    storeu(dst + i, pack8(lo, hi));
  }
  eraseScalar(src + i, dst + i, n - i);
}

// Two pixels' texel pairs, [left, right] of each as bytes, times their weights: w0 and w1 hold
// (128 - fx) four times and then fx four times, so that the halves of each product add to the
// pixel's four filtered channels.
inline v128_t filterTwo(v128_t pairs, v128_t w0, v128_t w1) {
  v128_t m0 = wasm_i16x8_mul(lo16(pairs), w0);
  v128_t m1 = wasm_i16x8_mul(hi16(pairs), w1);
  return wasm_i16x8_add(wasm_i64x2_shuffle(m0, m1, 0, 2), wasm_i64x2_shuffle(m0, m1, 1, 3));
}

inline v128_t loadPairs(const uint32_t* row, int32_t first, int32_t second) {
  return wasm_v128_load64_lane(row + second, wasm_v128_load64_zero(row + first), 1);
}

void filterRowWasm(const uint32_t* row, const int32_t* index, const uint32_t* weight, int n, uint16_t* out) {
  const v128_t zero = wasm_i32x4_splat(0);
  for (int i = 0; i < n; i += 4) {
    v128_t p01 = loadPairs(row, index[i], index[i + 1]), p23 = loadPairs(row, index[i + 2], index[i + 3]);
    // Transparent texels filter to nothing (pictures have wide transparent margins).
    if (allZero(wasm_v128_or(p01, p23))) {
      wasm_v128_store(out + 4 * i, zero);
      wasm_v128_store(out + 4 * i + 8, zero);
      continue;
    }
    // Four (128 - fx, fx) word pairs, spread to each pixel's eight lanes.
    // Interleaves, which the engines turn into single unpack instructions.
    v128_t w = wasm_v128_load(weight + i);
    v128_t w01 = wasm_i16x8_shuffle(w, w, 0, 8, 1, 9, 2, 10, 3, 11);
    v128_t w23 = wasm_i16x8_shuffle(w, w, 4, 12, 5, 13, 6, 14, 7, 15);
    wasm_v128_store(out + 4 * i, filterTwo(p01, wasm_i32x4_shuffle(w01, w01, 0, 4, 1, 5),
                                           wasm_i32x4_shuffle(w01, w01, 2, 6, 3, 7)));
    wasm_v128_store(out + 4 * i + 8, filterTwo(p23, wasm_i32x4_shuffle(w23, w23, 0, 4, 1, 5),
                                               wasm_i32x4_shuffle(w23, w23, 2, 6, 3, 7)));
  }
}

// Two pixels of a combine: top and bottom channels side by side, times (128 - fy, fy) in one
// multiply-add, in 32-bit lanes, where the sum of at most 32640 * 128 fits.
inline v128_t combineTwo(const uint16_t* top, const uint16_t* bottom, v128_t weights) {
  v128_t t = wasm_v128_load(top), b = wasm_v128_load(bottom);
  const v128_t round = wasm_i32x4_splat(8192);
  v128_t lo = wasm_i32x4_dot_i16x8(wasm_i16x8_shuffle(t, b, 0, 8, 1, 9, 2, 10, 3, 11), weights);
  v128_t hi = wasm_i32x4_dot_i16x8(wasm_i16x8_shuffle(t, b, 4, 12, 5, 13, 6, 14, 7, 15), weights);
  return wasm_i16x8_narrow_i32x4(wasm_u32x4_shr(wasm_i32x4_add(lo, round), 14),
                                 wasm_u32x4_shr(wasm_i32x4_add(hi, round), 14));
}

inline v128_t combineWeights(int fy) { return wasm_i32x4_splat(int32_t(uint32_t(128 - fy) | uint32_t(fy) << 16)); }

void combineRowsWasm(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t* out) {
  const v128_t weights = combineWeights(fy);
  for (int i = 0; i < n; i += 4)
    storeu(out + i, pack8(combineTwo(top + 4 * i, bottom + 4 * i, weights),
                          combineTwo(top + 4 * i + 8, bottom + 4 * i + 8, weights)));
}

// Four combined pixels, tinted and put over four target pixels, kept in 16-bit lanes from the
// combine to the blend.
template <bool Modulate>
inline void combineOverFour(const uint16_t* top, const uint16_t* bottom, v128_t weights, v128_t c, uint32_t* dst,
                            int n) {
  v128_t lo = combineTwo(top, bottom, weights), hi = combineTwo(top + 8, bottom + 8, weights);
  if constexpr (Modulate) {
    lo = div255(wasm_i16x8_mul(lo, c));
    hi = div255(wasm_i16x8_mul(hi, c));
  }
  v128_t s = pack8(lo, hi);
  if (n < 4) {
    alignas(16) uint32_t rest[4];
    storeu(rest, s);
    overScalar(rest, dst, n);
    return;
  }
  if (!allZero(s)) overWords(s, lo, hi, dst);
}

template <bool Modulate>
void combineRowsOverWith(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t color,
                         uint32_t* dst) {
  const v128_t weights = combineWeights(fy);
  const v128_t c = lo16(wasm_i32x4_splat(int32_t(color)));
  // The tables are padded past n, so the last group is combined whole and blended in part.
  for (int i = 0; i < n; i += 4) combineOverFour<Modulate>(top + 4 * i, bottom + 4 * i, weights, c, dst + i, n - i);
}

void combineRowsOverWasm(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t color,
                         uint32_t* dst) {
  if (color == 0xffffffffu) {
    combineRowsOverWith<false>(top, bottom, fy, n, color, dst);
  } else {
    combineRowsOverWith<true>(top, bottom, fy, n, color, dst);
  }
}

void fillWasm(uint32_t* dst, int n, uint32_t pixel) {
  const v128_t v = wasm_i32x4_splat(int32_t(pixel));
  int i = 0;
  for (; i + 4 <= n; i += 4) storeu(dst + i, v);
  fillScalar(dst + i, n - i, pixel);
}

}  // namespace

const Kernels* wasmKernels() {
  static constexpr Kernels kernels{
      bilinearWasm,    modulateWasm,        overWasm, alphaOverWasm,    addWasm, eraseWasm, filterRowWasm,
      combineRowsWasm, combineRowsOverWasm, nullptr, fillWasm, bilinearBlendWasm,
      modulateOverWasm};
  return &kernels;
}

}  // namespace gd::raster

#else

namespace gd::raster {
const Kernels* wasmKernels() { return nullptr; }
}  // namespace gd::raster

#endif
