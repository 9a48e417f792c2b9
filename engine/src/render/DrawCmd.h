// The shapes the renderer's stages hand one another: a quad prepared for drawing, the boxes and
// surfaces it is drawn into, and the frame buffer's quads as the next frame compares them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gd/render/Renderer.h"
#include "render/Raster.h"

namespace gd::render {

using raster::BlendMode;

struct ClipBox {
  int x0, y0, x1, y1;
};

// A non-horizontal edge of a quad, stored from its upper to its lower end (in storage rows) so
// that two quads sharing an edge compute bit-identical crossings.
struct Edge {
  double xa, ya, yb, slope;
};

// The states of an image's 8 x 8 texel blocks, worked out as quads need them.
constexpr int kBlockShift = 3;
enum BlockState : uint8_t { BlockUnknown, BlockZero, BlockOpaque, BlockMixed };
struct BlockStates {
  int cols = 0, rows = 0;
  std::vector<uint8_t> states;
};

// A target's pixels, taken once on the drawing thread so that the bands write them directly.
struct Surface {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int top = 0;  // the row pixels holds first (a cache of some rows of a target)
  uint32_t* row(int y) const { return pixels + std::ptrdiff_t(y - top) * width; }
  ClipBox whole() const { return {0, 0, width, height}; }
};

inline Surface surfaceOf(Image& image) { return {image.data(), image.width(), image.height()}; }

// A row's span of a quad, [xs, xe) (empty when the row misses it), and the texel coordinates
// at its start.
struct RowSpan {
  int xs = 0, xe = 0;
  int32_t u = 0, v = 0;
};

// A quad prepared for drawing: everything a band of rows needs, independent of the band.
struct DrawCmd {
  Ref<const Image> hold;
  raster::Sampler sampler;
  Edge edges[4];
  int edgeCount = 0;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  // The pixels whose texels are not all zero, within the box above: only those can change
  // the target (under every blend but the general one).
  int reachX0 = 0, reachY0 = 0, reachX1 = 0, reachY1 = 0;
  double ia = 0, ib = 0, ic = 0, id = 0, itx = 0, ity = 0;
  int32_t du = 0, dv = 0;
  uint32_t color = 0xffffffffu;
  bool modulate = false;
  BlendMode mode = BlendMode::Over;
  BlendFactor srcFactor = BlendFactor::One, dstFactor = BlendFactor::OneMinusSrcAlpha;
  bool copy = false;
  int copyDirX = 1, copyOffX = 0, copyDirY = 1, copyOffY = 0;
  // Along a target row the texel row stays put (dv is zero), and the region is at least two
  // texels each way: filtered a texel row at a time, then between rows.
  bool separable = false;
  // Along a target row the texel column stays put instead (a quarter turn): filtered along the
  // column pair each target row crosses, then between its entries.
  bool transposed = false;
  // Exactly axis-aligned or turned a quarter: every row of the quad has the same span.
  bool straight = false;
  // The target's pending clear, filled a row at a time just before this quad draws on the row.
  bool clearFirst = false;
  uint32_t clearPixel = 0;
  // The region drawn, in texel coordinates, exactly as the quad gave it.
  double texU0 = 0, texU1 = 0, texV0 = 0, texV1 = 0;
  // What the blocks of the image's texels hold, when known (a picture that stays the same): for
  // spans over transparent blocks to be passed over and tiles under opaque ones to be left out.
  std::shared_ptr<const BlockStates> blocks;
  // The quad's pixels before tint and blending, as it gave them in the last frames, in target
  // coordinates: a quad that stays put is then only tinted and blended where the frame is
  // redrawn.
  const Surface* cached = nullptr;
  // The spans of rows [spansTop, spansTop + size), worked out once for a turned quad drawn
  // box by box, whose every box would otherwise work them out again.
  const RowSpan* spans = nullptr;
  int spansTop = 0;
};

// The shortcuts taken, chosen once with the kernels (Renderer::setFastPaths). Each gives the
// bytes of the general path, which draws every pixel of every quad by its own four texels.
struct Passes {
  // Axis-aligned and quarter-turned quads filtered a texel line at a time, and one span for
  // every row of a straight quad.
  bool rowFiltering = true;
  // A clear filled row by row just before the next quad draws there.
  bool foldedClears = true;
  // The frame buffer's quads noted and drawn at the frame's end where they differ from the last
  // frame's, box by box, with hidden tiles, pixel caches and row spans worked out once.
  bool frameDiff = true;
  // The blocks and the content box of a picture that stays the same.
  bool pictureContent = true;

  static Passes all() { return {}; }
  static Passes none() { return {false, false, false, false}; }
};

// Prepares a quad for drawing within `clip`; false when it draws nothing.
bool prepare(const Quad& q, const ClipBox& clip, const Passes& passes, DrawCmd& cmd);

// The pixels of the box of texel coordinates [u0, u1] x [v0, v1] mapped by `m`, a pixel wider
// each way and within `within`.
ClipBox mappedBox(const Affine& m, double u0, double u1, double v0, double v1, const ClipBox& within);

inline int32_t toFixed(double v) {
  v = std::clamp(v * 65536.0, -1073741824.0, 1073741824.0);
  return int32_t(v < 0 ? v - 0.5 : v + 0.5);
}

// A fixed-point coordinate `steps` pixels on, wrapping as the kernels' stepping does.
inline int32_t stepped(int32_t t, int steps, int32_t step) {
  return int32_t(uint32_t(t) + uint32_t(steps) * uint32_t(step));
}

// A quad drawn on the frame buffer, as the next frame's quads are compared with it: what it was
// drawn from (the image by address and version, never dereferenced) and where it may draw.
struct FrameQuad {
  Quad quad;
  ClipBox clip{};
  uint64_t version = 0;
  uint64_t shape = 0, hash = 0;  // of all but the version, and of all
  ClipBox box{};
  Edge edges[4];
  int edgeCount = 0;
  // The texels sampled and the region's edges as given, with the states of the texels' blocks
  // when known.
  ClipBox region{};
  double texU0 = 0, texU1 = 0, texV0 = 0, texV1 = 0;
  double inverse[6] = {};  // the DrawCmd's ia, ib, ic, id, itx, ity
  std::shared_ptr<const BlockStates> blocks;
  // The pixels the quad covers, before its reach (`box`) is limited to what its content reaches.
  ClipBox drawn{};
  // Drawn over what lies under it, opaque, from a picture whose blocks are known, and at least
  // a tile each way: it may hide that.
  bool mayHide = false;
  // Filtered a texel row at a time, straight, and not by a fixed blend: worth a pixel cache
  // when large.
  bool cacheable = false;
  // Neither straight nor a copy: its rows' spans differ.
  bool turned = false;

  FrameQuad() = default;
  FrameQuad(const Quad& q, const ClipBox& c, const DrawCmd& cmd);

  // Everything but the texels' version is the same.
  bool sameButTexels(const FrameQuad& o) const;
  bool operator==(const FrameQuad& o) const;
  // The same pixels before tint and blending: the same texels of the same picture, put in the
  // same place.
  bool samePixels(const FrameQuad& o) const;
  uint64_t pixelsKey() const;
};

}  // namespace gd::render
