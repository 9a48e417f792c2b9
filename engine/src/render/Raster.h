// Span kernels of the software renderer: fetching filtered texels, modulating them and blending
// them onto a row of the target. Every kernel set (scalar, SSE2, AVX2, AVX-512, NEON) computes the same
// bytes; the renderer picks the widest one the CPU runs and tests compare them.
#pragma once

#include <cstdint>

#include "gd/render/BlendFunc.h"

namespace gd::raster {

// Pixels handled per pass through the fetch, modulate and blend stages.
inline constexpr int kChunk = 256;

// Texel coordinates are 16.16 fixed point; bilinear weights keep 7 bits of the fraction.
inline constexpr int kFixedShift = 16;

enum class BlendMode : uint8_t { Over, AlphaOver, Add, Erase, General };

// A region of a texture, sampled with clamping to its inclusive texel bounds so that atlas
// neighbours never bleed in.
struct Sampler {
  const uint32_t* texels = nullptr;
  int stride = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  int32_t minU = 0, maxU = 0, minV = 0, maxV = 0;
};

// Exact x * y / 255, rounded to nearest.
inline uint32_t mul255(uint32_t x, uint32_t y) {
  uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

struct Kernels {
  // out[i] = bilinear sample at (u + i*du, v + i*dv), texel centres at whole coordinates. out
  // has room for n rounded up to a multiple of 8; the entries past n are scratch.
  void (*bilinear)(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t* out);
  // Multiplies every channel by the matching channel of `color` (0xAARRGGBB) / 255; px has room
  // for n rounded up to a multiple of 8.
  void (*modulate)(uint32_t* px, int n, uint32_t color);
  void (*over)(const uint32_t* src, uint32_t* dst, int n);       // ONE, ONE_MINUS_SRC_ALPHA
  void (*alphaOver)(const uint32_t* src, uint32_t* dst, int n);  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
  void (*add)(const uint32_t* src, uint32_t* dst, int n);        // ONE, ONE (saturating)
  void (*erase)(const uint32_t* src, uint32_t* dst, int n);      // ZERO, ONE_MINUS_SRC_ALPHA
  // Separable filtering of axis-aligned quads, first along a texel row: channel c of entry i is
  // out[4 * i + c] = row[index[i]].c * (weight[i] & 0xffff) + row[index[i] + 1].c * (weight[i] >> 16),
  // the weights being (128 - fx, fx). Entries up to n rounded up to a multiple of 8 are read and
  // written, so the tables are padded with valid entries.
  void (*filterRow)(const uint32_t* row, const int32_t* index, const uint32_t* weight, int n, uint16_t* out);
  // Then between two filtered rows: channel c of out[i] is
  // (top[4 * i + c] * (128 - fy) + bottom[4 * i + c] * fy + 8192) >> 14, the same sum the bilinear
  // kernel forms; n is rounded up to a multiple of 8 as above.
  void (*combineRows)(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t* out);
  // combineRows, modulate by `color` (0xffffffff changes nothing) and over in one pass straight
  // onto a target row, without a scratch row: the same bytes, and exactly n pixels written.
  void (*combineRowsOver)(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t color,
                          uint32_t* dst);
  // combineRowsOver onto a row that holds `under` throughout and is not read: the bytes of
  // filling the row with `under` first, written once. Null where a kernel set lacks it.
  void (*combineRowsOverPixel)(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t color,
                               uint32_t under, uint32_t* dst);
  // dst[i] = pixel for i < n exactly.
  void (*fill)(uint32_t* dst, int n, uint32_t pixel);
  // bilinear, modulate by `color` (0xffffffff changes nothing) and over or add (`mode`, one of
  // the two) in one pass straight onto a target row, without a scratch row: the same bytes, and
  // exactly n pixels written.
  void (*bilinearBlend)(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t color,
                        BlendMode mode, uint32_t* dst);
  // modulate by `color` and over in one pass, src left as it is: the bytes of tinting a copy of
  // src and putting it over dst, each pixel loaded and stored once. Null where a kernel set lacks it.
  void (*modulateOver)(const uint32_t* src, uint32_t* dst, int n, uint32_t color);
};

const Kernels& scalarKernels();
// Null when the CPU or the compiler lacks the instructions.
const Kernels* sse2Kernels();
const Kernels* avx2Kernels();
const Kernels* avx512Kernels();
const Kernels* neonKernels();
// WebAssembly SIMD's own 128-bit kernels: what the SSE2 level draws with in the web build.
const Kernels* wasmKernels();

// Any pair of factors: dst = min(255, src * f + dst * g) per channel, factors in 0..255.
void blendGeneral(const uint32_t* src, uint32_t* dst, int n, BlendFactor srcFactor, BlendFactor dstFactor);

// The scalar kernels, also used by the vector kernels for the pixels left after full vectors.
void bilinearScalar(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t* out);
void modulateScalar(uint32_t* px, int n, uint32_t color);
void overScalar(const uint32_t* src, uint32_t* dst, int n);
void alphaOverScalar(const uint32_t* src, uint32_t* dst, int n);
void addScalar(const uint32_t* src, uint32_t* dst, int n);
void eraseScalar(const uint32_t* src, uint32_t* dst, int n);
void filterRowScalar(const uint32_t* row, const int32_t* index, const uint32_t* weight, int n, uint16_t* out);
void combineRowsScalar(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t* out);
void combineRowsOverScalar(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint32_t color,
                           uint32_t* dst);
void fillScalar(uint32_t* dst, int n, uint32_t pixel);
void modulateOverScalar(const uint32_t* src, uint32_t* dst, int n, uint32_t color);
void bilinearBlendScalar(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                         uint32_t color, BlendMode mode, uint32_t* dst);

// The pixels [*first, *last) of a span of n whose coordinates stay within the region's texel
// pairs without clamping (the left or top texel of a pair is never the last one) and without
// wrapping; empty when there are none.
void unclampedPixels(const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv, int n, int* first, int* last);

// bilinearBlend by way of a scratch chunk and the kernels of `k`, for the cases a kernel set does
// not fuse.
void bilinearBlendComposed(const Kernels& k, const Sampler& s, int32_t u, int32_t v, int32_t du, int32_t dv,
                           int n, uint32_t color, BlendMode mode, uint32_t* dst);

}  // namespace gd::raster
