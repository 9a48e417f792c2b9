#include <algorithm>
#include <cstddef>

#include "render/Raster.h"

#if defined(__aarch64__)
#include <arm_neon.h>

namespace gd::raster {

namespace {

// Exact x * y / 255 on 16-bit lanes holding products of two bytes, narrowed to bytes.
// With u = t + 128: (u + (u >> 8)) >> 8 is (t + ((t + 128) >> 8) + 128) >> 8, a rounding shift
// and a rounding add-and-narrow.
inline uint8x8_t div255(uint16x8_t t) { return vraddhn_u16(t, vrshrq_n_u16(t, 8)); }

inline uint8x16_t mul255(uint8x16_t a, uint8x16_t b) {
  return vcombine_u8(div255(vmull_u8(vget_low_u8(a), vget_low_u8(b))),
                     div255(vmull_u8(vget_high_u8(a), vget_high_u8(b))));
}

// Each pixel's alpha in all four of its bytes.
inline uint8x16_t alphas(uint8x16_t p) {
  return vreinterpretq_u8_u32(vmulq_n_u32(vshrq_n_u32(vreinterpretq_u32_u8(p), 24), 0x01010101u));
}

inline uint8x16_t load(const uint32_t* p) { return vreinterpretq_u8_u32(vld1q_u32(p)); }
inline void store(uint32_t* p, uint8x16_t v) { vst1q_u32(p, vreinterpretq_u32_u8(v)); }

// Eight bytes: four times a, then four times b.
inline uint8x8_t pairWeights(uint32_t weight) {
  uint64_t a = (weight & 0xffffu) * 0x01010101u, b = (weight >> 16) * 0x01010101u;
  return vcreate_u8(a | (b << 32));
}

// One pixel from the texel pairs of its two rows, each (left, right): the vertical sums first,
// then the horizontal pair; the bilinear sum is the same exact integer in either order. Lane J
// of fyBytes holds pixel J's fy and lane J + 4 its 128 - fy; lane J of fx and of fxLeft hold its
// fx and 128 - fx.
template <int J>
inline uint16x4_t filterQuad(uint8x8_t top, uint8x8_t bottom, uint8x8_t fyBytes, uint16x4_t fx,
                             uint16x4_t fxLeft) {
  uint16x8_t v = vmlal_u8(vmull_u8(top, vdup_lane_u8(fyBytes, J + 4)), bottom, vdup_lane_u8(fyBytes, J));
  uint32x4_t r = vmlal_lane_u16(vmull_lane_u16(vget_low_u16(v), fxLeft, J), vget_high_u16(v), fx, J);
  return vrshrn_n_u32(r, 14);
}

void modulateNeon(uint32_t* px, int n, uint32_t color) {
  const uint8x16_t c = vreinterpretq_u8_u32(vdupq_n_u32(color));
  for (int i = 0; i < n; i += 4) store(px + i, mul255(load(px + i), c));
}

// Over of four source pixels onto four target pixels.
inline void overVector(uint8x16_t s, uint32_t* dst) {
  uint32x4_t s32 = vreinterpretq_u32_u8(s);
  if (vmaxvq_u32(s32) == 0) return;
  if (vminvq_u32(vshrq_n_u32(s32, 24)) == 255) {
    store(dst, s);
    return;
  }
  store(dst, vqaddq_u8(s, mul255(load(dst), vmvnq_u8(alphas(s)))));
}

// Where the bilinear kernel puts its pixels: a scratch row of whole vectors, or blended straight
// onto the target row (over or add, exactly n pixels).
enum class QuadsOut { Scratch, Over, Add };

// Clamped: every coordinate clamped to the region as the scalar kernel clamps it. Otherwise the
// pixels' coordinates need no clamping (unclampedPixels) and n is a multiple of 4.
template <QuadsOut Out, bool Modulate, bool Clamped>
void quadsNeon(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t color,
               uint32_t* out) {
  const uint8x16_t c = vreinterpretq_u8_u32(vdupq_n_u32(color));
  // Wrapping 32-bit steps, exactly as the scalar kernel steps.
  const uint32_t lanes[4] = {0, 1, 2, 3};
  const uint32x4_t lane = vld1q_u32(lanes);
  int32x4_t vu = vreinterpretq_s32_u32(vmlaq_n_u32(vdupq_n_u32(uint32_t(u)), lane, uint32_t(du)));
  int32x4_t vv = vreinterpretq_s32_u32(vmlaq_n_u32(vdupq_n_u32(uint32_t(v)), lane, uint32_t(dv)));
  const uint32x4_t stepU = vdupq_n_u32(uint32_t(du) * 4u), stepV = vdupq_n_u32(uint32_t(dv) * 4u);
  const int32x4_t minU = vdupq_n_s32(s.minU), maxU = vdupq_n_s32(s.maxU);
  const int32x4_t minV = vdupq_n_s32(s.minV), maxV = vdupq_n_s32(s.maxV);
  const int32x4_t lastPairX = vdupq_n_s32(s.right - 1), lastPairY = vdupq_n_s32(s.bottom - 1);
  const int32x4_t weightBase = vdupq_n_s32(128);
  // Locals, as the stores to the target row might otherwise alias the sampler.
  const uint32_t* const t0 = s.texels;
  const uint32_t* const t1 = s.texels + s.stride;
  const int32_t stride = s.stride;
  const int32x4_t fraction = vdupq_n_s32(127);
  // Unclamped, the texel offsets are worked out in general registers, where nothing else waits,
  // so that the loads can start early.
  uint32_t su0 = uint32_t(u), sv0 = uint32_t(v);
  const uint32_t udu = uint32_t(du), udv = uint32_t(dv), ustride = uint32_t(stride);
  auto offset = [ustride](uint32_t tu, uint32_t tv) { return (tv >> 16) * ustride + (tu >> 16); };
  for (int i = 0; i < n; i += 4) {
    int32x4_t fx, fy;
    uint32_t o0, o1, o2, o3;
    if constexpr (Clamped) {
      int32x4_t su = vminq_s32(vmaxq_s32(vu, minU), maxU), sv = vminq_s32(vmaxq_s32(vv, minV), maxV);
      int32x4_t ix = vminq_s32(vshrq_n_s32(su, kFixedShift), lastPairX);
      int32x4_t iy = vminq_s32(vshrq_n_s32(sv, kFixedShift), lastPairY);
      fx = vshrq_n_s32(vsubq_s32(su, vshlq_n_s32(ix, kFixedShift)), 9);
      fy = vshrq_n_s32(vsubq_s32(sv, vshlq_n_s32(iy, kFixedShift)), 9);
      uint32x4_t off = vreinterpretq_u32_s32(vmlaq_n_s32(ix, iy, stride));
      o0 = vgetq_lane_u32(off, 0), o1 = vgetq_lane_u32(off, 1);
      o2 = vgetq_lane_u32(off, 2), o3 = vgetq_lane_u32(off, 3);
    } else {
      fx = vandq_s32(vshrq_n_s32(vu, 9), fraction);
      fy = vandq_s32(vshrq_n_s32(vv, 9), fraction);
      o0 = offset(su0, sv0), o1 = offset(su0 + udu, sv0 + udv);
      o2 = offset(su0 + 2 * udu, sv0 + 2 * udv), o3 = offset(su0 + 3 * udu, sv0 + 3 * udv);
      su0 += 4 * udu;
      sv0 += 4 * udv;
    }
    vu = vreinterpretq_s32_u32(vaddq_u32(vreinterpretq_u32_s32(vu), stepU));
    vv = vreinterpretq_s32_u32(vaddq_u32(vreinterpretq_u32_s32(vv), stepV));
    // Every lane's texels are loaded, those past n too: their coordinates are clamped like the
    // others, and what they filter to lands in scratch entries or is not blended. The texels
    // first, so that one test finds a transparent group.
    uint8x16_t q0 = vreinterpretq_u8_u32(vcombine_u32(vld1_u32(t0 + o0), vld1_u32(t0 + o1)));
    uint8x16_t q1 = vreinterpretq_u8_u32(vcombine_u32(vld1_u32(t0 + o2), vld1_u32(t0 + o3)));
    uint8x16_t q2 = vreinterpretq_u8_u32(vcombine_u32(vld1_u32(t1 + o0), vld1_u32(t1 + o1)));
    uint8x16_t q3 = vreinterpretq_u8_u32(vcombine_u32(vld1_u32(t1 + o2), vld1_u32(t1 + o3)));
    if (vmaxvq_u32(vreinterpretq_u32_u8(vorrq_u8(vorrq_u8(q0, q1), vorrq_u8(q2, q3)))) == 0) {
      // Transparent texels filter to nothing, which leaves the target as it is.
      if constexpr (Out == QuadsOut::Scratch) store(out + i, vdupq_n_u8(0));
      continue;
    }
    // The weights are at most 128, so narrowing keeps them.
    uint16x4_t fx16 = vmovn_u32(vreinterpretq_u32_s32(fx));
    uint16x4_t fxLeft16 = vmovn_u32(vreinterpretq_u32_s32(vsubq_s32(weightBase, fx)));
    uint8x8_t fyBytes = vmovn_u16(vcombine_u16(vmovn_u32(vreinterpretq_u32_s32(fy)),
                                               vmovn_u32(vreinterpretq_u32_s32(vsubq_s32(weightBase, fy)))));
    uint16x4_t p0 = filterQuad<0>(vget_low_u8(q0), vget_low_u8(q2), fyBytes, fx16, fxLeft16);
    uint16x4_t p1 = filterQuad<1>(vget_high_u8(q0), vget_high_u8(q2), fyBytes, fx16, fxLeft16);
    uint16x4_t p2 = filterQuad<2>(vget_low_u8(q1), vget_low_u8(q3), fyBytes, fx16, fxLeft16);
    uint16x4_t p3 = filterQuad<3>(vget_high_u8(q1), vget_high_u8(q3), fyBytes, fx16, fxLeft16);
    uint8x16_t r = vcombine_u8(vmovn_u16(vcombine_u16(p0, p1)), vmovn_u16(vcombine_u16(p2, p3)));
    if constexpr (Out == QuadsOut::Scratch) {
      store(out + i, r);
      continue;
    }
    if constexpr (Modulate) r = mul255(r, c);
    if (!Clamped || i + 4 <= n) {
      if constexpr (Out == QuadsOut::Over) {
        overVector(r, out + i);
      } else {
        store(out + i, vqaddq_u8(r, load(out + i)));
      }
    } else {
      uint32_t rest[4];
      store(rest, r);
      (Out == QuadsOut::Over ? overScalar : addScalar)(rest, out + i, n - i);
    }
  }
}

// The pixels that need clamping take the clamped loop, those that do not the other, in whole
// vectors from the span's start.
template <QuadsOut Out, bool Modulate>
void bilinearQuadsNeon(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t color,
                       uint32_t* out) {
  int first = 0, last = 0;
  unclampedPixels(s, u, v, du, dv, n, &first, &last);
  first = (first + 3) & ~3;
  last = first + std::max(0, (last - first) & ~3);
  if (last <= first) {
    quadsNeon<Out, Modulate, true>(s, u, v, du, dv, n, color, out);
    return;
  }
  auto at = [](int32_t t, int i, int32_t step) { return int32_t(uint32_t(t) + uint32_t(i) * uint32_t(step)); };
  if (first > 0) quadsNeon<Out, Modulate, true>(s, u, v, du, dv, first, color, out);
  quadsNeon<Out, Modulate, false>(s, at(u, first, du), at(v, first, dv), du, dv, last - first, color, out + first);
  if (last < n) quadsNeon<Out, Modulate, true>(s, at(u, last, du), at(v, last, dv), du, dv, n - last, color, out + last);
}

// Regions one texel wide or high take the scalar kernel: there are no texel pairs to load.
void bilinearNeon(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t* out) {
  if (!(s.right > s.left && s.bottom > s.top)) {
    bilinearScalar(s, u, v, du, dv, n, out);
    return;
  }
  bilinearQuadsNeon<QuadsOut::Scratch, false>(s, u, v, du, dv, n, 0xffffffffu, out);
}

void bilinearBlendNeon(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t color,
                       BlendMode mode, uint32_t* dst) {
  if (!(s.right > s.left && s.bottom > s.top)) {
    bilinearBlendScalar(s, u, v, du, dv, n, color, mode, dst);
  } else if (mode == BlendMode::Add) {
    if (color == 0xffffffffu) {
      bilinearQuadsNeon<QuadsOut::Add, false>(s, u, v, du, dv, n, color, dst);
    } else {
      bilinearQuadsNeon<QuadsOut::Add, true>(s, u, v, du, dv, n, color, dst);
    }
  } else if (color == 0xffffffffu) {
    bilinearQuadsNeon<QuadsOut::Over, false>(s, u, v, du, dv, n, color, dst);
  } else {
    bilinearQuadsNeon<QuadsOut::Over, true>(s, u, v, du, dv, n, color, dst);
  }
}

void overNeon(const uint32_t* src, uint32_t* dst, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) overVector(load(src + i), dst + i);
  overScalar(src + i, dst + i, n - i);
}

void modulateOverNeon(const uint32_t* src, uint32_t* dst, int n, uint32_t color) {
  const uint8x16_t c = vreinterpretq_u8_u32(vdupq_n_u32(color));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    uint8x16_t s = load(src + i);
    if (vmaxvq_u32(vreinterpretq_u32_u8(s)) == 0) continue;
    overVector(mul255(s, c), dst + i);
  }
  modulateOverScalar(src + i, dst + i, n - i, color);
}

void alphaOverNeon(const uint32_t* src, uint32_t* dst, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    uint8x16_t s = load(src + i);
    // A source alpha of 0 keeps the target and one of 255 replaces it.
    uint32x4_t sa = vshrq_n_u32(vreinterpretq_u32_u8(s), 24);
    if (vmaxvq_u32(sa) == 0) continue;
    if (vminvq_u32(sa) == 255) {
      store(dst + i, s);
      continue;
    }
    uint8x16_t a = alphas(s);
    store(dst + i, vqaddq_u8(mul255(s, a), mul255(load(dst + i), vmvnq_u8(a))));
  }
  alphaOverScalar(src + i, dst + i, n - i);
}

void addNeon(const uint32_t* src, uint32_t* dst, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    uint8x16_t s = load(src + i);
    if (vmaxvq_u32(vreinterpretq_u32_u8(s)) == 0) continue;
    store(dst + i, vqaddq_u8(s, load(dst + i)));
  }
  addScalar(src + i, dst + i, n - i);
}

void eraseNeon(const uint32_t* src, uint32_t* dst, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    uint8x16_t s = load(src + i);
    if (vmaxvq_u32(vshrq_n_u32(vreinterpretq_u32_u8(s), 24)) == 0) continue;
    store(dst + i, mul255(load(dst + i), vmvnq_u8(alphas(s))));
  }
  eraseScalar(src + i, dst + i, n - i);
}

// One pixel's texel pair times its (128 - fx, fx) weights, the two halves added.
inline uint16x4_t filterPairNeon(uint8x8_t pair, uint32_t weight) {
  uint16x8_t m = vmull_u8(pair, pairWeights(weight));
  return vadd_u16(vget_low_u16(m), vget_high_u16(m));
}

void filterRowNeon(const uint32_t* row, const int32_t* index, const uint32_t* weight, int n, uint16_t* out) {
  for (int i = 0; i < n; i += 4) {
    uint8x8_t p0 = vreinterpret_u8_u32(vld1_u32(row + index[i]));
    uint8x8_t p1 = vreinterpret_u8_u32(vld1_u32(row + index[i + 1]));
    uint8x8_t p2 = vreinterpret_u8_u32(vld1_u32(row + index[i + 2]));
    uint8x8_t p3 = vreinterpret_u8_u32(vld1_u32(row + index[i + 3]));
    // Transparent texels filter to nothing (pictures have wide transparent margins).
    uint8x8_t any = vorr_u8(vorr_u8(p0, p1), vorr_u8(p2, p3));
    if (vget_lane_u64(vreinterpret_u64_u8(any), 0) == 0) {
      vst1q_u16(out + 4 * i, vdupq_n_u16(0));
      vst1q_u16(out + 4 * i + 8, vdupq_n_u16(0));
      continue;
    }
    vst1q_u16(out + 4 * i, vcombine_u16(filterPairNeon(p0, weight[i]), filterPairNeon(p1, weight[i + 1])));
    vst1q_u16(out + 4 * i + 8,
              vcombine_u16(filterPairNeon(p2, weight[i + 2]), filterPairNeon(p3, weight[i + 3])));
  }
}

// Eight channels (two pixels) of a combine, narrowed to bytes. In 16 bits: (x + 8192) >> 14
// equals ((x >> 7) + 64) >> 7, and with x = 128 * t + fy * (b - t) for t and b below 32768,
// x >> 7 is t + floor(fy * (b - t) / 128), the high half of the doubled product of b - t and
// 256 * fy.
inline uint8x8_t combineHalf(const uint16_t* top, const uint16_t* bottom, int16x8_t w) {
  uint16x8_t t = vld1q_u16(top), b = vld1q_u16(bottom);
  int16x8_t d = vqdmulhq_s16(vreinterpretq_s16_u16(vsubq_u16(b, t)), w);
  return vrshrn_n_u16(vaddq_u16(t, vreinterpretq_u16_s16(d)), 7);
}

void combineRowsNeon(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t* out) {
  // The bottom row at full weight is the top one at none; 256 * 128 would not fit 16 bits.
  if (fy == 128) {
    top = bottom;
    fy = 0;
  }
  const int16x8_t w = vdupq_n_s16(int16_t(fy << 8));
  for (int i = 0; i < n; i += 4)
    store(out + i, vcombine_u8(combineHalf(top + 4 * i, bottom + 4 * i, w),
                               combineHalf(top + 4 * i + 8, bottom + 4 * i + 8, w)));
}

void combineRowsOverNeon(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t color,
                         uint32_t* dst) {
  if (fy == 128) {
    top = bottom;
    fy = 0;
  }
  const int16x8_t w = vdupq_n_s16(int16_t(fy << 8));
  const uint8x16_t c = vreinterpretq_u8_u32(vdupq_n_u32(color));
  const bool modulate = color != 0xffffffffu;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    uint8x16_t s = vcombine_u8(combineHalf(top + 4 * i, bottom + 4 * i, w),
                               combineHalf(top + 4 * i + 8, bottom + 4 * i + 8, w));
    if (modulate) s = mul255(s, c);
    overVector(s, dst + i);
  }
  if (i < n) {
    uint32_t rest[4];
    combineRowsNeon(top + 4 * i, bottom + 4 * i, fy, n - i, rest);
    if (modulate) modulateNeon(rest, n - i, color);
    overScalar(rest, dst + i, n - i);
  }
}

// The same onto a row that holds `under` throughout: over a pixel known beforehand, the target
// is only written.
void combineRowsOverPixelNeon(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t color,
                              uint32_t under, uint32_t* dst) {
  if (fy == 128) {
    top = bottom;
    fy = 0;
  }
  const int16x8_t w = vdupq_n_s16(int16_t(fy << 8));
  const uint8x16_t c = vreinterpretq_u8_u32(vdupq_n_u32(color)), d = vreinterpretq_u8_u32(vdupq_n_u32(under));
  const bool modulate = color != 0xffffffffu;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    uint8x16_t s = vcombine_u8(combineHalf(top + 4 * i, bottom + 4 * i, w),
                               combineHalf(top + 4 * i + 8, bottom + 4 * i + 8, w));
    if (modulate) s = mul255(s, c);
    // Opaque pixels replace the clear; the rest, transparent ones too, blend over it.
    if (vminvq_u32(vshrq_n_u32(vreinterpretq_u32_u8(s), 24)) == 255) {
      store(dst + i, s);
      continue;
    }
    store(dst + i, vqaddq_u8(s, mul255(d, vmvnq_u8(alphas(s)))));
  }
  if (i < n) {
    uint32_t rest[4];
    combineRowsNeon(top + 4 * i, bottom + 4 * i, fy, n - i, rest);
    if (modulate) modulateNeon(rest, n - i, color);
    fillScalar(dst + i, n - i, under);
    overScalar(rest, dst + i, n - i);
  }
}

void fillNeon(uint32_t* dst, int n, uint32_t pixel) {
  const uint32x4_t v = vdupq_n_u32(pixel);
  int i = 0;
  for (; i + 4 <= n; i += 4) vst1q_u32(dst + i, v);
  fillScalar(dst + i, n - i, pixel);
}

}  // namespace

const Kernels* neonKernels() {
  // Advanced SIMD is part of every ARMv8-A core.
  static constexpr Kernels kernels{
      bilinearNeon, modulateNeon,     overNeon,        alphaOverNeon,       addNeon,
      eraseNeon,    filterRowNeon,    combineRowsNeon, combineRowsOverNeon, combineRowsOverPixelNeon,
      fillNeon,     bilinearBlendNeon, modulateOverNeon};
  return &kernels;
}

}  // namespace gd::raster

#else

namespace gd::raster {
const Kernels* neonKernels() { return nullptr; }
}  // namespace gd::raster

#endif
