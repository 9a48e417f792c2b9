#include "render/FrameDrawer.h"

#include <algorithm>
#include <cstddef>

#include "render/DrawRows.h"

namespace gd::render {

namespace {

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
    DamageJob job{cmds.data(),       cmds.size(), plan.boxes.data(), plan.firsts.data(),
                  plan.boxes.size(), target,      clearPixel,        &kernels};
    int64_t pixels = 0;
    for (const ClipBox& b : plan.boxes) pixels += int64_t(b.x1 - b.x0) * (b.y1 - b.y0);
    pool.runFor(damageBand, &job, pixels);
  }
  caches.drop(plan.dropped);
}

}  // namespace gd::render
