#include "gd/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "render/Raster.h"
#include "render/WorkerPool.h"

namespace gd {

struct Renderer::Target {
  Image* image = nullptr;
  bool rowsBottomUp = false;
  float pixelsPerPoint = 1;
};

namespace {

using raster::BlendMode;

// A non-horizontal edge of a quad, stored from its upper to its lower end (in storage rows) so
// that two quads sharing an edge compute bit-identical crossings.
struct Edge {
  double xa, ya, yb, slope;
};

// A quad prepared for drawing: everything a band of rows needs, independent of the band.
struct DrawCmd {
  Ref<const Image> hold;
  raster::Sampler sampler;
  Edge edges[4];
  int edgeCount = 0;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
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

bool prepare(const Quad& q, const ClipBox& clip, DrawCmd& cmd) {
  if (!q.image || q.image->empty() || clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return false;
  const Affine& m = q.texelToTarget;
  if (!finite(m)) return false;
  double rx0 = std::min(q.texels.minX(), q.texels.maxX()), rx1 = std::max(q.texels.minX(), q.texels.maxX());
  double ry0 = std::min(q.texels.minY(), q.texels.maxY()), ry1 = std::max(q.texels.minY(), q.texels.maxY());
  if (!(rx1 > rx0 && ry1 > ry0) || !std::isfinite(rx1 - rx0) || !std::isfinite(ry1 - ry0)) return false;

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
  cmd.edgeCount = 0;
  for (int i = 0; i < 4; ++i) {
    int j = (i + 1) % 4;
    if (vy[i] == vy[j]) continue;
    int t = vy[i] < vy[j] ? i : j, u = t == i ? j : i;
    cmd.edges[cmd.edgeCount++] = {vx[t], vy[t], vy[u], (vx[u] - vx[t]) / (vy[u] - vy[t])};
  }
  double xmin = *std::min_element(vx, vx + 4), xmax = *std::max_element(vx, vx + 4);
  double ymin = *std::min_element(vy, vy + 4), ymax = *std::max_element(vy, vy + 4);
  // Pixel centres on the upper and left edges are inside, on the lower and right ones outside.
  cmd.x0 = int(std::clamp(std::ceil(xmin - 0.5), double(clip.x0), double(clip.x1)));
  cmd.x1 = int(std::clamp(std::ceil(xmax - 0.5), double(clip.x0), double(clip.x1)));
  cmd.y0 = int(std::clamp(std::ceil(ymin - 0.5), double(clip.y0), double(clip.y1)));
  cmd.y1 = int(std::clamp(std::ceil(ymax - 0.5), double(clip.y0), double(clip.y1)));
  if (cmd.x0 >= cmd.x1 || cmd.y0 >= cmd.y1) return false;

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

// Texels of an exact copy for columns [xs, xe) of a row, or false when they would leave the
// region (the filtered path clamps instead).
bool copySpan(const DrawCmd& c, const raster::Kernels& k, int y, int xs, int xe, uint32_t* dstRow,
              uint32_t* scratch) {
  const raster::Sampler& s = c.sampler;
  int row = c.copyDirY * y + c.copyOffY;
  int first = c.copyDirX * xs + c.copyOffX, last = c.copyDirX * (xe - 1) + c.copyOffX;
  if (row < s.top || row > s.bottom || std::min(first, last) < s.left || std::max(first, last) > s.right)
    return false;
  const uint32_t* srcRow = s.texels + std::ptrdiff_t(row) * s.stride;
  for (int x = xs; x < xe; x += raster::kChunk) {
    int n = std::min(raster::kChunk, xe - x);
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

void filterSpan(const DrawCmd& c, const raster::Kernels& k, SpanStart start, int from, int to,
                uint32_t* dstRow, uint32_t* scratch) {
  int xs = start.xs;
  int32_t u = start.u, v = start.v;
  for (int x = from; x < to; x += raster::kChunk) {
    int n = std::min(raster::kChunk, to - x);
    uint32_t o = uint32_t(x - xs);
    k.bilinear(c.sampler, int32_t(uint32_t(u) + o * uint32_t(c.du)),
               int32_t(uint32_t(v) + o * uint32_t(c.dv)), c.du, c.dv, n, scratch);
    if (c.modulate) k.modulate(scratch, n, c.color);
    blendSpan(c, k, scratch, dstRow + x, n);
  }
}

// One axis of the sampled region: the clamp of its fixed-point coordinates and its texels.
struct Axis {
  int32_t min, max;
  int first, last;
};

Axis axisU(const raster::Sampler& s) { return {s.minU, s.maxU, s.left, s.right}; }
Axis axisV(const raster::Sampler& s) { return {s.minV, s.maxV, s.top, s.bottom}; }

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

void drawRows(const DrawCmd& c, Image& dst, int yBegin, int yEnd, const raster::Kernels& k) {
  uint32_t scratch[raster::kChunk + 8];
  int y0 = std::max(yBegin, c.y0), y1 = std::min(yEnd, c.y1);
  if (c.clearFirst) {
    // Every row of the band gets the clear, those the quad misses included.
    y0 = std::max(yBegin, 0);
    y1 = std::min(yEnd, dst.height());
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
      k.fill(dstRow, dst.width(), c.clearPixel);
      if (y < c.y0 || y >= c.y1) continue;
    }
    // Straight side edges give every row the same span.
    if (!(c.straight && spanKnown)) {
      spanKnown = rowSpan(c, y, &xs, &xe);
      if (!spanKnown) continue;
    }
    if (c.copy && copySpan(c, k, y, xs, xe, dstRow, scratch)) continue;
    SpanStart start = spanStart(c, y, xs);
    if (c.separable) {
      sr.span(c, k, lines, start.u, c.du, axisU(c.sampler), start.v, axisV(c.sampler), xs, xe, dstRow,
              scratch);
    } else if (c.transposed && turnedHolds(c, sr, start, turned, lines, y, y1, xs, xe)) {
      sr.span(c, k, lines, start.v, c.dv, axisV(c.sampler), start.u, axisU(c.sampler), xs, xe, dstRow,
              scratch);
    } else {
      filterSpan(c, k, start, xs, xe, dstRow, scratch);
    }
  }
}

struct BandJob {
  const DrawCmd* cmds;
  size_t count;
  Image* target;
  const raster::Kernels* kernels;
};

// Rows per strip; band b draws strips b, b + bands, b + 2 * bands, ... so that work crowded into
// one part of the frame is still shared out.
constexpr int kStripRows = 16;

void drawBand(void* context, int band, int bands) {
  const BandJob& job = *static_cast<const BandJob*>(context);
  int period = kStripRows * bands;
  for (size_t i = 0; i < job.count; ++i) {
    const DrawCmd& c = job.cmds[i];
    int first = c.clearFirst ? 0 : c.y0, end = c.clearFirst ? job.target->height() : c.y1;
    int start = first - first % period + band * kStripRows;
    for (int y = start; y < end; y += period) drawRows(c, *job.target, y, y + kStripRows, *job.kernels);
  }
}

struct FillJob {
  Image* target;
  uint32_t pixel;
  const raster::Kernels* kernels;
};

void fillBand(void* context, int band, int bands) {
  const FillJob& job = *static_cast<const FillJob*>(context);
  int h = job.target->height();
  int yBegin = int(int64_t(h) * band / bands), yEnd = int(int64_t(h) * (band + 1) / bands);
  for (int y = yBegin; y < yEnd; ++y) job.kernels->fill(job.target->row(y), job.target->width(), job.pixel);
}

// The frame buffer as a clear and the first quads drawn after it left it, with what they were
// drawn from. When the next frame starts with the same clear and the same quads of the same
// texels (a still background and whatever stands still on it), copying the frame back gives the
// same bytes at a fraction of the cost of drawing them again.
struct StillStart {
  // One quad of the last frames, in drawing order from the clear.
  struct Record {
    Quad quad;
    ClipBox clip{};
    raster::Sampler region;        // the texels its pixels can reach
    std::vector<uint32_t> texels;  // and their values, once the same quad came twice
    bool copied = false;
    int64_t area = 0;
    ClipBox box{};  // the pixels it may draw
  };
  // Quads put off while they match the kept frame's: drawn after all when a later one differs.
  struct Pending {
    Quad quad;
    ClipBox clip;
    Ref<const Image> hold;
  };
  static constexpr size_t kMaxRecords = 64;

  Image* target = nullptr;
  int width = 0, height = 0;
  uint32_t clearPixel = 0;
  std::vector<Record> records;
  // `frame` holds the target as the clear and records [0, kept) left it.
  size_t kept = 0;
  std::vector<uint32_t> frame;

  // This frame: quads since the clear are compared with the records while `tracking`, and have
  // all matched them while `open`.
  bool tracking = false, open = false;
  size_t at = 0;
  int64_t matchedArea = 0;
  std::vector<Pending> pending;

  // `drawnOver` holds the boxes of what was drawn on the target since `frame` was copied from or
  // to it, unless `overflow` (more boxes than are worth copying one by one). While `mendable`,
  // the target holds `frame` outside them; while `restored`, it holds `frame` as copied back
  // this frame outside them, so the frame a longer run of still quads leaves can be kept by
  // copying only those boxes.
  static constexpr size_t kMaxBoxes = 256;
  bool mendable = false, restored = false, overflow = false;
  std::vector<ClipBox> drawnOver;

  void drewOn(const Image& dst, const DrawCmd& cmd) {
    if (&dst != target || overflow) return;
    if (drawnOver.size() == kMaxBoxes) {
      overflow = true;
      return;
    }
    drawnOver.push_back({cmd.x0, cmd.y0, cmd.x1, cmd.y1});
  }
  void synced() {
    drawnOver.clear();
    overflow = false;
  }

  // Copies the boxes from one frame-sized block of pixels to the other; boxes overlapping on a
  // row are copied as one span, so no pixel is copied twice.
  void copyBoxes(const std::vector<ClipBox>& boxes, const uint32_t* from, uint32_t* to) const {
    int yBegin = height, yEnd = 0;
    for (const ClipBox& box : boxes) {
      yBegin = std::min(yBegin, box.y0);
      yEnd = std::max(yEnd, box.y1);
    }
    std::vector<std::pair<int, int>> spans;
    size_t w = size_t(width);
    for (int y = yBegin; y < yEnd; ++y) {
      spans.clear();
      for (const ClipBox& box : boxes)
        if (y >= box.y0 && y < box.y1) spans.push_back({box.x0, box.x1});
      std::sort(spans.begin(), spans.end());
      for (size_t i = 0; i < spans.size();) {
        int x0 = spans[i].first, x1 = spans[i].second;
        for (++i; i < spans.size() && spans[i].first <= x1; ++i) x1 = std::max(x1, spans[i].second);
        size_t at = size_t(y) * w + size_t(x0);
        std::memcpy(to + at, from + at, size_t(x1 - x0) * sizeof(uint32_t));
      }
    }
  }
  void overwritten(const Image& dst) {
    if (&dst == target) mendable = restored = false;
  }

  static bool sameQuad(const Quad& a, const Quad& b) {
    const Affine &m = a.texelToTarget, &n = b.texelToTarget;
    return a.image == b.image && a.texels == b.texels && a.color == b.color && a.blend == b.blend &&
           m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty;
  }
  static bool sameClip(const ClipBox& a, const ClipBox& b) {
    return a.x0 == b.x0 && a.x1 == b.x1 && a.y0 == b.y0 && a.y1 == b.y1;
  }

  // The part of the sampled region the quad's pixels can reach: the texel coordinates of the
  // corners of its box of pixel centres, two texels wider each way for the fixed-point steps.
  static raster::Sampler reachable(const DrawCmd& c) {
    raster::Sampler s = c.sampler;
    double umin = 1e300, umax = -1e300, vmin = 1e300, vmax = -1e300;
    for (double px : {c.x0 + 0.5, c.x1 - 0.5})
      for (double py : {c.y0 + 0.5, c.y1 - 0.5}) {
        double u = c.ia * px + c.ic * py + c.itx - 0.5, v = c.ib * px + c.id * py + c.ity - 0.5;
        umin = std::min(umin, u);
        umax = std::max(umax, u);
        vmin = std::min(vmin, v);
        vmax = std::max(vmax, v);
      }
    auto clampTo = [](double t, int lo, int hi) { return int(std::clamp(t, double(lo), double(hi))); };
    s.left = clampTo(std::floor(umin) - 2, c.sampler.left, c.sampler.right);
    s.right = clampTo(std::floor(umax) + 3, c.sampler.left, c.sampler.right);
    s.top = clampTo(std::floor(vmin) - 2, c.sampler.top, c.sampler.bottom);
    s.bottom = clampTo(std::floor(vmax) + 3, c.sampler.top, c.sampler.bottom);
    return s;
  }

  // The texels of a region, row after row.
  static void regionTexels(const raster::Sampler& s, std::vector<uint32_t>& out) {
    size_t w = size_t(s.right - s.left + 1);
    out.resize(w * size_t(s.bottom - s.top + 1));
    for (int y = s.top; y <= s.bottom; ++y)
      std::memcpy(out.data() + size_t(y - s.top) * w, s.texels + std::ptrdiff_t(y) * s.stride + s.left,
                  w * sizeof(uint32_t));
  }

  static bool sameTexels(const Record& r, const raster::Sampler& s) {
    const raster::Sampler& k = r.region;
    if (!r.copied || s.left != k.left || s.right != k.right || s.top != k.top || s.bottom != k.bottom)
      return false;
    size_t w = size_t(s.right - s.left + 1);
    for (int y = s.top; y <= s.bottom; ++y)
      if (std::memcmp(r.texels.data() + size_t(y - s.top) * w,
                      s.texels + std::ptrdiff_t(y) * s.stride + s.left, w * sizeof(uint32_t)) != 0)
        return false;
    return true;
  }

  // Notes quad `at` of this frame in the records, once the frame stopped matching them; `stale`
  // says that its texels differ from the record's.
  void note(const Quad& q, const ClipBox& clip, const DrawCmd& cmd, bool sameParams, bool stale) {
    if (at >= kMaxRecords) {
      tracking = false;
      return;
    }
    if (at >= records.size()) records.emplace_back();
    Record& r = records[at];
    if (sameParams) {
      // The same quad twice running: its texels are kept to compare the next frame's with.
      if (stale || !r.copied) {
        r.region = reachable(cmd);
        regionTexels(r.region, r.texels);
        r.copied = true;
      }
    } else {
      r.quad = q;
      r.clip = clip;
      r.copied = false;
      r.area = int64_t(cmd.x1 - cmd.x0) * (cmd.y1 - cmd.y0);
      r.box = {cmd.x0, cmd.y0, cmd.x1, cmd.y1};
    }
    ++at;
  }
};
struct CopyJob {
  const uint32_t* from;
  Image* to;
};

void copyBand(void* context, int band, int bands) {
  const CopyJob& job = *static_cast<const CopyJob*>(context);
  size_t n = size_t(job.to->width()) * job.to->height();
  size_t begin = n * size_t(band) / size_t(bands), end = n * size_t(band + 1) / size_t(bands);
  std::memcpy(job.to->data() + begin, job.from + begin, (end - begin) * sizeof(uint32_t));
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
  StillStart still;
  // The frame buffer of this frame holds what this renderer last drew into it.
  bool keptFrame = false;

  void flush() {
    if (queue.empty()) return;
    BandJob job{queue.data(), queue.size(), queueTarget, kernels};
    pool.run(drawBand, &job);
    queue.clear();
    queueTarget = nullptr;
  }

  // Draws a quad on `dst`, or queues it for the bands.
  void drawNow(Image& dst, const Quad& quad, const ClipBox& clip) {
    auto takeClear = [this, &dst](DrawCmd& cmd) {
      cmd.separable = cmd.separable && fastPaths;
      cmd.transposed = cmd.transposed && fastPaths;
      cmd.straight = cmd.straight && fastPaths;
      still.drewOn(dst, cmd);
      if (clearTarget != &dst) return;
      still.overwritten(dst);
      cmd.clearFirst = true;
      cmd.clearPixel = clearPixel;
      clearTarget = nullptr;
    };
    if (threads == 1) {
      DrawCmd cmd;
      if (!prepare(quad, clip, cmd)) return;
      takeClear(cmd);
      drawRows(cmd, dst, 0, dst.height(), *kernels);
      return;
    }
    if (queueTarget != &dst) flush();
    queue.emplace_back();
    DrawCmd& cmd = queue.back();
    if (!prepare(quad, clip, cmd)) {
      queue.pop_back();
      return;
    }
    takeClear(cmd);
    queueTarget = &dst;
    // An image nobody owns through a reference may be gone before the queue is drawn.
    if (quad.image->refCount() > 0) {
      cmd.hold = quad.image;
    } else {
      flush();
    }
  }

  // A clear of the frame buffer: the quads that follow are compared with the last frames'.
  void startStill(Image& dst, uint32_t pixel) {
    StillStart& st = still;
    if (st.target != &dst || st.width != dst.width() || st.height != dst.height() || st.clearPixel != pixel) {
      st.records.clear();
      st.kept = 0;
      st.mendable = st.restored = false;
      st.target = &dst;
      st.width = dst.width();
      st.height = dst.height();
      st.clearPixel = pixel;
    }
    st.tracking = st.open = true;
    st.at = 0;
    st.matchedArea = 0;
    st.pending.clear();
    st.restored = false;
  }

  // The kept frame copied back, for the quads put off that it already holds.
  void restoreStill(Image& dst) {
    StillStart& st = still;
    flush();
    clearTarget = nullptr;
    st.pending.clear();
    if (st.mendable && !st.overflow) {
      // Only what the last frame drew over the kept part needs it back.
      st.copyBoxes(st.drawnOver, st.frame.data(), dst.data());
    } else {
      CopyJob job{st.frame.data(), &dst};
      pool.run(copyBand, &job);
    }
    st.synced();
    st.mendable = keptFrame;
    st.restored = true;
  }

  // The frame stopped matching the records after `at` quads: what was put off is drawn, and
  // the frame is kept as those quads left it when that is new and they cover much of it.
  void closeStill() {
    StillStart& st = still;
    if (!st.open) return;
    st.open = false;
    if (st.at < st.kept) {
      std::vector<StillStart::Pending> put;
      put.swap(st.pending);
      for (const StillStart::Pending& p : put) drawNow(*st.target, p.quad, p.clip);
    }
    st.pending.clear();
    if (st.at == st.kept) return;
    // The kept frame and the target now differ only where the quads since the copy drew, or
    // where the kept quads past `at` drew.
    bool grows = st.at > st.kept && st.restored && !st.overflow;
    std::vector<ClipBox> shrunk;
    for (size_t i = st.at; i < st.kept; ++i) shrunk.push_back(st.records[i].box);
    size_t before = st.kept;
    st.kept = 0;
    if (st.at == 0 || st.matchedArea * 2 < int64_t(st.width) * st.height) return;
    flush();
    const Image& dst = *st.target;
    if (grows) {
      st.copyBoxes(st.drawnOver, dst.data(), st.frame.data());
    } else if (st.at < before) {
      st.copyBoxes(shrunk, dst.data(), st.frame.data());
    } else {
      st.frame.assign(dst.data(), dst.data() + size_t(dst.width()) * dst.height());
    }
    st.kept = st.at;
    st.synced();
    st.mendable = keptFrame;
  }

  // The frame stops being compared: a render target or the frame's end comes.
  void endStill() {
    StillStart& st = still;
    if (!st.tracking) return;
    closeStill();
    st.tracking = false;
    if (st.records.size() > st.at) st.records.resize(st.at);
  }

  // A quad on the frame buffer while its quads are compared; true when it needs no drawing now.
  bool stillQuad(Image& dst, const Quad& quad, const ClipBox& clip) {
    StillStart& st = still;
    DrawCmd cmd;
    if (!prepare(quad, clip, cmd)) return true;  // it draws nothing
    bool same = st.at < st.records.size() && StillStart::sameQuad(st.records[st.at].quad, quad) &&
                StillStart::sameClip(st.records[st.at].clip, clip);
    if (st.open) {
      bool match = same && StillStart::sameTexels(st.records[st.at], StillStart::reachable(cmd));
      if (match && st.at >= st.kept) {
        st.matchedArea += st.records[st.at].area;
        ++st.at;
        return false;
      }
      // Put off, unless its image may be gone before it would be drawn.
      if (match && quad.image->refCount() > 0) {
        st.matchedArea += st.records[st.at].area;
        st.pending.push_back({quad, clip, nullptr});
        st.pending.back().hold = quad.image;
        if (++st.at == st.kept) restoreStill(dst);
        return true;
      }
      closeStill();
      st.note(quad, clip, cmd, same, !match);
      return false;
    }
    st.note(quad, clip, cmd, same, false);
    return false;
  }

  // Queued quads drawn and a pending clear filled: the targets hold their final bytes.
  void settle() {
    endStill();
    flush();
    if (!clearTarget) return;
    still.overwritten(*clearTarget);
    FillJob job{clearTarget, clearPixel, kernels};
    clearTarget = nullptr;
    pool.run(fillBand, &job);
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
    case Renderer::SimdLevel::Neon:
      return raster::neonKernels();
  }
  return nullptr;
}

}  // namespace

bool Renderer::simdLevelSupported(SimdLevel level) { return kernelsFor(level) != nullptr; }

Renderer::SimdLevel Renderer::bestSimdLevel() {
  for (SimdLevel level : {SimdLevel::Avx2, SimdLevel::Sse2, SimdLevel::Neon})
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
  state_->keptFrame = keptSinceLastFrame;
  if (!keptSinceLastFrame) state_->still.overwritten(frameBuffer);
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
  state_->settle();
  targets_.push_back(new Target{&target, rowsBottomUp, pixelsPerPoint});
}

void Renderer::popTarget() {
  if (targets_.empty()) return;
  state_->settle();
  delete targets_.back();
  targets_.pop_back();
}

bool Renderer::hasTarget() const { return !targets_.empty(); }

void Renderer::clear(Color4F color) {
  if (targets_.empty()) return;
  state_->endStill();
  state_->flush();
  uint8_t a = unitToByte(color.a);
  auto premultiplied = [a](float v) { return uint8_t(raster::mul255(unitToByte(v), a)); };
  // Folded into the next quad's rows, so that the frame is written once instead of twice.
  Image& dst = *targets_.back()->image;
  state_->clearTarget = &dst;
  state_->clearPixel = Image::pack(premultiplied(color.r), premultiplied(color.g), premultiplied(color.b), a);
  if (!state_->fastPaths) {
    state_->settle();
  } else if (targets_.size() == 1) {
    state_->startStill(dst, state_->clearPixel);
  }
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
  if (st.still.tracking && targets_.size() == 1 && &dst == st.still.target && st.stillQuad(dst, quad, clip))
    return;
  st.drawNow(dst, quad, clip);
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
