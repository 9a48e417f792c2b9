#include "gd/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/Raster.h"
#include "render/WorkerPool.h"

namespace gd {

struct Renderer::Target {
  Image* image = nullptr;
  bool rowsBottomUp = false;
  float pixelsPerPoint = 1;
  // A render target's version when pushed, and the pixels drawn on it since.
  uint64_t startVersion = 0;
  bool cleared = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

namespace {

using raster::BlendMode;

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

struct Surface;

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

struct ClipBox {
  int x0, y0, x1, y1;
};

inline int32_t toFixed(double v) {
  v = std::clamp(v * 65536.0, -1073741824.0, 1073741824.0);
  return int32_t(v < 0 ? v - 0.5 : v + 0.5);
}

bool finite(const Affine& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}

// Offset of a nearly whole translation, or false when it is not whole.
bool wholeOffset(double t, int* out) {
  double r = std::round(t);
  if (std::fabs(t - r) > 1.0 / 256 || std::fabs(r) > 1e8) return false;
  *out = int(r);
  return true;
}

BlendMode modeFor(const BlendFunc& f) {
  if (f == BlendFunc::premultiplied()) return BlendMode::Over;
  if (f == BlendFunc::alpha()) return BlendMode::AlphaOver;
  if (f == BlendFunc::additive()) return BlendMode::Add;
  if (f == BlendFunc::erase()) return BlendMode::Erase;
  return BlendMode::General;
}

// The edges of a quadrilateral, its horizontal ones left out; returns their number.
int edgesOf(const double vx[4], const double vy[4], Edge* edges) {
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    int j = (i + 1) % 4;
    if (vy[i] == vy[j]) continue;
    int t = vy[i] < vy[j] ? i : j, u = t == i ? j : i;
    edges[count++] = {vx[t], vy[t], vy[u], (vx[u] - vx[t]) / (vy[u] - vy[t])};
  }
  return count;
}

bool prepare(const Quad& q, const ClipBox& clip, DrawCmd& cmd) {
  if (!q.image || q.image->empty() || clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return false;
  const Affine& m = q.texelToTarget;
  if (!finite(m)) return false;
  double rx0 = std::min(q.texels.minX(), q.texels.maxX()), rx1 = std::max(q.texels.minX(), q.texels.maxX());
  double ry0 = std::min(q.texels.minY(), q.texels.maxY()), ry1 = std::max(q.texels.minY(), q.texels.maxY());
  if (!(rx1 > rx0 && ry1 > ry0) || !std::isfinite(rx1 - rx0) || !std::isfinite(ry1 - ry0)) return false;
  cmd.texU0 = rx0;
  cmd.texU1 = rx1;
  cmd.texV0 = ry0;
  cmd.texV1 = ry1;
  cmd.blocks = nullptr;

  const Image& img = *q.image;
  raster::Sampler& s = cmd.sampler;
  s.left = int(std::max(0.0, std::floor(rx0)));
  s.top = int(std::max(0.0, std::floor(ry0)));
  s.right = int(std::min(double(img.width()), std::ceil(rx1))) - 1;
  s.bottom = int(std::min(double(img.height()), std::ceil(ry1))) - 1;
  if (s.right < s.left || s.bottom < s.top) return false;
  s.texels = img.data();
  s.stride = img.width();
  s.minU = s.left << raster::kFixedShift;
  s.maxU = s.right << raster::kFixedShift;
  s.minV = s.top << raster::kFixedShift;
  s.maxV = s.bottom << raster::kFixedShift;

  double a = m.a, b = m.b, c = m.c, d = m.d, tx = m.tx, ty = m.ty;
  double det = a * d - b * c;
  if (det == 0 || !std::isfinite(det)) return false;
  cmd.ia = d / det;
  cmd.ib = -b / det;
  cmd.ic = -c / det;
  cmd.id = a / det;
  cmd.itx = (c * ty - d * tx) / det;
  cmd.ity = (b * tx - a * ty) / det;
  if (!std::isfinite(cmd.itx) || !std::isfinite(cmd.ity)) return false;
  cmd.du = toFixed(cmd.ia);
  cmd.dv = toFixed(cmd.ib);

  double corner[4][2] = {{rx0, ry0}, {rx1, ry0}, {rx1, ry1}, {rx0, ry1}};
  double vx[4], vy[4];
  for (int i = 0; i < 4; ++i) {
    vx[i] = a * corner[i][0] + c * corner[i][1] + tx;
    vy[i] = b * corner[i][0] + d * corner[i][1] + ty;
    if (!std::isfinite(vx[i]) || !std::isfinite(vy[i])) return false;
  }
  cmd.edgeCount = edgesOf(vx, vy, cmd.edges);
  double xmin = *std::min_element(vx, vx + 4), xmax = *std::max_element(vx, vx + 4);
  double ymin = *std::min_element(vy, vy + 4), ymax = *std::max_element(vy, vy + 4);
  // Pixel centres on the upper and left edges are inside, on the lower and right ones outside.
  cmd.x0 = int(std::clamp(std::ceil(xmin - 0.5), double(clip.x0), double(clip.x1)));
  cmd.x1 = int(std::clamp(std::ceil(xmax - 0.5), double(clip.x0), double(clip.x1)));
  cmd.y0 = int(std::clamp(std::ceil(ymin - 0.5), double(clip.y0), double(clip.y1)));
  cmd.y1 = int(std::clamp(std::ceil(ymax - 0.5), double(clip.y0), double(clip.y1)));
  if (cmd.x0 >= cmd.x1 || cmd.y0 >= cmd.y1) return false;
  cmd.reachX0 = cmd.x0;
  cmd.reachY0 = cmd.y0;
  cmd.reachX1 = cmd.x1;
  cmd.reachY1 = cmd.y1;

  cmd.color = Image::pack(q.color.r, q.color.g, q.color.b, q.color.a);
  cmd.modulate = cmd.color != 0xffffffffu;
  cmd.mode = modeFor(q.blend);
  cmd.srcFactor = q.blend.src;
  cmd.dstFactor = q.blend.dst;
  // A fully transparent modulation leaves the target unchanged under every fixed pair.
  if (cmd.color == 0 && cmd.mode != BlendMode::General) return false;

  cmd.copy = false;
  if (b == 0 && c == 0 && std::fabs(a) == 1 && std::fabs(d) == 1) {
    int ox, oy;
    if (wholeOffset(tx, &ox) && wholeOffset(ty, &oy)) {
      cmd.copy = true;
      cmd.copyDirX = a > 0 ? 1 : -1;
      cmd.copyOffX = a > 0 ? -ox : ox - 1;
      cmd.copyDirY = d > 0 ? 1 : -1;
      cmd.copyOffY = d > 0 ? -oy : oy - 1;
    }
  }
  bool pairs = s.right > s.left && s.bottom > s.top;
  cmd.separable = pairs && cmd.dv == 0;
  cmd.transposed = pairs && cmd.du == 0 && !cmd.separable;
  cmd.straight = (b == 0 && c == 0) || (a == 0 && d == 0);
  cmd.clearFirst = false;
  cmd.hold = nullptr;
  return true;
}

void blendSpan(const DrawCmd& c, const raster::Kernels& k, const uint32_t* src, uint32_t* dst, int n) {
  switch (c.mode) {
    case BlendMode::Over:
      k.over(src, dst, n);
      break;
    case BlendMode::AlphaOver:
      k.alphaOver(src, dst, n);
      break;
    case BlendMode::Add:
      k.add(src, dst, n);
      break;
    case BlendMode::Erase:
      k.erase(src, dst, n);
      break;
    case BlendMode::General:
      raster::blendGeneral(src, dst, n, c.srcFactor, c.dstFactor);
      break;
  }
}

// Texels of an exact copy for columns [from, to) of a row whose span is [xs, xe), or false when
// the span's texels would leave the region (the filtered path clamps instead). The whole span
// decides, so that a pixel takes the same path however the span is cut.
bool copySpan(const DrawCmd& c, const raster::Kernels& k, int y, int xs, int xe, int from, int to,
              uint32_t* dstRow, uint32_t* scratch) {
  const raster::Sampler& s = c.sampler;
  int row = c.copyDirY * y + c.copyOffY;
  int first = c.copyDirX * xs + c.copyOffX, last = c.copyDirX * (xe - 1) + c.copyOffX;
  if (row < s.top || row > s.bottom || std::min(first, last) < s.left || std::max(first, last) > s.right)
    return false;
  const uint32_t* srcRow = s.texels + std::ptrdiff_t(row) * s.stride;
  for (int x = from; x < to; x += raster::kChunk) {
    int n = std::min(raster::kChunk, to - x);
    int col = c.copyDirX * x + c.copyOffX;
    const uint32_t* src = srcRow + col;
    if (c.copyDirX < 0) {
      for (int i = 0; i < n; ++i) scratch[i] = srcRow[col - i];
      src = scratch;
    } else if (c.modulate) {
      std::memcpy(scratch, src, size_t(n) * sizeof(uint32_t));
      src = scratch;
    }
    if (c.modulate) k.modulate(scratch, n, c.color);
    blendSpan(c, k, src, dstRow + x, n);
  }
  return true;
}

// Columns [xs, xe) of row y, or false when the row misses the quad.
bool rowSpan(const DrawCmd& c, int y, int* xs, int* xe) {
  double yc = y + 0.5, xl = 0, xr = 0;
  int hits = 0;
  for (int e = 0; e < c.edgeCount; ++e) {
    const Edge& edge = c.edges[e];
    if (!(yc >= edge.ya && yc < edge.yb)) continue;
    double x = edge.xa + (yc - edge.ya) * edge.slope;
    xl = hits ? std::min(xl, x) : x;
    xr = hits ? std::max(xr, x) : x;
    ++hits;
  }
  if (hits < 2) return false;
  double fs = std::max(std::ceil(xl - 0.5), double(c.x0)), fe = std::min(std::ceil(xr - 0.5), double(c.x1));
  if (!(fs < fe)) return false;
  *xs = int(fs);
  *xe = int(fe);
  return true;
}

// Filters and blends columns [from, to) of a row whose span begins at start. Texel coordinates
// always step from the span's start, so a pixel gets the same bytes however the span is cut.
struct SpanStart {
  int xs;
  int32_t u, v;
};

inline SpanStart spanStart(const DrawCmd& c, int y, int xs) {
  double px = xs + 0.5, yc = y + 0.5;
  return {xs, toFixed(c.ia * px + c.ic * yc + c.itx - 0.5), toFixed(c.ib * px + c.id * yc + c.ity - 0.5)};
}

// A fixed-point coordinate `steps` pixels on, wrapping as the kernels' stepping does.
inline int32_t stepped(int32_t t, int steps, int32_t step) {
  return int32_t(uint32_t(t) + uint32_t(steps) * uint32_t(step));
}

// One axis of the sampled region: the clamp of its fixed-point coordinates and its texels.
struct Axis {
  int32_t min, max;
  int first, last;
};

Axis axisU(const raster::Sampler& s) { return {s.minU, s.maxU, s.left, s.right}; }
Axis axisV(const raster::Sampler& s) { return {s.minV, s.maxV, s.top, s.bottom}; }

// Whether every block holding a texel of [x0, x1] x [y0, y1] is in `state`.
bool blocksAre(const BlockStates& b, int x0, int y0, int x1, int y1, BlockState state) {
  for (int by = y0 >> kBlockShift; by <= y1 >> kBlockShift; ++by) {
    const uint8_t* row = b.states.data() + std::ptrdiff_t(by) * b.cols;
    for (int bx = x0 >> kBlockShift; bx <= x1 >> kBlockShift; ++bx)
      if (row[bx] != state) return false;
  }
  return true;
}

void filterSpan(const DrawCmd& c, const raster::Kernels& k, SpanStart start, int from, int to,
                uint32_t* dstRow, uint32_t* scratch) {
  int xs = start.xs;
  int32_t u = start.u, v = start.v;
  if (c.mode == BlendMode::Over || c.mode == BlendMode::Add) {
    k.bilinearBlend(c.sampler, stepped(u, from - xs, c.du), stepped(v, from - xs, c.dv), c.du, c.dv,
                    to - from, c.color, c.mode, dstRow + from);
    return;
  }
  for (int x = from; x < to; x += raster::kChunk) {
    int n = std::min(raster::kChunk, to - x);
    uint32_t o = uint32_t(x - xs);
    k.bilinear(c.sampler, int32_t(uint32_t(u) + o * uint32_t(c.du)),
               int32_t(uint32_t(v) + o * uint32_t(c.dv)), c.du, c.dv, n, scratch);
    if (c.modulate) k.modulate(scratch, n, c.color);
    blendSpan(c, k, scratch, dstRow + x, n);
  }
}

// Where the texel pairs come from: lines of texels along the target row's direction, line
// `line` starting at texels + (line - lineOrigin) * stride with texel t at t - origin.
struct Lines {
  const uint32_t* texels;
  int stride, origin, lineOrigin;
};

// Separable filtering for one call of drawRows. The bilinear sum is one exact integer whatever
// the order, so texels are first filtered along the lines that the target row follows (rows of
// the texture, or its columns for a quarter turn) with per-pixel tables, and then between the
// two lines each target row falls between. Consecutive target rows mostly need the same lines,
// so each line is filtered about once.
struct SeparableRows {
  std::vector<int32_t> index;
  std::vector<uint32_t> weight;
  std::vector<uint16_t> rows[2];
  int rowOf[2] = {-1, -1};
  int xs = 0, xe = -1;
  int32_t start = 0;
  std::vector<uint32_t> turned;  // a quarter-turned quad's texel columns as rows

  void reset() {
    xe = -1;
    rowOf[0] = rowOf[1] = -1;
  }

  // Tables for the span [xs, xe) whose along-row coordinate starts at `from` and steps by
  // `step`: the first texel of each pixel's pair and its (128 - f, f) weights, clamped and
  // stepped exactly as the bilinear kernels do.
  void build(int spanXs, int spanXe, int32_t from, int32_t step, const Axis& along, int origin) {
    xs = spanXs;
    xe = spanXe;
    start = from;
    int n = xe - xs, padded = (n + 7) & ~7;
    index.resize(size_t(padded));
    weight.resize(size_t(padded));
    for (int i = 0; i < padded; ++i) {
      int32_t t = int32_t(uint32_t(from) + uint32_t(std::min(i, n - 1)) * uint32_t(step));
      t = std::clamp(t, along.min, along.max);
      int it = std::min(t >> raster::kFixedShift, along.last - 1);
      uint32_t f = uint32_t(t - (it << raster::kFixedShift)) >> 9;
      index[size_t(i)] = it - origin;
      weight[size_t(i)] = (128 - f) | (f << 16);
    }
    for (auto& r : rows) r.resize(size_t(padded) * 4);
    rowOf[0] = rowOf[1] = -1;
  }

  // Line `line` filtered; `keep` is a line that must stay cached.
  const uint16_t* filtered(const Lines& lines, const raster::Kernels& k, int line, int keep) {
    for (int i = 0; i < 2; ++i)
      if (rowOf[i] == line) return rows[i].data();
    int slot = rowOf[0] == keep ? 1 : 0;
    k.filterRow(lines.texels + std::ptrdiff_t(line - lines.lineOrigin) * lines.stride, index.data(),
                weight.data(), xe - xs, rows[slot].data());
    rowOf[slot] = line;
    return rows[slot].data();
  }

  void span(const DrawCmd& c, const raster::Kernels& k, const Lines& lines, int32_t alongStart,
            int32_t alongStep, const Axis& along, int32_t across, const Axis& acrossAxis, int spanXs,
            int spanXe, uint32_t* dstRow, uint32_t* scratch) {
    if (spanXs != xs || spanXe != xe || alongStart != start)
      build(spanXs, spanXe, alongStart, alongStep, along, lines.origin);
    int32_t t = std::clamp(across, acrossAxis.min, acrossAxis.max);
    int line = std::min(t >> raster::kFixedShift, acrossAxis.last - 1);
    int f = (t - (line << raster::kFixedShift)) >> 9;
    const uint16_t* first = filtered(lines, k, line, line + 1);
    const uint16_t* second = filtered(lines, k, line + 1, line);
    for (int x = xs; x < xe; x += raster::kChunk) {
      int n = std::min(raster::kChunk, xe - x), o = x - xs;
      if (c.mode == BlendMode::Over) {
        k.combineRowsOver(first + 4 * o, second + 4 * o, f, n, c.color, dstRow + x);
        continue;
      }
      k.combineRows(first + 4 * o, second + 4 * o, f, n, scratch);
      if (c.modulate) k.modulate(scratch, n, c.color);
      blendSpan(c, k, scratch, dstRow + x, n);
    }
  }

  // The texel columns rows [y0, y1) of a quarter-turned quad reach, as rows of `turned`; false
  // when the copy would cost more than the general path (a large region drawn small).
  bool turnColumns(const DrawCmd& c, int y0, int y1, int spanXs, int spanXe, Lines& lines) {
    const raster::Sampler& s = c.sampler;
    auto column = [&](int y) {
      int32_t u = std::clamp(spanStart(c, y, spanXs).u, s.minU, s.maxU);
      return std::min(u >> raster::kFixedShift, s.right - 1);
    };
    // A turn that is a quarter only to within the fixed-point step may reach a column more.
    int a = column(y0), b = column(y1 - 1);
    int c0 = std::max(s.left, std::min(a, b) - 1), c1 = std::min(s.right, std::max(a, b) + 2);
    int width = s.bottom - s.top + 1;
    turnedFirst = 0;
    turnedLast = -1;
    if (int64_t(width) * (c1 - c0 + 1) > 2 * int64_t(y1 - y0) * (spanXe - spanXs) + 4096) return false;
    turned.resize(size_t(width) * size_t(c1 - c0 + 1));
    for (int row = s.top; row <= s.bottom; ++row) {
      const uint32_t* src = s.texels + std::ptrdiff_t(row) * s.stride;
      for (int col = c0; col <= c1; ++col)
        turned[size_t(col - c0) * size_t(width) + size_t(row - s.top)] = src[col];
    }
    turnedFirst = c0;
    turnedLast = c1;
    lines = {turned.data(), width, s.top, c0};
    return true;
  }
  int turnedFirst = 0, turnedLast = -1;
};

thread_local SeparableRows separableRows;

// Whether the quarter-turned copy holds the two texel columns this row falls between, making it
// on the row first needing it.
bool turnedHolds(const DrawCmd& c, SeparableRows& sr, SpanStart start, bool& turned, Lines& lines, int y,
                 int y1, int xs, int xe) {
  if (!turned) {
    sr.turnColumns(c, y, std::min(y1, c.y1), xs, xe, lines);
    turned = true;
  }
  const raster::Sampler& s = c.sampler;
  int col = std::min(std::clamp(start.u, s.minU, s.maxU) >> raster::kFixedShift, s.right - 1);
  return col >= sr.turnedFirst && col + 1 <= sr.turnedLast;
}

// A target's pixels, taken once on the drawing thread so that the bands write them directly.
struct Surface {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int top = 0;  // the row pixels holds first (a cache of some rows of a target)
  uint32_t* row(int y) const { return pixels + std::ptrdiff_t(y - top) * width; }
  ClipBox whole() const { return {0, 0, width, height}; }
};

Surface surfaceOf(Image& image) { return {image.data(), image.width(), image.height()}; }

// Draws the quad's pixels in rows [yBegin, yEnd) inside `window`. Spans and texel coordinates
// come from the quad alone, so a pixel gets the same bytes whatever band or window draws it.
void drawRows(const DrawCmd& c, const Surface& dst, int yBegin, int yEnd, const raster::Kernels& k,
              const ClipBox& window) {
  uint32_t scratch[raster::kChunk + 8];
  int y0 = std::max({yBegin, c.reachY0, window.y0}), y1 = std::min({yEnd, c.reachY1, window.y1});
  int wx0 = std::max(window.x0, c.reachX0), wx1 = std::min(window.x1, c.reachX1);
  if (c.clearFirst) {
    // Every row of the band gets the clear, those the quad misses included (the window is the
    // whole target then).
    y0 = std::max(yBegin, 0);
    y1 = std::min(yEnd, dst.height);
  }
  SeparableRows& sr = separableRows;
  if (c.separable || c.transposed) sr.reset();
  Lines lines{c.sampler.texels, c.sampler.stride, 0, 0};
  bool turned = false;
  int xs = 0, xe = 0;
  bool spanKnown = false;
  for (int y = y0; y < y1; ++y) {
    uint32_t* dstRow = dst.row(y);
    if (c.clearFirst) {
      k.fill(dstRow, dst.width, c.clearPixel);
      if (y < c.reachY0 || y >= c.reachY1) continue;
    }
    const RowSpan* known = nullptr;
    if (c.spans) {
      known = c.spans + (y - c.spansTop);
      xs = known->xs;
      xe = known->xe;
    } else if (!(c.straight && spanKnown)) {
      // Straight side edges give every row the same span.
      spanKnown = rowSpan(c, y, &xs, &xe);
      if (!spanKnown) continue;
    }
    int from = std::max(xs, wx0), to = std::min(xe, wx1);
    if (from >= to) continue;
    if (c.cached) {
      const uint32_t* src = c.cached->row(y);
      for (int x = from; x < to; x += raster::kChunk) {
        int n = std::min(raster::kChunk, to - x);
        if (c.modulate) {
          std::memcpy(scratch, src + x, size_t(n) * sizeof(uint32_t));
          k.modulate(scratch, n, c.color);
          blendSpan(c, k, scratch, dstRow + x, n);
        } else {
          blendSpan(c, k, src + x, dstRow + x, n);
        }
      }
      continue;
    }
    if (c.copy && copySpan(c, k, y, xs, xe, from, to, dstRow, scratch)) continue;
    SpanStart start = known ? SpanStart{xs, known->u, known->v} : spanStart(c, y, xs);
    if (c.separable) {
      sr.span(c, k, lines, stepped(start.u, from - xs, c.du), c.du, axisU(c.sampler), start.v,
              axisV(c.sampler), from, to, dstRow, scratch);
    } else if (c.transposed && turnedHolds(c, sr, start, turned, lines, y, y1, xs, xe)) {
      sr.span(c, k, lines, stepped(start.v, from - xs, c.dv), c.dv, axisV(c.sampler), start.u,
              axisU(c.sampler), from, to, dstRow, scratch);
    } else {
      filterSpan(c, k, start, from, to, dstRow, scratch);
    }
  }
}

struct BandJob {
  const DrawCmd* cmds;
  size_t count;
  Surface target;
  const raster::Kernels* kernels;
};

// Rows per strip; band b draws strips b, b + bands, b + 2 * bands, ... so that work crowded into
// one part of the frame is still shared out.
constexpr int kStripRows = 16;

void drawBand(void* context, int band, int bands) {
  const BandJob& job = *static_cast<const BandJob*>(context);
  int period = kStripRows * bands;
  ClipBox whole = job.target.whole();
  for (size_t i = 0; i < job.count; ++i) {
    const DrawCmd& c = job.cmds[i];
    if (bands == 1) {
      drawRows(c, job.target, 0, job.target.height, *job.kernels, whole);
      continue;
    }
    int first = c.clearFirst ? 0 : c.y0, end = c.clearFirst ? job.target.height : c.y1;
    int start = first - first % period + band * kStripRows;
    for (int y = start; y < end; y += period) drawRows(c, job.target, y, y + kStripRows, *job.kernels, whole);
  }
}

struct FillJob {
  Surface target;
  uint32_t pixel;
  const raster::Kernels* kernels;
};

void fillBand(void* context, int band, int bands) {
  const FillJob& job = *static_cast<const FillJob*>(context);
  int h = job.target.height;
  int yBegin = int(int64_t(h) * band / bands), yEnd = int(int64_t(h) * (band + 1) / bands);
  for (int y = yBegin; y < yEnd; ++y) job.kernels->fill(job.target.row(y), job.target.width, job.pixel);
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

  FrameQuad() = default;
  FrameQuad(const Quad& q, const ClipBox& c, const DrawCmd& cmd)
      : quad(q),
        clip(c),
        version(q.image->version()),
        box{cmd.reachX0, cmd.reachY0, cmd.reachX1, cmd.reachY1},
        edgeCount(cmd.edgeCount),
        region{cmd.sampler.left, cmd.sampler.top, cmd.sampler.right + 1, cmd.sampler.bottom + 1},
        texU0(cmd.texU0),
        texU1(cmd.texU1),
        texV0(cmd.texV0),
        texV1(cmd.texV1),
        inverse{cmd.ia, cmd.ib, cmd.ic, cmd.id, cmd.itx, cmd.ity},
        blocks(cmd.blocks) {
    std::copy(cmd.edges, cmd.edges + 4, edges);
    quad.image = q.image;
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](const void* p, size_t n) {
      const unsigned char* b = static_cast<const unsigned char*>(p);
      for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    const Affine& m = q.texelToTarget;
    float fields[] = {q.texels.origin.x,
                      q.texels.origin.y,
                      q.texels.size.width,
                      q.texels.size.height,
                      m.a,
                      m.b,
                      m.c,
                      m.d,
                      m.tx,
                      m.ty};
    int ints[] = {c.x0, c.y0, c.x1, c.y1, int(q.blend.src), int(q.blend.dst)};
    uintptr_t image = reinterpret_cast<uintptr_t>(q.image);
    mix(&image, sizeof image);
    mix(fields, sizeof fields);
    mix(ints, sizeof ints);
    mix(&q.color, sizeof q.color);
    shape = h;
    mix(&version, sizeof version);
    hash = h;
  }

  // Everything but the texels' version is the same.
  bool sameButTexels(const FrameQuad& o) const {
    const Affine &m = quad.texelToTarget, &n = o.quad.texelToTarget;
    return shape == o.shape && quad.image == o.quad.image && quad.texels == o.quad.texels &&
           quad.color == o.quad.color && quad.blend == o.quad.blend && m.a == n.a && m.b == n.b &&
           m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty && clip.x0 == o.clip.x0 &&
           clip.y0 == o.clip.y0 && clip.x1 == o.clip.x1 && clip.y1 == o.clip.y1;
  }

  bool operator==(const FrameQuad& o) const {
    return hash == o.hash && version == o.version && sameButTexels(o);
  }

  // The same pixels before tint and blending: the same texels of the same picture, put in the
  // same place.
  bool samePixels(const FrameQuad& o) const {
    const Affine &m = quad.texelToTarget, &n = o.quad.texelToTarget;
    return quad.image == o.quad.image && version == o.version && quad.texels == o.quad.texels && m.a == n.a &&
           m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty && clip.x0 == o.clip.x0 &&
           clip.y0 == o.clip.y0 && clip.x1 == o.clip.x1 && clip.y1 == o.clip.y1;
  }
  uint64_t pixelsKey() const {
    uint64_t h = reinterpret_cast<uintptr_t>(quad.image) * 0x9E3779B97F4A7C15ull ^ version;
    const Affine& m = quad.texelToTarget;
    for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty, quad.texels.origin.x, quad.texels.origin.y})
      h = (h ^ std::hash<float>{}(v)) * 1099511628211ull;
    return h ^ (uint64_t(uint32_t(clip.x0)) << 32 | uint32_t(clip.y1));
  }
};

// The pixels of the box of texel coordinates [u0, u1] x [v0, v1] mapped by `m`, a pixel wider
// each way and within `within`.
ClipBox mappedBox(const Affine& m, double u0, double u1, double v0, double v1, const ClipBox& within) {
  double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
  for (double u : {u0, u1})
    for (double v : {v0, v1}) {
      double x = double(m.a) * u + double(m.c) * v + m.tx, y = double(m.b) * u + double(m.d) * v + m.ty;
      xmin = std::min(xmin, x);
      xmax = std::max(xmax, x);
      ymin = std::min(ymin, y);
      ymax = std::max(ymax, y);
    }
  auto clampTo = [](double t, int lo, int hi) { return int(std::clamp(t, double(lo), double(hi))); };
  return {clampTo(std::floor(xmin) - 1, within.x0, within.x1),
          clampTo(std::floor(ymin) - 1, within.y0, within.y1),
          clampTo(std::ceil(xmax) + 1, within.x0, within.x1),
          clampTo(std::ceil(ymax) + 1, within.y0, within.y1)};
}

// The texel coordinates that pixels sampling texels [t0, t1) can fall on, along one axis of a
// region [first, last) whose edges lie at e0 and e1: half a texel each way (two here, for the
// fixed-point steps), and on to the region's edge where the box meets it, since the clamp brings
// every pixel beyond the last texel to it.
std::pair<double, double> samplingRange(int t0, int t1, int first, int last, double e0, double e1) {
  return {t0 <= first ? std::min(t0 - 2.0, e0 - 2.0) : t0 - 2.0,
          t1 >= last ? std::max(t1 + 2.0, e1 + 2.0) : t1 + 2.0};
}

// Whether a quad can hide what lies under it: drawn over it, opaque, from a picture whose
// blocks are known, and at least a tile each way.
bool mayHide(const DrawCmd& c) {
  return c.blocks && c.color >> 24 == 255 && (c.mode == BlendMode::Over || c.mode == BlendMode::AlphaOver) &&
         c.x1 - c.x0 >= 32 && c.y1 - c.y0 >= 32;
}

// The box of texel coordinates that the pixel centres of box `t` map to under the inverse map
// (ia, ib, ic, id, itx, ity) of a quad.
struct Footprint {
  double umin = 1e300, umax = -1e300, vmin = 1e300, vmax = -1e300;
};
Footprint footprintOf(const double (&inverse)[6], const ClipBox& t) {
  auto [ia, ib, ic, id, itx, ity] = inverse;
  Footprint f;
  for (double px : {t.x0 + 0.5, t.x1 - 0.5})
    for (double py : {t.y0 + 0.5, t.y1 - 0.5}) {
      double u = ia * px + ic * py + itx, v = ib * px + id * py + ity;
      f.umin = std::min(f.umin, u);
      f.umax = std::max(f.umax, u);
      f.vmin = std::min(f.vmin, v);
      f.vmax = std::max(f.vmax, v);
    }
  return f;
}

// What the fixed-point steps along a span of a quad `width` pixels wide can add to a texel
// coordinate (half a step's rounding per pixel).
double stepSlack(int width) { return (width + 2) / 131072.0 + 1e-3; }

// Whether the quad draws every pixel of box `t` from opaque texels only: under its blend each
// such pixel then takes the quad's colour whatever lay under it.
bool hidesTile(const DrawCmd& c, const ClipBox& t) {
  if (t.x0 < std::max(c.x0, c.reachX0) || t.x1 > std::min(c.x1, c.reachX1) ||
      t.y0 < std::max(c.y0, c.reachY0) || t.y1 > std::min(c.y1, c.reachY1))
    return false;
  Footprint f = footprintOf({c.ia, c.ib, c.ic, c.id, c.itx, c.ity}, t);
  // Every pixel centre well inside the region is inside the quad's edges.
  constexpr double kInside = 1e-3;
  if (!(f.umin > c.texU0 + kInside && f.umax < c.texU1 - kInside && f.vmin > c.texV0 + kInside &&
        f.vmax < c.texV1 - kInside))
    return false;
  // The texels sampled: half a texel each way, and the fixed-point steps' slack.
  double slack = stepSlack(c.x1 - c.x0);
  const raster::Sampler& s = c.sampler;
  int x0 = std::max(s.left, int(std::floor(f.umin - 0.5 - slack))),
      x1 = std::min(s.right, int(std::floor(f.umax - 0.5 + slack)) + 1);
  int y0 = std::max(s.top, int(std::floor(f.vmin - 0.5 - slack))),
      y1 = std::min(s.bottom, int(std::floor(f.vmax - 0.5 + slack)) + 1);
  return x0 <= x1 && y0 <= y1 && blocksAre(*c.blocks, x0, y0, x1, y1, BlockOpaque);
}

// Where a frame can differ from the last one, in square tiles of the frame buffer.
struct DamageGrid {
  static constexpr int kTile = 32;
  int width = 0, height = 0, cols = 0, rows = 0;
  std::vector<uint8_t> marked;

  void reset(int w, int h) {
    width = w;
    height = h;
    cols = (w + kTile - 1) / kTile;
    rows = (h + kTile - 1) / kTile;
    marked.assign(size_t(cols) * size_t(rows), 0);
    first.assign(marked.size(), -1);
  }

  // The tiles a quad's pixels can reach: those its non-zero texels reach when its blocks are
  // known, else per row of tiles the quad's extent across it.
  void mark(const FrameQuad& q) {
    const ClipBox& b = q.box;
    if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
    // Small quads are marked whole: looking through their texels costs more than it saves.
    if (q.blocks && int64_t(b.x1 - b.x0) * (b.y1 - b.y0) >= 8 * kTile * kTile) {
      markContent(q);
    } else {
      markEdges(q.edges, q.edgeCount, b);
    }
  }

  // The pixels across row of tiles `r` that the polygon with these edges can reach, within `b`;
  // false when it reaches none.
  static bool rowExtent(const Edge* edges, int edgeCount, const ClipBox& b, int r, int* x0, int* x1) {
    double yc0 = std::max(b.y0, r * kTile) + 0.5, yc1 = std::min(b.y1, (r + 1) * kTile) - 0.5;
    double xmin = 1e300, xmax = -1e300;
    for (int e = 0; e < edgeCount; ++e) {
      const Edge& edge = edges[e];
      if (edge.yb < yc0 || edge.ya > yc1) continue;
      for (double y : {std::max(edge.ya, yc0), std::min(edge.yb, yc1)}) {
        double x = edge.xa + (y - edge.ya) * edge.slope;
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
      }
    }
    if (!(xmin <= xmax)) return false;
    *x0 = int(std::clamp(std::floor(xmin - 0.5) - 1, double(b.x0), double(b.x1)));
    *x1 = int(std::clamp(std::ceil(xmax + 0.5) + 1, double(b.x0), double(b.x1)));
    return *x0 < *x1;
  }

  // Per row of tiles, the extent across it of the polygon with these edges, within `b`.
  void markEdges(const Edge* edges, int edgeCount, const ClipBox& b) {
    if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
    for (int r = b.y0 / kTile; r <= (b.y1 - 1) / kTile && r < rows; ++r) {
      int x0, x1;
      if (rowExtent(edges, edgeCount, b, r, &x0, &x1))
        std::fill(marked.begin() + r * cols + x0 / kTile, marked.begin() + r * cols + (x1 - 1) / kTile + 1, 1);
    }
  }

  // Each tile of the quad's box that some pixel of it could draw from a block that is not all
  // zero: the texels its pixel centres map to, half a texel each way and what the fixed-point
  // steps along a span can add, clamped to the region as the kernels clamp. Zero texels leave
  // the target as it is, so a tile that samples only those cannot change.
  void markContent(const FrameQuad& q) {
    const ClipBox& r = q.region;
    const BlockStates& b = *q.blocks;
    const ClipBox& box = q.box;
    double slack = stepSlack(box.x1 - box.x0);
    auto texel = [](double t, double slackBy, int lo, int hi) {
      return int(std::clamp(std::floor(t + slackBy), double(lo), double(hi)));
    };
    auto reachesContent = [&](const ClipBox& t) {
      Footprint f = footprintOf(q.inverse, t);
      int x0 = texel(f.umin - 0.5, -slack, r.x0, r.x1 - 1), x1 = texel(f.umax - 0.5, slack, r.x0, r.x1 - 1) + 1;
      int y0 = texel(f.vmin - 0.5, -slack, r.y0, r.y1 - 1), y1 = texel(f.vmax - 0.5, slack, r.y0, r.y1 - 1) + 1;
      return !blocksAre(b, x0, y0, std::min(x1, r.x1 - 1), std::min(y1, r.y1 - 1), BlockZero);
    };
    for (int row = box.y0 / kTile; row <= (box.y1 - 1) / kTile && row < rows; ++row) {
      int xs, xe;
      if (!rowExtent(q.edges, q.edgeCount, box, row, &xs, &xe)) continue;
      for (int col = xs / kTile; col <= (xe - 1) / kTile && col < cols; ++col) {
        size_t at = size_t(row) * size_t(cols) + size_t(col);
        if (marked[at]) continue;
        ClipBox t = tile(col, row);
        if (reachesContent({std::max(t.x0, box.x0), std::max(t.y0, box.y0), std::min(t.x1, box.x1),
                            std::min(t.y1, box.y1)}))
          marked[at] = 1;
      }
    }
  }

  void markBox(const ClipBox& b) {
    if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
    for (int r = b.y0 / kTile; r <= (b.y1 - 1) / kTile && r < rows; ++r)
      std::fill(marked.begin() + r * cols + b.x0 / kTile, marked.begin() + r * cols + (b.x1 - 1) / kTile + 1,
                1);
  }

  int64_t area() const {
    int64_t total = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        if (marked[size_t(r * cols + c)])
          total += int64_t(std::min(kTile, width - c * kTile)) * std::min(kTile, height - r * kTile);
    return total;
  }

  // Per marked tile, the first quad to draw there: the last one that hides everything before
  // it (the clear too) within the tile, or -1 for the clear and every quad.
  std::vector<int32_t> first;

  // Tiles where quads after the first hide all before them.
  int64_t hidden() const {
    return std::count_if(first.begin(), first.end(), [](int32_t i) { return i > 0; });
  }

  ClipBox tile(int c, int r) const {
    return {c * kTile, r * kTile, std::min(width, (c + 1) * kTile), std::min(height, (r + 1) * kTile)};
  }

  void occlude(const std::vector<DrawCmd>& cmds) {
    first.assign(marked.size(), -1);
    // From the top down, so that a tile is looked at only until its topmost hiding quad.
    for (size_t i = cmds.size(); i-- > 0;) {
      const DrawCmd& c = cmds[i];
      if (!mayHide(c)) continue;
      int x0 = std::max(c.x0, c.reachX0), x1 = std::min(c.x1, c.reachX1);
      int y0 = std::max(c.y0, c.reachY0), y1 = std::min(c.y1, c.reachY1);
      for (int r = y0 / kTile; r <= (y1 - 1) / kTile && r < rows; ++r)
        for (int col = x0 / kTile; col <= (x1 - 1) / kTile && col < cols; ++col) {
          size_t at = size_t(r) * size_t(cols) + size_t(col);
          if (marked[at] && first[at] < 0 && hidesTile(c, tile(col, r))) first[at] = int32_t(i);
        }
    }
  }

  // The marked tiles as boxes that do not overlap, each with one first quad: runs along each
  // row of tiles, with the same run on the rows below it joined.
  void boxes(std::vector<ClipBox>& out, std::vector<int32_t>& firsts) const {
    out.clear();
    firsts.clear();
    std::vector<size_t> open, next;
    for (int r = 0; r < rows; ++r) {
      next.clear();
      for (int c = 0; c < cols;) {
        size_t at = size_t(r) * size_t(cols) + size_t(c);
        if (!marked[at]) {
          ++c;
          continue;
        }
        int end = c;
        while (end < cols && marked[at + size_t(end - c)] && first[at + size_t(end - c)] == first[at]) ++end;
        ClipBox box{c * kTile, r * kTile, std::min(width, end * kTile), std::min(height, (r + 1) * kTile)};
        size_t joined = out.size();
        for (size_t i : open)
          if (out[i].x0 == box.x0 && out[i].x1 == box.x1 && firsts[i] == first[at]) joined = i;
        if (joined < out.size()) {
          out[joined].y1 = box.y1;
        } else {
          out.push_back(box);
          firsts.push_back(first[at]);
        }
        next.push_back(joined);
        c = end;
      }
      open.swap(next);
    }
  }
};

// What this renderer drew on a render target between two of its versions: the pixels of a box, or
// all of them after a clear.
struct TargetChange {
  uint64_t from = 0, to = 0;
  bool whole = false;
  ClipBox box{};
};
using TargetChanges = std::unordered_map<const Image*, TargetChange>;

// The part of a quad a change of its image's texels can reach: the texel box two texels wider
// (the bilinear pairs and the fixed-point steps), mapped to the target.
ClipBox reachedBy(const FrameQuad& q, const ClipBox& texels) {
  return mappedBox(q.quad.texelToTarget, texels.x0 - 2.0, texels.x1 + 2.0, texels.y0 - 2.0, texels.y1 + 2.0,
                   q.box);
}

// Marks the quads of `last` and `now` that have no equal in the other list, kept in order: a
// pixel outside their tiles is covered by equal quads in the same order in both frames, so it
// keeps its bytes. A quad drawn again from a render target that this renderer changed only in
// part since counts as equal, with the part of it those texels reach marked.
void markChanges(const std::vector<FrameQuad>& last, const std::vector<FrameQuad>& now,
                 const TargetChanges& changes, DamageGrid& grid) {
  auto bridge = [&changes](const FrameQuad& a, const FrameQuad& b) -> const TargetChange* {
    if (a.version == b.version || !a.sameButTexels(b)) return nullptr;
    auto it = changes.find(a.quad.image);
    if (it == changes.end() || it->second.whole || it->second.from != a.version || it->second.to != b.version)
      return nullptr;
    return &it->second;
  };
  auto equal = [&bridge](const FrameQuad& a, const FrameQuad& b) { return a == b || bridge(a, b); };
  auto matched = [&](const FrameQuad& a, const FrameQuad& b) {
    if (const TargetChange* c = bridge(a, b)) grid.markBox(reachedBy(b, c->box));
  };
  size_t n = last.size(), m = now.size(), head = 0, tail = 0;
  while (head < n && head < m && equal(last[head], now[head])) {
    matched(last[head], now[head]);
    ++head;
  }
  while (tail < n - head && tail < m - head && equal(last[n - 1 - tail], now[m - 1 - tail])) {
    matched(last[n - 1 - tail], now[m - 1 - tail]);
    ++tail;
  }
  size_t a = n - head - tail, b = m - head - tail;
  std::vector<uint8_t> kept0(a, 0), kept1(b, 0);
  // Only quads of one shape can be equal: those whose shape the other frame lacks are left out
  // of the search.
  auto candidates = [](const std::vector<FrameQuad>& from, size_t first, size_t count,
                       const std::vector<FrameQuad>& other, size_t otherFirst, size_t otherCount) {
    std::vector<uint64_t> shapes;
    for (size_t k = 0; k < otherCount; ++k) shapes.push_back(other[otherFirst + k].shape);
    std::sort(shapes.begin(), shapes.end());
    std::vector<size_t> out;
    for (size_t k = 0; k < count; ++k)
      if (std::binary_search(shapes.begin(), shapes.end(), from[first + k].shape)) out.push_back(k);
    return out;
  };
  std::vector<size_t> in0 = candidates(last, head, a, now, head, b),
                      in1 = candidates(now, head, b, last, head, a);
  size_t p = in0.size(), q = in1.size();
  // The longest common subsequence of what lies between, unless that table would be large.
  if (p && q && p * q <= (1u << 16)) {
    auto same = [&](size_t i, size_t j) { return equal(last[head + in0[i]], now[head + in1[j]]); };
    std::vector<uint16_t> len((p + 1) * (q + 1), 0);
    auto at = [&](size_t i, size_t j) -> uint16_t& { return len[i * (q + 1) + j]; };
    for (size_t i = p; i-- > 0;)
      for (size_t j = q; j-- > 0;)
        at(i, j) = same(i, j) ? uint16_t(at(i + 1, j + 1) + 1) : std::max(at(i + 1, j), at(i, j + 1));
    for (size_t i = 0, j = 0; i < p && j < q;) {
      if (same(i, j)) {
        matched(last[head + in0[i]], now[head + in1[j]]);
        kept0[in0[i++]] = kept1[in1[j++]] = 1;
      } else if (at(i + 1, j) >= at(i, j + 1)) {
        ++i;
      } else {
        ++j;
      }
    }
  }
  for (size_t i = 0; i < a; ++i)
    if (!kept0[i]) grid.mark(last[head + i]);
  for (size_t j = 0; j < b; ++j)
    if (!kept1[j]) grid.mark(now[head + j]);
}

// The box of an image's texels that are not zero, empty when there are none.
ClipBox contentOf(const Image& img) {
  int w = img.width(), h = img.height();
  auto blank = [&img](int y, int from, int to) {
    const uint32_t* row = img.row(y);
    for (int x = from; x < to; ++x)
      if (row[x]) return false;
    return true;
  };
  int top = 0, bottom = h;
  while (top < h && blank(top, 0, w)) ++top;
  if (top == h) return {0, 0, 0, 0};
  while (blank(bottom - 1, 0, w)) --bottom;
  int left = w, right = 0;
  for (int y = top; y < bottom; ++y) {
    const uint32_t* row = img.row(y);
    int x = 0;
    while (x < left && !row[x]) ++x;
    left = std::min(left, x);
    x = w;
    while (x > right && !row[x - 1]) --x;
    right = std::max(right, x);
  }
  return {left, top, right, bottom};
}

// What an image's content box is known for: its version, and in how many frames it was seen
// at that version (only a picture that stays the same is worth looking through).
struct ContentBox {
  uint64_t version = 0, lastFrame = 0;
  int frames = 0;
  bool known = false;
  ClipBox box{};
  std::shared_ptr<BlockStates> blocks;
  std::vector<ClipBox> knownRegions;  // sampled regions whose blocks are all worked out
};

// A frame buffer quad's pixels before tint and blending, worked out once they have stayed the
// same for a few frames (see DrawCmd::cached), over the rows and columns it can reach; the columns left of
// those are never written.
struct PixelCache {
  FrameQuad quad;
  uint64_t lastFrame = 0;
  int frames = 0;
  int64_t size = 0;  // pixels held, 0 until worked out
  ClipBox box{};      // the pixels worked out
  std::unique_ptr<uint32_t[]> storage;
  Surface pixels;
};

BlockState blockState(const Image& img, int bx, int by) {
  int x0 = bx << kBlockShift, y0 = by << kBlockShift;
  int x1 = std::min(img.width(), x0 + (1 << kBlockShift)),
      y1 = std::min(img.height(), y0 + (1 << kBlockShift));
  uint32_t any = 0, all = 0xffffffffu;
  for (int y = y0; y < y1; ++y) {
    const uint32_t* row = img.row(y);
    for (int x = x0; x < x1; ++x) {
      any |= row[x];
      all &= row[x] | 0x00ffffffu;
    }
  }
  if (!any) return BlockZero;
  return all == 0xffffffffu ? BlockOpaque : BlockMixed;
}

// The states of the blocks a quad's region covers, worked out where not yet known.
void knowBlocks(ContentBox& e, const Image& img, DrawCmd& cmd) {
  if (!e.blocks) {
    e.blocks = std::make_shared<BlockStates>();
    e.blocks->cols = (img.width() + (1 << kBlockShift) - 1) >> kBlockShift;
    e.blocks->rows = (img.height() + (1 << kBlockShift) - 1) >> kBlockShift;
    e.blocks->states.assign(size_t(e.blocks->cols) * size_t(e.blocks->rows), BlockUnknown);
  }
  BlockStates& b = *e.blocks;
  const raster::Sampler& s = cmd.sampler;
  cmd.blocks = e.blocks;
  for (const ClipBox& r : e.knownRegions)
    if (r.x0 == s.left && r.y0 == s.top && r.x1 == s.right && r.y1 == s.bottom) return;
  for (int by = s.top >> kBlockShift; by <= s.bottom >> kBlockShift; ++by)
    for (int bx = s.left >> kBlockShift; bx <= s.right >> kBlockShift; ++bx) {
      uint8_t& state = b.states[size_t(by) * size_t(b.cols) + size_t(bx)];
      if (state == BlockUnknown) state = blockState(img, bx, by);
    }
  if (e.knownRegions.size() < 64) e.knownRegions.push_back({s.left, s.top, s.right, s.bottom});
}

// Limits a large quad's pixels to those its non-zero texels can reach: every other pixel
// samples only zero texels, which leave the target as it is under every fixed blend.
void limitReach(DrawCmd& cmd, const Quad& q, const ContentBox& content) {
  const raster::Sampler& s = cmd.sampler;
  ClipBox c{std::max(content.box.x0, s.left), std::max(content.box.y0, s.top),
            std::min(content.box.x1, s.right + 1), std::min(content.box.y1, s.bottom + 1)};
  if (c.x0 >= c.x1 || c.y0 >= c.y1) {
    cmd.reachX1 = cmd.reachX0;
    cmd.reachY1 = cmd.reachY0;
    return;
  }
  auto [u0, u1] = samplingRange(c.x0, c.x1, s.left, s.right + 1, cmd.texU0, cmd.texU1);
  auto [v0, v1] = samplingRange(c.y0, c.y1, s.top, s.bottom + 1, cmd.texV0, cmd.texV1);
  ClipBox r = mappedBox(q.texelToTarget, u0, u1, v0, v1, {cmd.x0, cmd.y0, cmd.x1, cmd.y1});
  cmd.reachX0 = r.x0;
  cmd.reachY0 = r.y0;
  cmd.reachX1 = r.x1;
  cmd.reachY1 = r.y1;
}

// Redraws boxes of the frame buffer: each gets the clear, then every quad over it, in order.
struct DamageJob {
  const DrawCmd* cmds;
  size_t count;
  const ClipBox* boxes;
  const int32_t* firsts;  // per box, the first quad to draw (-1: the clear and every quad)
  size_t boxCount;
  Surface target;
  uint32_t clearPixel;
  const raster::Kernels* kernels;
};

void redrawBox(const DamageJob& job, const ClipBox& w, int32_t first) {
  if (first < 0)
    for (int y = w.y0; y < w.y1; ++y)
      job.kernels->fill(job.target.row(y) + w.x0, w.x1 - w.x0, job.clearPixel);
  for (size_t i = size_t(std::max(first, 0)); i < job.count; ++i) {
    const DrawCmd& c = job.cmds[i];
    if (c.x1 > w.x0 && c.x0 < w.x1 && c.y1 > w.y0 && c.y0 < w.y1) {
      drawRows(c, job.target, w.y0, w.y1, *job.kernels, w);
    }
  }
}

void damageBand(void* context, int band, int bands) {
  const DamageJob& job = *static_cast<const DamageJob*>(context);
  if (bands == 1) {
    for (size_t b = 0; b < job.boxCount; ++b) redrawBox(job, job.boxes[b], job.firsts[b]);
    return;
  }
  int period = kStripRows * bands;
  for (int y = band * kStripRows; y < job.target.height; y += period)
    for (size_t b = 0; b < job.boxCount; ++b) {
      ClipBox w = job.boxes[b];
      w.y0 = std::max(w.y0, y);
      w.y1 = std::min(w.y1, y + kStripRows);
      if (w.y0 < w.y1) redrawBox(job, w, job.firsts[b]);
    }
}

uint8_t unitToByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return uint8_t(std::lround(v * 255.0f));
}

}  // namespace

struct Renderer::State {
  bool scissorOn = false;
  int boxX = 0, boxY = 0, boxW = 0, boxH = 0;
  int threads = 1;
  WorkerPool pool;
  SimdLevel level = SimdLevel::Scalar;
  const raster::Kernels* kernels = &raster::scalarKernels();
  std::vector<DrawCmd> queue;
  Image* queueTarget = nullptr;
  bool fastPaths = true;
  // A clear not yet filled: the next quad drawn on its target fills it row by row.
  Image* clearTarget = nullptr;
  uint32_t clearPixel = 0;

  // The frame buffer's quads since its clear. While `deferring`, they are only noted in `cmds`
  // and drawn when the frame ends, where they differ from the last frame's; once the frame
  // cannot wait (a render target they read is drawn, an image nobody holds by reference), they
  // are drawn in full and the rest at once.
  struct FrameList {
    Image* frameBuffer = nullptr;
    bool kept = false;
    bool cleared = false, deferring = false;
    uint32_t clearPixel = 0;
    std::vector<DrawCmd> cmds;
    std::vector<FrameQuad> quads;
    // The last frame as it is on the frame buffer, while `lastValid`.
    bool lastValid = false;
    int lastWidth = 0, lastHeight = 0;
    uint32_t lastClear = 0;
    uint64_t lastVersion = 0;
    std::vector<FrameQuad> last;
    DamageGrid grid;
    std::vector<ClipBox> boxes;
    std::vector<int32_t> firsts;
  } frame;
  // What this renderer drew on the render targets read by the last frame's quads.
  TargetChanges changes;
  // The content boxes of the images drawn large lately; frames counted by beginFrame.
  std::unordered_map<const Image*, ContentBox> contents;
  uint64_t frameNumber = 0;
  // The row spans of this frame's turned quads (see DrawCmd::spans).
  std::vector<std::vector<RowSpan>> spanTables;

  void useRowSpans() {
    FrameList& f = frame;
    size_t used = 0;
    for (size_t i = 0; i < f.cmds.size(); ++i) {
      DrawCmd& c = f.cmds[i];
      if (c.straight || c.copy || c.reachY1 - c.reachY0 < 2 * DamageGrid::kTile ||
          !drawnInBoxes(c, int32_t(i)))
        continue;
      if (spanTables.size() <= used) spanTables.emplace_back();
      std::vector<RowSpan>& rows = spanTables[used++];
      rows.assign(size_t(c.reachY1 - c.reachY0), RowSpan{});
      for (int y = c.reachY0; y < c.reachY1; ++y) {
        RowSpan& r = rows[size_t(y - c.reachY0)];
        if (!rowSpan(c, y, &r.xs, &r.xe)) {
          r.xs = r.xe = 0;
          continue;
        }
        SpanStart start = spanStart(c, y, r.xs);
        r.u = start.u;
        r.v = start.v;
      }
      c.spans = rows.data();  // stays put when the list of tables grows
      c.spansTop = c.reachY0;
    }
  }

  // Pixel caches by FrameQuad::pixelsKey, and the pixels they hold together.
  std::unordered_map<uint64_t, PixelCache> pixelCaches;
  int64_t cachedPixels = 0;

  // Separable quads whose pixels have stayed the same for three frames (their tint may change)
  // draw from those pixels as worked out then, where the frame is redrawn, within a budget of
  // twice the frame's pixels: a still background, the pot, the fading top of the liquid under
  // what turns and moves.
  void usePixelCaches(const Image& dst) {
    FrameList& f = frame;
    const int64_t budget = 2 * int64_t(dst.width()) * dst.height();
    for (size_t i = 0; i < f.cmds.size(); ++i) {
      DrawCmd& c = f.cmds[i];
      if (!c.separable || c.copy || !c.straight || c.mode == BlendMode::General) continue;
      if (int64_t(c.reachX1 - c.reachX0) * (c.reachY1 - c.reachY0) < 8 * DamageGrid::kTile * DamageGrid::kTile)
        continue;
      const FrameQuad& q = f.quads[i];
      PixelCache& pc = pixelCaches[q.pixelsKey()];
      bool sameBox = pc.box.x0 == c.reachX0 && pc.box.y0 == c.reachY0 && pc.box.x1 == c.reachX1 &&
                     pc.box.y1 == c.reachY1;
      if (pc.frames == 0 || !pc.quad.samePixels(q) || (pc.size && !sameBox)) {
        cachedPixels -= pc.size;
        pc = PixelCache{};
        pc.quad = q;
      }
      if (pc.lastFrame != frameNumber) {
        pc.lastFrame = frameNumber;
        ++pc.frames;
      }
      if (!pc.size) {
        int64_t size = int64_t(c.reachX1) * (c.reachY1 - c.reachY0);
        if (pc.frames < 3 || cachedPixels + size > budget || !drawnInBoxes(c, int32_t(i))) continue;
        workOut(pc, c, size);
      }
      c.cached = &pc.pixels;
    }
  }

  bool drawnInBoxes(const DrawCmd& c, int32_t index) const {
    const FrameList& f = frame;
    for (size_t b = 0; b < f.boxes.size(); ++b) {
      const ClipBox& w = f.boxes[b];
      if (f.firsts[b] <= index && c.reachX1 > w.x0 && c.reachX0 < w.x1 && c.reachY1 > w.y0 && c.reachY0 < w.y1)
        return true;
    }
    return false;
  }

  // The quad untinted over transparent black, which leaves its pixels as they are before
  // blending.
  void workOut(PixelCache& pc, const DrawCmd& c, int64_t size) {
    ClipBox box{c.reachX0, c.reachY0, c.reachX1, c.reachY1};
    pc.box = box;
    pc.storage.reset(new uint32_t[size_t(size)]);
    pc.pixels = {pc.storage.get(), box.x1, box.y1, box.y0};
    for (int y = box.y0; y < box.y1; ++y) std::fill(pc.pixels.row(y) + box.x0, pc.pixels.row(y) + box.x1, 0u);
    DrawCmd source = c;
    source.mode = BlendMode::Over;
    source.color = 0xffffffffu;
    source.modulate = false;
    source.clearFirst = false;
    source.cached = nullptr;
    drawRows(source, pc.pixels, box.y0, box.y1, *kernels, box);
    pc.size = size;
    cachedPixels += size;
  }

  // A quad prepared for drawing. When its picture has stayed the same for two frames, the
  // blocks of its region are known, and a large quad's pixels are limited to what its content
  // can reach.
  bool prepareLimited(const Quad& quad, const ClipBox& clip, DrawCmd& cmd) {
    if (!prepare(quad, clip, cmd)) return false;
    int64_t area = int64_t(cmd.x1 - cmd.x0) * (cmd.y1 - cmd.y0);
    if (!fastPaths || cmd.mode == BlendMode::General || area < (1 << 12)) return true;
    ContentBox& e = contents[quad.image];
    uint64_t version = quad.image->version();
    if (e.version != version) e = {version, frameNumber, 1, false, {}, nullptr, {}};
    if (e.lastFrame != frameNumber) {
      e.lastFrame = frameNumber;
      ++e.frames;
    }
    if (e.frames < 2) return true;
    knowBlocks(e, *quad.image, cmd);
    if (area < (1 << 16)) return true;
    if (!e.known) {
      e.box = contentOf(*quad.image);
      e.known = true;
    }
    limitReach(cmd, quad, e);
    return cmd.reachX0 < cmd.reachX1 && cmd.reachY0 < cmd.reachY1;
  }

  void flush() {
    if (queue.empty()) return;
    BandJob job{queue.data(), queue.size(), surfaceOf(*queueTarget), kernels};
    pool.run(drawBand, &job);
    queue.clear();
    queueTarget = nullptr;
  }

  void takeClear(Image& dst, DrawCmd& cmd) {
    cmd.separable = cmd.separable && fastPaths;
    cmd.transposed = cmd.transposed && fastPaths;
    cmd.straight = cmd.straight && fastPaths;
    if (clearTarget != &dst) return;
    cmd.clearFirst = true;
    cmd.clearPixel = clearPixel;
    clearTarget = nullptr;
  }

  // Draws a prepared quad on `dst`, or queues it for the bands.
  void drawCmd(Image& dst, DrawCmd&& cmd, const Image* image) {
    takeClear(dst, cmd);
    if (threads == 1) {
      drawRows(cmd, surfaceOf(dst), 0, dst.height(), *kernels, {0, 0, dst.width(), dst.height()});
      return;
    }
    if (queueTarget != &dst) flush();
    // An image nobody owns through a reference may be gone before the queue is drawn.
    if (image->refCount() > 0) cmd.hold = image;
    queue.push_back(std::move(cmd));
    queueTarget = &dst;
    if (!queue.back().hold) flush();
  }

  void drawNow(Image& dst, const Quad& quad, const ClipBox& clip, Renderer::Target* target = nullptr) {
    DrawCmd cmd;
    if (!prepareLimited(quad, clip, cmd)) return;
    if (target) {
      target->x0 = std::min(target->x0, cmd.x0);
      target->y0 = std::min(target->y0, cmd.y0);
      target->x1 = std::max(target->x1, cmd.x1);
      target->y1 = std::max(target->y1, cmd.y1);
    }
    drawCmd(dst, std::move(cmd), quad.image);
  }

  // The frame buffer cleared: its quads are compared with the last frame's from here on.
  void startFrameList(Image& dst, uint32_t pixel) {
    FrameList& f = frame;
    if (f.cleared && !f.deferring) {
      // Drawn in full already this frame: the rest is drawn at once too.
      f.quads.clear();
      clearTarget = &dst;
      clearPixel = pixel;
      f.clearPixel = pixel;
      return;
    }
    f.cleared = f.deferring = true;
    f.clearPixel = pixel;
    f.cmds.clear();
    f.quads.clear();
  }

  // A quad on the frame buffer after its clear.
  void frameQuad(Image& dst, const Quad& quad, const ClipBox& clip) {
    FrameList& f = frame;
    DrawCmd cmd;
    if (!prepareLimited(quad, clip, cmd)) return;
    f.quads.emplace_back(quad, clip, cmd);
    if (f.deferring && quad.image->refCount() == 0) drawInFull();
    if (!f.deferring) {
      drawCmd(dst, std::move(cmd), quad.image);
      return;
    }
    takeClear(dst, cmd);
    cmd.hold = quad.image;
    f.cmds.push_back(std::move(cmd));
  }

  // The quads put off so far drawn over the clear, every pixel; the frame goes on drawing at once.
  void drawInFull() {
    FrameList& f = frame;
    f.deferring = false;
    Image& dst = *f.frameBuffer;
    if (f.cmds.empty()) {
      clearTarget = &dst;
      clearPixel = f.clearPixel;
      return;
    }
    f.cmds.front().clearFirst = true;
    f.cmds.front().clearPixel = f.clearPixel;
    flush();
    BandJob job{f.cmds.data(), f.cmds.size(), surfaceOf(dst), kernels};
    pool.run(drawBand, &job);
    f.cmds.clear();
  }

  // A render target about to be drawn: quads put off that read it must be drawn first.
  void targetComing(const Image& target) {
    FrameList& f = frame;
    if (!f.deferring) return;
    bool read = &target == f.frameBuffer;
    for (const DrawCmd& c : f.cmds) read = read || c.hold.get() == &target;
    if (read) drawInFull();
  }

  // The end of the frame: what was put off is drawn where the frame differs from the last one.
  void endFrameList() {
    FrameList& f = frame;
    if (!f.frameBuffer) return;
    Image& dst = *f.frameBuffer;
    if (f.deferring) {
      flush();
      bool reuse = f.kept && f.lastValid && f.lastWidth == dst.width() && f.lastHeight == dst.height() &&
                   f.lastClear == f.clearPixel && f.lastVersion == dst.version();
      if (reuse) {
        f.grid.reset(dst.width(), dst.height());
        markChanges(f.last, f.quads, changes, f.grid);
        // Redrawing most of the frame box by box costs more than drawing it whole.
        reuse = f.grid.area() * 4 <= int64_t(dst.width()) * dst.height() * 3;
        if (reuse) f.grid.occlude(f.cmds);
      }
      if (!reuse && fastPaths) {
        // Drawn whole, box by box all the same when opaque pictures hide enough of what lies
        // under them.
        f.grid.reset(dst.width(), dst.height());
        std::fill(f.grid.marked.begin(), f.grid.marked.end(), 1);
        f.grid.occlude(f.cmds);
        reuse = f.grid.hidden() * 8 >= int64_t(f.grid.marked.size());
      }
      if (reuse) {
        f.grid.boxes(f.boxes, f.firsts);
        if (!f.boxes.empty()) {
          for (DrawCmd& c : f.cmds) c.clearFirst = false;
          usePixelCaches(dst);
          useRowSpans();
          DamageJob job{f.cmds.data(),  f.cmds.size(),  f.boxes.data(), f.firsts.data(),
                        f.boxes.size(), surfaceOf(dst), f.clearPixel,   kernels};
          pool.run(damageBand, &job);
        }
        f.cmds.clear();
        f.deferring = false;
      } else {
        drawInFull();
      }
    }
    settleTargets();
    f.lastValid = f.cleared;
    f.last.swap(f.quads);
    f.quads.clear();
    f.lastWidth = dst.width();
    f.lastHeight = dst.height();
    f.lastClear = f.clearPixel;
    f.lastVersion = dst.version();
    f.frameBuffer = nullptr;
    for (auto it = changes.begin(); it != changes.end();) {
      bool read = false;
      for (const FrameQuad& q : f.last) read = read || q.quad.image == it->first;
      if (!read) {
        it = changes.erase(it);
        continue;
      }
      // From here on, changes are counted from the texels this frame showed.
      it->second = {it->second.to, it->second.to, false, {0, 0, 0, 0}};
      ++it;
    }
    for (auto it = contents.begin(); it != contents.end();)
      it = it->second.lastFrame == frameNumber ? std::next(it) : contents.erase(it);
    for (auto it = pixelCaches.begin(); it != pixelCaches.end();) {
      if (it->second.lastFrame == frameNumber) {
        ++it;
        continue;
      }
      cachedPixels -= it->second.size;
      it = pixelCaches.erase(it);
    }
  }

  // A render target's drawing done: what it changed is noted, joined to what came just before.
  void noteTargetDrawn(const Renderer::Target& t) {
    uint64_t end = t.image->version();
    if (end == t.startVersion || t.image == frame.frameBuffer) return;
    TargetChange& c = changes[t.image];
    if (c.to == t.startVersion && !t.cleared) {
      c.to = end;
      if (t.x0 < t.x1 && t.y0 < t.y1) {
        if (c.box.x0 < c.box.x1 && c.box.y0 < c.box.y1) {
          c.box = {std::min(c.box.x0, t.x0), std::min(c.box.y0, t.y0), std::max(c.box.x1, t.x1),
                   std::max(c.box.y1, t.y1)};
        } else {
          c.box = {t.x0, t.y0, t.x1, t.y1};
        }
      }
      return;
    }
    c = {t.startVersion, end, t.cleared, {t.x0, t.y0, t.x1, t.y1}};
  }

  // Queued quads drawn and a pending clear filled: the targets hold their final bytes.
  void settleTargets() {
    flush();
    if (!clearTarget) return;
    FillJob job{surfaceOf(*clearTarget), clearPixel, kernels};
    clearTarget = nullptr;
    pool.run(fillBand, &job);
  }

  void settle() {
    endFrameList();
    settleTargets();
  }
};

Renderer::Renderer() : state_(new State) { setSimdLevel(bestSimdLevel()); }

Renderer::~Renderer() {
  // Queued quads are dropped, not drawn: their target may already be gone.
  state_->queue.clear();
  for (Target* t : targets_) delete t;
  delete state_;
}

namespace {

const raster::Kernels* kernelsFor(Renderer::SimdLevel level) {
  switch (level) {
    case Renderer::SimdLevel::Scalar:
      return &raster::scalarKernels();
    case Renderer::SimdLevel::Sse2:
      return raster::sse2Kernels();
    case Renderer::SimdLevel::Avx2:
      return raster::avx2Kernels();
    case Renderer::SimdLevel::Avx512:
      return raster::avx512Kernels();
    case Renderer::SimdLevel::Neon:
      return raster::neonKernels();
  }
  return nullptr;
}

}  // namespace

bool Renderer::simdLevelSupported(SimdLevel level) { return kernelsFor(level) != nullptr; }

Renderer::SimdLevel Renderer::bestSimdLevel() {
  for (SimdLevel level : {SimdLevel::Avx512, SimdLevel::Avx2, SimdLevel::Sse2, SimdLevel::Neon})
    if (simdLevelSupported(level)) return level;
  return SimdLevel::Scalar;
}

void Renderer::setSimdLevel(SimdLevel level) {
  if (!simdLevelSupported(level)) level = bestSimdLevel();
  if (level == state_->level && state_->kernels == kernelsFor(level)) return;
  state_->flush();
  state_->kernels = kernelsFor(level);
  state_->level = level;
}

Renderer::SimdLevel Renderer::simdLevel() const { return state_->level; }

void Renderer::beginFrame(Image& frameBuffer, float pixelsPerPoint, bool keptSinceLastFrame) {
  state_->settle();
  State::FrameList& f = state_->frame;
  ++state_->frameNumber;
  f.frameBuffer = &frameBuffer;
  f.kept = keptSinceLastFrame;
  f.cleared = f.deferring = false;
  for (Target* t : targets_) delete t;
  targets_.clear();
  targets_.push_back(new Target{&frameBuffer, false, pixelsPerPoint});
}

void Renderer::endFrame() {
  state_->settle();
  for (Target* t : targets_) delete t;
  targets_.clear();
}

void Renderer::pushTarget(Image& target, bool rowsBottomUp, float pixelsPerPoint) {
  state_->targetComing(target);
  state_->settleTargets();
  targets_.push_back(new Target{&target, rowsBottomUp, pixelsPerPoint, target.version(), false,
                                target.width(), target.height(), 0, 0});
}

void Renderer::popTarget() {
  if (targets_.empty()) return;
  if (targets_.size() == 1) state_->endFrameList();
  state_->settleTargets();
  if (targets_.back()->startVersion) state_->noteTargetDrawn(*targets_.back());  // pushed, not the frame
  delete targets_.back();
  targets_.pop_back();
}

bool Renderer::hasTarget() const { return !targets_.empty(); }

void Renderer::clear(Color4F color) {
  if (targets_.empty()) return;
  state_->flush();
  uint8_t a = unitToByte(color.a);
  auto premultiplied = [a](float v) { return uint8_t(raster::mul255(unitToByte(v), a)); };
  // Folded into the next quad's rows, so that the frame is written once instead of twice.
  Image& dst = *targets_.back()->image;
  uint32_t pixel = Image::pack(premultiplied(color.r), premultiplied(color.g), premultiplied(color.b), a);
  if (state_->fastPaths && targets_.size() == 1 && &dst == state_->frame.frameBuffer) {
    state_->startFrameList(dst, pixel);
    return;
  }
  targets_.back()->cleared = true;
  state_->clearTarget = &dst;
  state_->clearPixel = pixel;
  if (!state_->fastPaths) state_->settleTargets();
}

Affine Renderer::pointsToTarget() const {
  if (targets_.empty()) return Affine::identity();
  const Target& t = *targets_.back();
  float s = t.pixelsPerPoint;
  if (t.rowsBottomUp) return Affine::scaling(s, s);
  return {s, 0, 0, -s, 0, float(t.image->height())};
}

float Renderer::pixelsPerPoint() const { return targets_.empty() ? 1.0f : targets_.back()->pixelsPerPoint; }

void Renderer::drawQuad(const Quad& quad) {
  if (targets_.empty()) return;
  const Target& target = *targets_.back();
  Image& dst = *target.image;
  ClipBox clip{0, 0, dst.width(), dst.height()};
  if (state_->scissorOn) {
    int64_t bx0 = state_->boxX, bx1 = bx0 + state_->boxW;
    int64_t by0 = state_->boxY, by1 = by0 + state_->boxH;
    if (!target.rowsBottomUp) {
      int64_t h = dst.height();
      std::swap(by0, by1);
      by0 = h - by0;
      by1 = h - by1;
    }
    clip.x0 = int(std::clamp<int64_t>(bx0, 0, dst.width()));
    clip.x1 = int(std::clamp<int64_t>(bx1, 0, dst.width()));
    clip.y0 = int(std::clamp<int64_t>(by0, 0, dst.height()));
    clip.y1 = int(std::clamp<int64_t>(by1, 0, dst.height()));
  }
  State& st = *state_;
  if (targets_.size() == 1 && &dst == st.frame.frameBuffer) {
    if (st.frame.cleared) {
      st.frameQuad(dst, quad, clip);
      return;
    }
    // Drawn over whatever the frame buffer held: the next frame cannot build on this one.
    st.frame.lastValid = false;
  }
  st.drawNow(dst, quad, clip, targets_.back());
}

void Renderer::enableScissor() { state_->scissorOn = true; }

void Renderer::setScissorBox(int x, int y, int width, int height) {
  state_->boxX = x;
  state_->boxY = y;
  state_->boxW = std::max(0, width);
  state_->boxH = std::max(0, height);
}

void Renderer::disableScissor() { state_->scissorOn = false; }

bool Renderer::scissorEnabled() const { return state_->scissorOn; }

void Renderer::setThreadCount(int threads) {
  threads = std::clamp(threads, 1, 64);
  if (threads == state_->threads) return;
  state_->flush();
  state_->threads = threads;
  state_->pool.resize(threads);
}

int Renderer::threadCount() const { return state_->threads; }

void Renderer::setFastPaths(bool on) {
  state_->settle();
  state_->fastPaths = on;
}

bool Renderer::fastPaths() const { return state_->fastPaths; }

}  // namespace gd
