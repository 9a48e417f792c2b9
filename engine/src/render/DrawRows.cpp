#include "render/DrawRows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gd::render {

namespace {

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

}  // namespace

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

namespace {

// One axis of the sampled region: the clamp of its fixed-point coordinates and its texels.
struct Axis {
  int32_t min, max;
  int first, last;
};

Axis axisU(const raster::Sampler& s) { return {s.minU, s.maxU, s.left, s.right}; }
Axis axisV(const raster::Sampler& s) { return {s.minV, s.maxV, s.top, s.bottom}; }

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
            int spanXe, uint32_t* dstRow, uint32_t* scratch, bool ontoClear = false) {
    if (spanXs != xs || spanXe != xe || alongStart != start)
      build(spanXs, spanXe, alongStart, alongStep, along, lines.origin);
    int32_t t = std::clamp(across, acrossAxis.min, acrossAxis.max);
    int line = std::min(t >> raster::kFixedShift, acrossAxis.last - 1);
    int f = (t - (line << raster::kFixedShift)) >> 9;
    const uint16_t* first = filtered(lines, k, line, line + 1);
    const uint16_t* second = filtered(lines, k, line + 1, line);
    for (int x = xs; x < xe; x += raster::kChunk) {
      int n = std::min(raster::kChunk, xe - x), o = x - xs;
      if (ontoClear) {
        k.combineRowsOverPixel(first + 4 * o, second + 4 * o, f, n, c.color, c.clearPixel, dstRow + x);
        continue;
      }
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

}  // namespace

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
  // The clear under a separable quad's span is blended under its pixels as they are written,
  // rather than filled first, where the kernels can: the span's pixels are then written once.
  const bool clearUnder = c.clearFirst && c.separable && !c.copy && !c.cached && c.mode == BlendMode::Over &&
                          k.combineRowsOverPixel;
  for (int y = y0; y < y1; ++y) {
    uint32_t* dstRow = dst.row(y);
    if (clearUnder) {
      int from = 0, to = 0;
      if (y >= c.reachY0 && y < c.reachY1) {
        if (!(c.straight && spanKnown)) spanKnown = rowSpan(c, y, &xs, &xe);
        if (spanKnown) {
          from = std::max(xs, wx0);
          to = std::min(xe, wx1);
        }
      }
      if (from >= to) {
        k.fill(dstRow, dst.width, c.clearPixel);
        continue;
      }
      k.fill(dstRow, from, c.clearPixel);
      k.fill(dstRow + to, dst.width - to, c.clearPixel);
      SpanStart start = spanStart(c, y, xs);
      sr.span(c, k, lines, stepped(start.u, from - xs, c.du), c.du, axisU(c.sampler), start.v,
              axisV(c.sampler), from, to, dstRow, scratch, true);
      continue;
    }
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
      if (c.modulate && c.mode == BlendMode::Over && k.modulateOver) {
        k.modulateOver(src + from, dstRow + from, to - from, c.color);
        continue;
      }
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

void fillBand(void* context, int band, int bands) {
  const FillJob& job = *static_cast<const FillJob*>(context);
  int h = job.target.height;
  int yBegin = int(int64_t(h) * band / bands), yEnd = int(int64_t(h) * (band + 1) / bands);
  for (int y = yBegin; y < yEnd; ++y) job.kernels->fill(job.target.row(y), job.target.width, job.pixel);
}

}  // namespace gd::render
