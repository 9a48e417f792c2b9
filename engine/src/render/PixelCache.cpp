#include "render/PixelCache.h"

#include <algorithm>

#include "render/DrawRows.h"

namespace gd::render {

void PixelCaches::apply(const std::vector<CacheStep>& steps, std::vector<DrawCmd>& cmds,
                        const std::vector<FrameQuad>& quads, const raster::Kernels& kernels) {
  for (const CacheStep& step : steps) {
    PixelCache& pc = caches_[step.key];
    if (step.fresh) {
      cachedPixels_ -= pc.size;
      pc = PixelCache{};
      pc.quad = quads[size_t(step.quad)];
    }
    pc.frames = step.frames;
    DrawCmd& c = cmds[size_t(step.quad)];
    if (step.make) workOut(pc, c, kernels);
    if (step.use) c.cached = &pc.pixels;
  }
}

// The quad untinted over transparent black, which leaves its pixels as they are before
// blending.
void PixelCaches::workOut(PixelCache& pc, const DrawCmd& c, const raster::Kernels& kernels) {
  ClipBox box{c.reachX0, c.reachY0, c.reachX1, c.reachY1};
  int64_t size = int64_t(box.x1) * (box.y1 - box.y0);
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

void PixelCaches::drop(const std::vector<uint64_t>& keys) {
  for (uint64_t key : keys) {
    auto it = caches_.find(key);
    if (it == caches_.end()) continue;
    cachedPixels_ -= it->second.size;
    caches_.erase(it);
  }
}

void PixelCaches::clear() {
  caches_.clear();
  cachedPixels_ = 0;
}

}  // namespace gd::render
