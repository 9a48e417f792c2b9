#include "render/DamageGrid.h"

#include <algorithm>
#include <cmath>

#include "render/PictureContent.h"

namespace gd::render {

namespace {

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
bool hidesTile(const FrameQuad& q, const ClipBox& t) {
  const ClipBox &d = q.drawn, &r = q.box;
  if (t.x0 < std::max(d.x0, r.x0) || t.x1 > std::min(d.x1, r.x1) || t.y0 < std::max(d.y0, r.y0) ||
      t.y1 > std::min(d.y1, r.y1))
    return false;
  Footprint f = footprintOf(q.inverse, t);
  // Every pixel centre well inside the region is inside the quad's edges.
  constexpr double kInside = 1e-3;
  if (!(f.umin > q.texU0 + kInside && f.umax < q.texU1 - kInside && f.vmin > q.texV0 + kInside &&
        f.vmax < q.texV1 - kInside))
    return false;
  // The texels sampled: half a texel each way, and the fixed-point steps' slack.
  double slack = stepSlack(d.x1 - d.x0);
  const ClipBox& s = q.region;
  int x0 = std::max(s.x0, int(std::floor(f.umin - 0.5 - slack))),
      x1 = std::min(s.x1 - 1, int(std::floor(f.umax - 0.5 + slack)) + 1);
  int y0 = std::max(s.y0, int(std::floor(f.vmin - 0.5 - slack))),
      y1 = std::min(s.y1 - 1, int(std::floor(f.vmax - 0.5 + slack)) + 1);
  return x0 <= x1 && y0 <= y1 && blocksAre(*q.blocks, x0, y0, x1, y1, BlockOpaque);
}

}  // namespace

void DamageGrid::reset(int w, int h) {
  width = w;
  height = h;
  cols = (w + kTile - 1) / kTile;
  rows = (h + kTile - 1) / kTile;
  marked.assign(size_t(cols) * size_t(rows), 0);
  first.assign(marked.size(), -1);
  extents.assign(marked.size(), Extent{});
}

void DamageGrid::markAll() {
  std::fill(marked.begin(), marked.end(), 1);
  std::fill(extents.begin(), extents.end(), Extent{0, 0, kTile, kTile});
}

void DamageGrid::markPixels(int r, int x0, int x1, int y0, int y1) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width);
  if (x0 >= x1 || y0 >= y1 || r < 0 || r >= rows) return;
  auto ty0 = uint8_t(y0 - r * kTile), ty1 = uint8_t(y1 - r * kTile);
  for (int c = x0 / kTile; c <= (x1 - 1) / kTile; ++c) {
    size_t at = size_t(r) * size_t(cols) + size_t(c);
    marked[at] = 1;
    Extent& e = extents[at];
    e.x0 = std::min(e.x0, uint8_t(std::max(x0 - c * kTile, 0)));
    e.x1 = std::max(e.x1, uint8_t(std::min(x1 - c * kTile, kTile)));
    e.y0 = std::min(e.y0, ty0);
    e.y1 = std::max(e.y1, ty1);
  }
}

void DamageGrid::mark(const FrameQuad& q) {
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
bool DamageGrid::rowExtent(const Edge* edges, int edgeCount, const ClipBox& b, int r, int* x0, int* x1) {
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
void DamageGrid::markEdges(const Edge* edges, int edgeCount, const ClipBox& b) {
  if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
  for (int r = b.y0 / kTile; r <= (b.y1 - 1) / kTile && r < rows; ++r) {
    int x0, x1;
    if (rowExtent(edges, edgeCount, b, r, &x0, &x1))
      markPixels(r, x0, x1, std::max(b.y0, r * kTile), std::min(b.y1, (r + 1) * kTile));
  }
}

// Each tile of the quad's box that some pixel of it could draw from a block that is not all
// zero: the texels its pixel centres map to, half a texel each way and what the fixed-point
// steps along a span can add, clamped to the region as the kernels clamp. Zero texels leave
// the target as it is, so a tile that samples only those cannot change.
void DamageGrid::markContent(const FrameQuad& q) {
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
      ClipBox t = tile(col, row);
      ClipBox part{std::max(t.x0, box.x0), std::max(t.y0, box.y0), std::min(t.x1, box.x1), std::min(t.y1, box.y1)};
      const Extent& e = extents[at];
      bool within = marked[at] && t.x0 + e.x0 <= part.x0 && t.x0 + e.x1 >= part.x1 && t.y0 + e.y0 <= part.y0 &&
                    t.y0 + e.y1 >= part.y1;
      if (!within && reachesContent(part)) markPixels(row, part.x0, part.x1, part.y0, part.y1);
    }
  }
}

void DamageGrid::markBox(const ClipBox& b) {
  if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
  for (int r = std::max(b.y0, 0) / kTile; r <= (b.y1 - 1) / kTile && r < rows; ++r)
    markPixels(r, b.x0, b.x1, std::max(b.y0, r * kTile), std::min(b.y1, (r + 1) * kTile));
}

int64_t DamageGrid::area() const {
  int64_t total = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (marked[size_t(r * cols + c)])
        total += int64_t(std::min(kTile, width - c * kTile)) * std::min(kTile, height - r * kTile);
  return total;
}

int64_t DamageGrid::hidden() const {
  return std::count_if(first.begin(), first.end(), [](int32_t i) { return i > 0; });
}

void DamageGrid::occlude(const std::vector<FrameQuad>& quads) {
  first.assign(marked.size(), -1);
  // Per row of tiles, the columns its marked tiles span: a frame of many quads and little
  // damage passes most quads over at once.
  rowSpans.assign(size_t(rows), {cols, 0});
  for (int r = 0; r < rows; ++r) {
    const uint8_t* m = marked.data() + size_t(r) * size_t(cols);
    int c0 = 0, c1 = cols;
    while (c0 < cols && !m[c0]) ++c0;
    while (c1 > c0 && !m[c1 - 1]) --c1;
    if (c0 < c1) rowSpans[size_t(r)] = {c0, c1};
  }
  // From the top down, so that a tile is looked at only until its topmost hiding quad.
  auto missesMarks = [this](const ClipBox& b) {
    for (int r = std::max(b.y0, 0) / kTile; r <= (b.y1 - 1) / kTile && r < rows; ++r)
      if (b.x1 > rowSpans[size_t(r)].first * kTile && b.x0 < rowSpans[size_t(r)].second * kTile) return false;
    return true;
  };
  for (size_t i = quads.size(); i-- > 0;) {
    const FrameQuad& q = quads[i];
    // Its reach first: it lies beside the hash that the frame diff has just read.
    if (missesMarks(q.box) || !q.mayHide) continue;
    int x0 = std::max(q.drawn.x0, q.box.x0), x1 = std::min(q.drawn.x1, q.box.x1);
    int y0 = std::max(q.drawn.y0, q.box.y0), y1 = std::min(q.drawn.y1, q.box.y1);
    for (int r = y0 / kTile; r <= (y1 - 1) / kTile && r < rows; ++r)
      for (int col = std::max(x0 / kTile, rowSpans[size_t(r)].first),
               end = std::min((x1 - 1) / kTile + 1, rowSpans[size_t(r)].second);
           col < end; ++col) {
        size_t at = size_t(r) * size_t(cols) + size_t(col);
        if (marked[at] && first[at] < 0 && hidesTile(q, tile(col, r))) first[at] = int32_t(i);
      }
  }
}

void DamageGrid::boxes(std::vector<ClipBox>& out, std::vector<int32_t>& firsts) const {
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
  // Each box down to the pixels marked in its tiles: the rest of them keep their bytes.
  for (ClipBox& box : out) {
    ClipBox tight{box.x1, box.y1, box.x0, box.y0};
    for (int r = box.y0 / kTile; r * kTile < box.y1; ++r)
      for (int c = box.x0 / kTile; c * kTile < box.x1; ++c) {
        const Extent& e = extents[size_t(r) * size_t(cols) + size_t(c)];
        tight = {std::min(tight.x0, c * kTile + e.x0), std::min(tight.y0, r * kTile + e.y0),
                 std::max(tight.x1, c * kTile + e.x1), std::max(tight.y1, r * kTile + e.y1)};
      }
    box = {tight.x0, tight.y0, std::min(tight.x1, width), std::min(tight.y1, height)};
  }
}

}  // namespace gd::render
