#include "render/FramePlan.h"

#include <algorithm>

namespace gd::render {

namespace {

// Whether quad `index` draws in one of the boxes, each drawn from its first quad on.
bool drawnInBoxes(const FrameQuad& q, int32_t index, const FramePlan& plan) {
  const ClipBox& r = q.box;
  for (size_t b = 0; b < plan.boxes.size(); ++b) {
    const ClipBox& w = plan.boxes[b];
    if (plan.firsts[b] <= index && r.x1 > w.x0 && r.x0 < w.x1 && r.y1 > w.y0 && r.y0 < w.y1) return true;
  }
  return false;
}

bool sameBox(const ClipBox& a, const ClipBox& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

constexpr int64_t kTilePixels = int64_t(DamageGrid::kTile) * DamageGrid::kTile;

// Separable quads of eight tiles or more whose pixels have stayed the same for three frames
// (their tint may change) draw from those pixels as worked out then, within a budget of twice
// the frame's pixels: a still background, the pot, the fading top of the liquid under what
// turns and moves. A cache follows the first of the frame's quads that has its key.
void planCaches(const PlanInput& in, FramePlan& plan) {
  std::vector<FramePlan::Scratch::Cache>& seen = plan.scratch.caches;
  seen.clear();
  int64_t held = in.caches.pixels();
  const int64_t budget = 2 * int64_t(in.width) * in.height;
  for (size_t i = 0; i < in.now.size(); ++i) {
    const FrameQuad& q = in.now[i];
    if (!q.cacheable || int64_t(q.box.x1 - q.box.x0) * (q.box.y1 - q.box.y0) < 8 * kTilePixels) continue;
    CacheStep step{int32_t(i), q.pixelsKey()};
    auto at = std::find_if(seen.begin(), seen.end(), [&](const auto& c) { return c.key == step.key; });
    if (at == seen.end()) {
      seen.push_back({step.key});
      at = seen.end() - 1;
      auto c = in.caches.all().find(step.key);
      if (c != in.caches.all().end())
        *at = {step.key, &c->second.quad, c->second.frames, c->second.size, c->second.box};
    }
    FramePlan::Scratch::Cache& s = *at;
    bool samePixels = s.frames > 0 && s.quad->samePixels(q) && (!s.size || sameBox(s.box, q.box));
    // Another quad of this frame with the same key keeps the cache it took.
    if (!samePixels && s.counted) continue;
    if (!samePixels) {
      held -= s.size;
      s = {step.key, &q};
      step.fresh = true;
    }
    if (!s.counted) {
      s.counted = true;
      ++s.frames;
    }
    step.frames = s.frames;
    if (!s.size) {
      int64_t size = int64_t(q.box.x1) * (q.box.y1 - q.box.y0);
      if (s.frames < 3 || held + size > budget || !drawnInBoxes(q, int32_t(i), plan)) {
        plan.caches.push_back(step);
        continue;
      }
      step.make = true;
      held += size;
      s.size = size;
      s.box = q.box;
    }
    step.use = true;
    plan.caches.push_back(step);
  }
}

}  // namespace

void planFrame(const PlanInput& in, FramePlan& plan) {
  plan.whole = false;
  plan.boxes.clear();
  plan.firsts.clear();
  plan.caches.clear();
  plan.dropped.clear();
  plan.spans.clear();
  DamageGrid& grid = plan.scratch.grid;
  bool inBoxes = false;
  if (in.last) {
    grid.reset(in.width, in.height);
    // Redrawing most of the frame box by box, or most of many quads, costs more than drawing
    // it whole.
    if (markChanges(*in.last, in.now, in.changed, grid, plan.scratch.diff)) {
      inBoxes = grid.area() * 4 <= int64_t(in.width) * in.height * 3;
      if (inBoxes) grid.occlude(in.now);
    }
  }
  if (!inBoxes) {
    // Drawn whole, box by box all the same when opaque pictures hide enough of what lies under
    // them.
    grid.reset(in.width, in.height);
    grid.markAll();
    grid.occlude(in.now);
    inBoxes = grid.hidden() * 8 >= int64_t(grid.marked.size());
  }
  if (inBoxes) {
    grid.boxes(plan.boxes, plan.firsts);
    if (!plan.boxes.empty()) {
      planCaches(in, plan);
      for (size_t i = 0; i < in.now.size(); ++i) {
        const FrameQuad& q = in.now[i];
        if (q.turned && q.box.y1 - q.box.y0 >= 2 * DamageGrid::kTile && drawnInBoxes(q, int32_t(i), plan))
          plan.spans.push_back(int32_t(i));
      }
    }
  } else {
    plan.whole = true;
  }
  // The caches no quad of this frame keeps.
  for (const auto& cache : in.caches.all()) {
    uint64_t key = cache.first;
    if (std::none_of(plan.caches.begin(), plan.caches.end(),
                     [key](const CacheStep& c) { return c.key == key; }))
      plan.dropped.push_back(key);
  }
}

}  // namespace gd::render
