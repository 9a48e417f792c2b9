#include "render/FramePlan.h"

#include <algorithm>
#include <unordered_map>

#include "render/DamageGrid.h"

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
void planCaches(const PlanInput& in, FramePlan& plan, std::unordered_map<uint64_t, bool>& kept) {
  // A cache as this frame leaves it, and whether a quad of this frame has counted it yet.
  struct Seen {
    const FrameQuad* quad = nullptr;
    int frames = 0;
    int64_t size = 0;
    ClipBox box{};
    bool counted = false;
  };
  std::unordered_map<uint64_t, Seen> seen;
  int64_t held = in.caches.pixels();
  const int64_t budget = 2 * int64_t(in.width) * in.height;
  for (size_t i = 0; i < in.now.size(); ++i) {
    const FrameQuad& q = in.now[i];
    if (!q.cacheable || int64_t(q.box.x1 - q.box.x0) * (q.box.y1 - q.box.y0) < 8 * kTilePixels) continue;
    CacheStep step{int32_t(i), q.pixelsKey()};
    auto [at, added] = seen.try_emplace(step.key);
    Seen& s = at->second;
    if (added) {
      auto c = in.caches.all().find(step.key);
      if (c != in.caches.all().end()) s = {&c->second.quad, c->second.frames, c->second.size, c->second.box};
    }
    bool samePixels = s.frames > 0 && s.quad->samePixels(q) && (!s.size || sameBox(s.box, q.box));
    // Another quad of this frame with the same key keeps the cache it took.
    if (!samePixels && s.counted) continue;
    if (!samePixels) {
      held -= s.size;
      s = {&q};
      step.fresh = true;
    }
    if (!s.counted) {
      s.counted = true;
      ++s.frames;
    }
    step.frames = s.frames;
    kept[step.key] = true;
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

FramePlan planFrame(const PlanInput& in) {
  FramePlan plan;
  DamageGrid grid;
  bool inBoxes = false;
  if (in.last) {
    grid.reset(in.width, in.height);
    markChanges(*in.last, in.now, in.changed, grid);
    // Redrawing most of the frame box by box costs more than drawing it whole.
    inBoxes = grid.area() * 4 <= int64_t(in.width) * in.height * 3;
    if (inBoxes) grid.occlude(in.now);
  }
  if (!inBoxes) {
    // Drawn whole, box by box all the same when opaque pictures hide enough of what lies under
    // them.
    grid.reset(in.width, in.height);
    std::fill(grid.marked.begin(), grid.marked.end(), 1);
    grid.occlude(in.now);
    inBoxes = grid.hidden() * 8 >= int64_t(grid.marked.size());
  }
  std::unordered_map<uint64_t, bool> kept;
  if (inBoxes) {
    grid.boxes(plan.boxes, plan.firsts);
    if (!plan.boxes.empty()) {
      planCaches(in, plan, kept);
      for (size_t i = 0; i < in.now.size(); ++i) {
        const FrameQuad& q = in.now[i];
        if (q.turned && q.box.y1 - q.box.y0 >= 2 * DamageGrid::kTile && drawnInBoxes(q, int32_t(i), plan))
          plan.spans.push_back(int32_t(i));
      }
    }
  } else {
    plan.whole = true;
  }
  for (const auto& [key, cache] : in.caches.all())
    if (!kept.count(key)) plan.dropped.push_back(key);
  return plan;
}

}  // namespace gd::render
