#include <algorithm>
#include <cmath>
#include <cstddef>

#include "render/Raster.h"

namespace gd::raster {

namespace {

inline uint32_t channel(uint32_t p, int shift) { return (p >> shift) & 255u; }

uint32_t factorValue(BlendFactor f, int shift, uint32_t s, uint32_t d) {
  switch (f) {
    case BlendFactor::Zero:
      return 0;
    case BlendFactor::One:
      return 255;
    case BlendFactor::SrcColor:
      return channel(s, shift);
    case BlendFactor::OneMinusSrcColor:
      return 255 - channel(s, shift);
    case BlendFactor::SrcAlpha:
      return s >> 24;
    case BlendFactor::OneMinusSrcAlpha:
      return 255 - (s >> 24);
    case BlendFactor::DstAlpha:
      return d >> 24;
    case BlendFactor::OneMinusDstAlpha:
      return 255 - (d >> 24);
    case BlendFactor::DstColor:
      return channel(d, shift);
    case BlendFactor::OneMinusDstColor:
      return 255 - channel(d, shift);
  }
  return 0;
}

}  // namespace

void bilinearScalar(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t* out) {
  for (int i = 0; i < n; ++i) {
    // Wrapping 32-bit steps, exactly as the vector kernels step.
    int32_t su = int32_t(uint32_t(u) + uint32_t(i) * uint32_t(du));
    int32_t sv = int32_t(uint32_t(v) + uint32_t(i) * uint32_t(dv));
    su = std::clamp(su, s.minU, s.maxU);
    sv = std::clamp(sv, s.minV, s.maxV);
    int ix = su >> kFixedShift, iy = sv >> kFixedShift;
    uint32_t fx = (uint32_t(su) >> 9) & 127u, fy = (uint32_t(sv) >> 9) & 127u;
    int ix1 = std::min(ix + 1, s.right), iy1 = std::min(iy + 1, s.bottom);
    const uint32_t* r0 = s.texels + std::ptrdiff_t(iy) * s.stride;
    const uint32_t* r1 = s.texels + std::ptrdiff_t(iy1) * s.stride;
    uint32_t p00 = r0[ix], p10 = r0[ix1], p01 = r1[ix], p11 = r1[ix1];
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      uint32_t top = channel(p00, shift) * (128 - fx) + channel(p10, shift) * fx;
      uint32_t bot = channel(p01, shift) * (128 - fx) + channel(p11, shift) * fx;
      result |= ((top * (128 - fy) + bot * fy + 8192) >> 14) << shift;
    }
    out[i] = result;
  }
}

void modulateScalar(uint32_t* px, int n, uint32_t color) {
  for (int i = 0; i < n; ++i) {
    uint32_t p = px[i], r = 0;
    for (int shift = 0; shift < 32; shift += 8)
      r |= mul255(channel(p, shift), channel(color, shift)) << shift;
    px[i] = r;
  }
}

void overScalar(const uint32_t* src, uint32_t* dst, int n) {
  for (int i = 0; i < n; ++i) {
    uint32_t s = src[i];
    if (s == 0) continue;
    uint32_t ia = 255 - (s >> 24);
    if (ia == 0) {
      dst[i] = s;
      continue;
    }
    uint32_t d = dst[i], r = 0;
    for (int shift = 0; shift < 32; shift += 8)
      r |= std::min(255u, channel(s, shift) + mul255(channel(d, shift), ia)) << shift;
    dst[i] = r;
  }
}

void modulateOverScalar(const uint32_t* src, uint32_t* dst, int n, uint32_t color) {
  for (int i = 0; i < n; ++i) {
    uint32_t s = src[i];
    if (s == 0) continue;
    modulateScalar(&s, 1, color);
    overScalar(&s, dst + i, 1);
  }
}

void alphaOverScalar(const uint32_t* src, uint32_t* dst, int n) {
  for (int i = 0; i < n; ++i) {
    uint32_t s = src[i], d = dst[i], sa = s >> 24, r = 0;
    for (int shift = 0; shift < 32; shift += 8)
      r |= std::min(255u, mul255(channel(s, shift), sa) + mul255(channel(d, shift), 255 - sa)) << shift;
    dst[i] = r;
  }
}

void addScalar(const uint32_t* src, uint32_t* dst, int n) {
  for (int i = 0; i < n; ++i) {
    uint32_t s = src[i], d = dst[i], r = 0;
    for (int shift = 0; shift < 32; shift += 8)
      r |= std::min(255u, channel(s, shift) + channel(d, shift)) << shift;
    dst[i] = r;
  }
}

void eraseScalar(const uint32_t* src, uint32_t* dst, int n) {
  for (int i = 0; i < n; ++i) {
    uint32_t s = src[i], d = dst[i], ia = 255 - (s >> 24), r = 0;
    for (int shift = 0; shift < 32; shift += 8) r |= mul255(channel(d, shift), ia) << shift;
    dst[i] = r;
  }
}

void filterRowScalar(const uint32_t* row, const int32_t* index, const uint32_t* weight, int n,
                     uint16_t* out) {
  for (int i = 0; i < n; ++i) {
    uint32_t a = row[index[i]], b = row[index[i] + 1], wa = weight[i] & 0xffffu, wb = weight[i] >> 16;
    for (int c = 0; c < 4; ++c) out[4 * i + c] = uint16_t(channel(a, 8 * c) * wa + channel(b, 8 * c) * wb);
  }
}

void combineRowsScalar(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t* out) {
  uint32_t wt = uint32_t(128 - fy), wb = uint32_t(fy);
  for (int i = 0; i < n; ++i) {
    uint32_t r = 0;
    for (int c = 0; c < 4; ++c) r |= ((top[4 * i + c] * wt + bottom[4 * i + c] * wb + 8192) >> 14) << (8 * c);
    out[i] = r;
  }
}

void combineRowsOverScalar(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t color,
                           uint32_t* dst) {
  alignas(16) uint32_t scratch[kChunk];
  for (int x = 0; x < n; x += kChunk) {
    int m = std::min(kChunk, n - x);
    combineRowsScalar(top + 4 * x, bottom + 4 * x, fy, m, scratch);
    if (color != 0xffffffffu) modulateScalar(scratch, m, color);
    overScalar(scratch, dst + x, m);
  }
}

void fillScalar(uint32_t* dst, int n, uint32_t pixel) { std::fill(dst, dst + n, pixel); }

void bilinearBlendComposed(const Kernels& k, const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv,
                           int n, uint32_t color, BlendMode mode, uint32_t* dst) {
  alignas(32) uint32_t scratch[kChunk + 8];
  for (int x = 0; x < n; x += kChunk) {
    int m = std::min(kChunk, n - x);
    k.bilinear(s, int32_t(uint32_t(u) + uint32_t(x) * uint32_t(du)),
               int32_t(uint32_t(v) + uint32_t(x) * uint32_t(dv)), du, dv, m, scratch);
    if (color != 0xffffffffu) k.modulate(scratch, m, color);
    (mode == BlendMode::Add ? k.add : k.over)(scratch, dst + x, m);
  }
}

void unclampedPixels(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n, int* first,
                     int* last) {
  struct Axis {
    int64_t t, step, lo, hi;
    bool within(int64_t i) const { return t + i * step >= lo && t + i * step <= hi; }
  };
  const Axis axes[2] = {
      {u, du, std::max(s.minU, 0), std::min<int64_t>(s.maxU, int64_t(s.right) * (1 << kFixedShift) - 1)},
      {v, dv, std::max(s.minV, 0), std::min<int64_t>(s.maxV, int64_t(s.bottom) * (1 << kFixedShift) - 1)}};
  // The steps within both ranges are one run, so ends that are within make every step between
  // them within. Mostly both ends are; else the run is estimated in floating point, then made
  // exact at both ends.
  auto within = [&axes](int k) { return axes[0].within(k) && axes[1].within(k); };
  if (n > 0 && within(0) && within(n - 1)) {
    *first = 0;
    *last = n;
    return;
  }
  double a = 0, b = n;
  for (const Axis& x : axes) {
    if (x.step == 0) {
      if (x.t < x.lo || x.t > x.hi) b = 0;
      continue;
    }
    double p = double(x.lo - x.t) / double(x.step), q = double(x.hi - x.t) / double(x.step);
    a = std::max(a, std::ceil(std::min(p, q)));
    b = std::min(b, std::floor(std::max(p, q)) + 1);
  }
  int i = int(std::min(a, double(n))), j = int(std::clamp(b, double(i), double(n)));
  while (i < j && !within(i)) ++i;
  while (j > i && !within(j - 1)) --j;
  *first = i;
  *last = j;
}

void bilinearBlendScalar(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                         uint32_t color, BlendMode mode, uint32_t* dst) {
  bilinearBlendComposed(scalarKernels(), s, u, v, du, dv, n, color, mode, dst);
}

void blendGeneral(const uint32_t* src, uint32_t* dst, int n, BlendFactor srcFactor, BlendFactor dstFactor) {
  for (int i = 0; i < n; ++i) {
    uint32_t s = src[i], d = dst[i], r = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      uint32_t v = mul255(channel(s, shift), factorValue(srcFactor, shift, s, d)) +
                   mul255(channel(d, shift), factorValue(dstFactor, shift, s, d));
      r |= std::min(255u, v) << shift;
    }
    dst[i] = r;
  }
}

const Kernels& scalarKernels() {
  static constexpr Kernels kernels{bilinearScalar,  modulateScalar,     overScalar,
                                   alphaOverScalar, addScalar,          eraseScalar,
                                   filterRowScalar, combineRowsScalar,  combineRowsOverScalar, nullptr,
                                   fillScalar,      bilinearBlendScalar, modulateOverScalar};
  return kernels;
}

}  // namespace gd::raster
