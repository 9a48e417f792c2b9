#include "render/PixelCache.h"

#include <algorithm>

#include "render/DamageGrid.h"
#include "render/DrawRows.h"

namespace gd::render {

void PixelCaches::use(std::vector<DrawCmd>& cmds, const std::vector<FrameQuad>& quads,
                      const std::vector<ClipBox>& boxes, const std::vector<int32_t>& firsts, const Image& dst,
                      uint64_t frame, const raster::Kernels& kernels) {
  const int64_t budget = 2 * int64_t(dst.width()) * dst.height();
  for (size_t i = 0; i < cmds.size(); ++i) {
    DrawCmd& c = cmds[i];
    if (!c.separable || c.copy || !c.straight || c.mode == BlendMode::General) continue;
    if (int64_t(c.reachX1 - c.reachX0) * (c.reachY1 - c.reachY0) < 8 * DamageGrid::kTile * DamageGrid::kTile)
      continue;
    const FrameQuad& q = quads[i];
    PixelCache& pc = caches_[q.pixelsKey()];
    bool sameBox =
        pc.box.x0 == c.reachX0 && pc.box.y0 == c.reachY0 && pc.box.x1 == c.reachX1 && pc.box.y1 == c.reachY1;
    if (pc.frames == 0 || !pc.quad.samePixels(q) || (pc.size && !sameBox)) {
      cachedPixels_ -= pc.size;
      pc = PixelCache{};
      pc.quad = q;
    }
    if (pc.lastFrame != frame) {
      pc.lastFrame = frame;
      ++pc.frames;
    }
    if (!pc.size) {
      int64_t size = int64_t(c.reachX1) * (c.reachY1 - c.reachY0);
      if (pc.frames < 3 || cachedPixels_ + size > budget || !drawnInBoxes(c, int32_t(i), boxes, firsts))
        continue;
      workOut(pc, c, size, kernels);
    }
    c.cached = &pc.pixels;
  }
}

// The quad untinted over transparent black, which leaves its pixels as they are before
// blending.
void PixelCaches::workOut(PixelCache& pc, const DrawCmd& c, int64_t size, const raster::Kernels& kernels) {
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
  drawRows(source, pc.pixels, box.y0, box.y1, kernels, box);
  pc.size = size;
  cachedPixels_ += size;
}

void PixelCaches::keepSeenIn(uint64_t frame) {
  for (auto it = caches_.begin(); it != caches_.end();) {
    if (it->second.lastFrame == frame) {
      ++it;
      continue;
    }
    cachedPixels_ -= it->second.size;
    it = caches_.erase(it);
  }
}

}  // namespace gd::render
