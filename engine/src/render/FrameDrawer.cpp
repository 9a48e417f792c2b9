#include "render/FrameDrawer.h"

#include <algorithm>
#include <cstddef>

#include "render/DrawRows.h"

namespace gd::render {

namespace {

// Redraws boxes of the frame buffer: each gets the clear, then every quad over it, in order.
struct DamageJob {
  const DrawCmd* cmds;
  const ClipBox* boxes;
  const int32_t* firsts;  // per box, the first quad to draw (-1: the clear and every quad)
  size_t boxCount;
  // Per box b, the quads drawn there, in order: boxQuads[boxStart[b]] to boxQuads[boxStart[b + 1]].
  const int32_t* boxQuads;
  const size_t* boxStart;
  Surface target;
  uint32_t clearPixel;
  const raster::Kernels* kernels;
};

void redrawBox(const DamageJob& job, size_t b, const ClipBox& w) {
  if (job.firsts[b] < 0)
    for (int y = w.y0; y < w.y1; ++y)
      job.kernels->fill(job.target.row(y) + w.x0, w.x1 - w.x0, job.clearPixel);
  for (size_t k = job.boxStart[b]; k < job.boxStart[b + 1]; ++k)
    drawRows(job.cmds[job.boxQuads[k]], job.target, w.y0, w.y1, *job.kernels, w);
}

void damageBand(void* context, int band, int bands) {
  const DamageJob& job = *static_cast<const DamageJob*>(context);
  if (bands == 1) {
    for (size_t b = 0; b < job.boxCount; ++b) redrawBox(job, b, job.boxes[b]);
    return;
  }
  int period = kStripRows * bands;
  for (int y = band * kStripRows; y < job.target.height; y += period)
    for (size_t b = 0; b < job.boxCount; ++b) {
      ClipBox w = job.boxes[b];
      w.y0 = std::max(w.y0, y);
      w.y1 = std::min(w.y1, y + kStripRows);
      if (w.y0 < w.y1) redrawBox(job, b, w);
    }
}

// A turned quad's rows' spans and start coordinates, worked out once rather than again in
// every box it crosses.
void workOutSpans(DrawCmd& c, std::vector<RowSpan>& rows) {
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

}  // namespace

// Each quad looked at once, by its reach (beside the hash the frame diff has just read), against
// the boxes on its rows of tiles, rather than every quad again for every box (and for every
// strip of every box, on more than one band).
void FrameDrawer::sortIntoBoxes(const FramePlan& plan, const std::vector<FrameQuad>& quads) {
  constexpr int kTile = DamageGrid::kTile;
  const std::vector<ClipBox>& boxes = plan.boxes;
  int rows = 0;
  for (const ClipBox& b : boxes) rows = std::max(rows, (b.y1 + kTile - 1) / kTile);
  // Per row of tiles, the boxes on it; the boxes come row by row, so each list is in order.
  rowStart_.assign(size_t(rows) + 1, 0);
  for (const ClipBox& b : boxes)
    for (int r = b.y0 / kTile; r * kTile < b.y1; ++r) ++rowStart_[size_t(r) + 1];
  for (size_t r = 0; r < size_t(rows); ++r) rowStart_[r + 1] += rowStart_[r];
  rowBoxes_.resize(rowStart_.back());
  fill_.assign(rowStart_.begin(), rowStart_.end() - 1);
  for (size_t i = 0; i < boxes.size(); ++i)
    for (int r = boxes[i].y0 / kTile; r * kTile < boxes[i].y1; ++r) rowBoxes_[fill_[size_t(r)]++] = int32_t(i);
  // The pairs of box and quad in the quads' order, then sorted by box, keeping that order.
  pairs_.clear();
  for (size_t i = 0; i < quads.size(); ++i) {
    const ClipBox& c = quads[i].box;
    if (c.x0 >= c.x1 || c.y0 >= c.y1) continue;
    int r0 = std::max(c.y0, 0) / kTile, r1 = std::min((c.y1 - 1) / kTile + 1, rows);
    for (int r = r0; r < r1; ++r)
      for (size_t k = rowStart_[size_t(r)]; k < rowStart_[size_t(r) + 1]; ++k) {
        int32_t b = rowBoxes_[k];
        const ClipBox& w = boxes[size_t(b)];
        // Once per box: on the first row of tiles the box and the quad share.
        if (r != std::max(r0, w.y0 / kTile) || plan.firsts[size_t(b)] > int32_t(i)) continue;
        if (c.x1 > w.x0 && c.x0 < w.x1 && c.y1 > w.y0 && c.y0 < w.y1) pairs_.push_back({b, int32_t(i)});
      }
  }
  boxStart_.assign(boxes.size() + 1, 0);
  for (const auto& p : pairs_) ++boxStart_[size_t(p.first) + 1];
  for (size_t b = 0; b < boxes.size(); ++b) boxStart_[b + 1] += boxStart_[b];
  boxQuads_.resize(pairs_.size());
  fill_.assign(boxStart_.begin(), boxStart_.end() - 1);
  for (const auto& p : pairs_) boxQuads_[fill_[size_t(p.first)]++] = p.second;
}

// The pixels the boxes write, the clear and every quad over it counted: the boxes' area alone
// takes a box that many quads cross for as cheap as one that holds the clear.
int64_t FrameDrawer::work(const FramePlan& plan, const std::vector<FrameQuad>& quads) const {
  int64_t pixels = 0;
  for (size_t b = 0; b < plan.boxes.size(); ++b) {
    const ClipBox& w = plan.boxes[b];
    if (plan.firsts[b] < 0) pixels += int64_t(w.x1 - w.x0) * (w.y1 - w.y0);
    for (size_t k = boxStart_[b]; k < boxStart_[b + 1]; ++k) {
      const ClipBox& c = quads[size_t(boxQuads_[k])].box;
      pixels += int64_t(std::min(c.x1, w.x1) - std::max(c.x0, w.x0)) * (std::min(c.y1, w.y1) - std::max(c.y0, w.y0));
    }
  }
  return pixels;
}

void FrameDrawer::drawWhole(std::vector<DrawCmd>& cmds, const Surface& target, uint32_t clearPixel,
                            const raster::Kernels& kernels, WorkerPool& pool) {
  if (cmds.empty()) {
    FillJob job{target, clearPixel, &kernels};
    pool.run(fillBand, &job);
    return;
  }
  cmds.front().clearFirst = true;
  cmds.front().clearPixel = clearPixel;
  BandJob job{cmds.data(), cmds.size(), target, &kernels};
  pool.run(drawBand, &job);
}

void FrameDrawer::draw(const FramePlan& plan, std::vector<DrawCmd>& cmds, const std::vector<FrameQuad>& quads,
                       PixelCaches& caches, const Surface& target, uint32_t clearPixel,
                       const raster::Kernels& kernels, WorkerPool& pool) {
  if (plan.whole) {
    drawWhole(cmds, target, clearPixel, kernels, pool);
  } else if (!plan.boxes.empty()) {
    // The clear is the boxes' own.
    for (DrawCmd& c : cmds) c.clearFirst = false;
    // A sixteenth of the frame ahead: a whole-screen picture is ready in sixteen frames.
    int64_t ahead = int64_t(target.width) * target.height / 16;
    caches.apply(plan.caches, cmds, quads, {plan.boxes, plan.firsts, DamageGrid::kTile, ahead}, kernels);
    if (spanTables_.size() < plan.spans.size()) spanTables_.resize(plan.spans.size());
    for (size_t i = 0; i < plan.spans.size(); ++i) workOutSpans(cmds[size_t(plan.spans[i])], spanTables_[i]);
    sortIntoBoxes(plan, quads);
    DamageJob job{cmds.data(),       plan.boxes.data(), plan.firsts.data(), plan.boxes.size(),
                  boxQuads_.data(),  boxStart_.data(),  target,             clearPixel,
                  &kernels};
    int64_t pixels = work(plan, quads);
    pool.runFor(damageBand, &job, pixels);
  }
  caches.drop(plan.dropped);
}

}  // namespace gd::render
