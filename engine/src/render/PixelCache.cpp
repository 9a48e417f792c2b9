#include "render/PixelCache.h"

#include <algorithm>

#include "render/DrawRows.h"

namespace gd::render {

namespace {

// The quad untinted over transparent black, which leaves its pixels as they are before
// blending.
DrawCmd sourceOf(const DrawCmd& c) {
  DrawCmd source = c;
  source.mode = BlendMode::Over;
  source.color = 0xffffffffu;
  source.modulate = false;
  source.clearFirst = false;
  source.cached = nullptr;
  return source;
}

// Works out the cache's pixels in [x0, x1) x [y0, y1). Rows and columns drawn apart give the
// bytes they give drawn together, as boxes do on the frame.
void drawInto(PixelCache& pc, const DrawCmd& source, int x0, int y0, int x1, int y1,
              const raster::Kernels& k) {
  ClipBox r{std::max(x0, pc.box.x0), std::max(y0, pc.box.y0), std::min(x1, pc.box.x1),
            std::min(y1, pc.box.y1)};
  if (r.x0 >= r.x1 || r.y0 >= r.y1) return;
  for (int y = r.y0; y < r.y1; ++y) std::fill(pc.pixels.row(y) + r.x0, pc.pixels.row(y) + r.x1, 0u);
  drawRows(source, pc.pixels, r.y0, r.y1, k, r);
}

}  // namespace

void PixelCaches::apply(const std::vector<CacheStep>& steps, std::vector<DrawCmd>& cmds,
                        const std::vector<FrameQuad>& quads, const FrameBoxes& frame,
                        const raster::Kernels& kernels) {
  for (const CacheStep& step : steps) {
    PixelCache& pc = caches_[step.key];
    if (step.fresh) {
      cachedPixels_ -= pc.size;
      recycle(pc);
      pc = PixelCache{};
      pc.quad = quads[size_t(step.quad)];
    }
    pc.frames = step.frames;
    DrawCmd& c = cmds[size_t(step.quad)];
    if (step.make) make(pc, c, frame.tile);
    if (!step.use) continue;
    workOut(pc, c, step.quad, frame, kernels);
  }
  // Then a share of what is still missing, so that a large change later finds its pixels ready.
  int64_t ahead = frame.ahead;
  for (const CacheStep& step : steps) {
    if (!step.use) continue;
    DrawCmd& c = cmds[size_t(step.quad)];
    PixelCache& pc = caches_[step.key];
    if (ahead > 0) ahead -= workOutAhead(pc, c, ahead, kernels);
    c.cached = &pc.pixels;
  }
}

void PixelCaches::make(PixelCache& pc, const DrawCmd& c, int tile) {
  ClipBox box{c.reachX0, c.reachY0, c.reachX1, c.reachY1};
  int64_t size = int64_t(box.x1) * (box.y1 - box.y0);
  pc.box = box;
  // Left as it comes: a tile's pixels are cleared when worked out, and the rest never read.
  if (pc.capacity < size_t(size)) {
    recycle(pc);
    if (spareCapacity_ >= size_t(size)) {
      pc.storage = std::move(spare_);
      pc.capacity = spareCapacity_;
      spareCapacity_ = 0;
    } else {
      pc.storage.reset(new uint32_t[size_t(size)]);
      pc.capacity = size_t(size);
    }
  }
  pc.pixels = {pc.storage.get(), box.x1, box.y1, box.y0};
  pc.tile = tile;
  pc.tileX0 = box.x0 / tile;
  pc.tileY0 = box.y0 / tile;
  pc.tileCols = box.x1 > box.x0 ? (box.x1 - 1) / tile + 1 - pc.tileX0 : 0;
  pc.tileRows = box.y1 > box.y0 ? (box.y1 - 1) / tile + 1 - pc.tileY0 : 0;
  pc.known.assign(size_t(pc.tileCols) * size_t(pc.tileRows), 0);
  pc.size = size;
  cachedPixels_ += size;
}

// The cache's pixels in the tiles of the frame's boxes that draw its quad, where not worked out
// yet: whole tiles, as `known` counts them, though a box may cover only part of its tiles.
void PixelCaches::workOut(PixelCache& pc, const DrawCmd& c, int32_t index, const FrameBoxes& frame,
                          const raster::Kernels& kernels) {
  DrawCmd source = sourceOf(c);
  const int t = pc.tile;
  auto draw = [&](int x0, int y0, int x1, int y1) { drawInto(pc, source, x0, y0, x1, y1, kernels); };
  for (size_t b = 0; b < frame.boxes.size(); ++b) {
    const ClipBox& w = frame.boxes[b];
    if (frame.firsts[b] > index || w.x1 <= pc.box.x0 || w.x0 >= pc.box.x1 || w.y1 <= pc.box.y0 ||
        w.y0 >= pc.box.y1)
      continue;
    // The box's tiles within the cache's.
    int c0 = std::max(w.x0 / t, pc.tileX0) - pc.tileX0,
        c1 = std::min((w.x1 - 1) / t + 1 - pc.tileX0, pc.tileCols);
    int r0 = std::max(w.y0 / t, pc.tileY0) - pc.tileY0,
        r1 = std::min((w.y1 - 1) / t + 1 - pc.tileY0, pc.tileRows);
    auto known = [&pc](int col, int row) -> uint8_t& {
      return pc.known[size_t(row) * size_t(pc.tileCols) + size_t(col)];
    };
    bool none = true;
    for (int row = r0; row < r1 && none; ++row)
      for (int col = c0; col < c1 && none; ++col) none = !known(col, row);
    auto tileX = [&](int col) { return (col + pc.tileX0) * t; };
    auto tileY = [&](int row) { return (row + pc.tileY0) * t; };
    if (none) {
      // Worked out in one piece, its texel rows filtered once.
      draw(tileX(c0), tileY(r0), tileX(c1), tileY(r1));
      for (int row = r0; row < r1; ++row)
        for (int col = c0; col < c1; ++col) known(col, row) = 1;
      continue;
    }
    for (int row = r0; row < r1; ++row)
      for (int col = c0; col < c1;) {
        if (known(col, row)) {
          ++col;
          continue;
        }
        int end = col;
        while (end < c1 && !known(end, row)) known(end++, row) = 1;
        draw(tileX(col), tileY(row), tileX(end), tileY(row + 1));
        col = end;
      }
  }
}

// Rows of tiles not yet worked out, from the top, a row at a time until `budget` pixels are
// spent; the pixels worked out.
int64_t PixelCaches::workOutAhead(PixelCache& pc, const DrawCmd& c, int64_t budget,
                                  const raster::Kernels& kernels) {
  auto known = [&pc](int col, int row) -> uint8_t& {
    return pc.known[size_t(row) * size_t(pc.tileCols) + size_t(col)];
  };
  auto rowKnown = [&](int row) {
    for (int col = 0; col < pc.tileCols; ++col)
      if (!known(col, row)) return false;
    return true;
  };
  while (pc.fullRows < pc.tileRows && rowKnown(pc.fullRows)) ++pc.fullRows;
  if (pc.fullRows == pc.tileRows) return 0;
  DrawCmd source = sourceOf(c);
  const int t = pc.tile;
  int64_t spent = 0;
  for (int row = pc.fullRows; row < pc.tileRows && spent < budget; ++row) {
    int y0 = (row + pc.tileY0) * t, y1 = y0 + t;
    for (int col = 0; col < pc.tileCols;) {
      if (known(col, row)) {
        ++col;
        continue;
      }
      int end = col;
      while (end < pc.tileCols && !known(end, row)) known(end++, row) = 1;
      int x0 = std::max((col + pc.tileX0) * t, pc.box.x0), x1 = std::min((end + pc.tileX0) * t, pc.box.x1);
      drawInto(pc, source, x0, y0, x1, y1, kernels);
      spent += int64_t(x1 - x0) * (std::min(y1, pc.box.y1) - std::max(y0, pc.box.y0));
      col = end;
    }
  }
  return spent;
}

void PixelCaches::drop(const std::vector<uint64_t>& keys) {
  for (uint64_t key : keys) {
    auto it = caches_.find(key);
    if (it == caches_.end()) continue;
    cachedPixels_ -= it->second.size;
    recycle(it->second);
    caches_.erase(it);
  }
}

void PixelCaches::clear() {
  for (auto& entry : caches_) recycle(entry.second);
  caches_.clear();
  cachedPixels_ = 0;
}

// The larger of the two blocks is kept.
void PixelCaches::recycle(PixelCache& pc) {
  if (pc.capacity > spareCapacity_) {
    spare_ = std::move(pc.storage);
    spareCapacity_ = pc.capacity;
  }
  pc.storage.reset();
  pc.capacity = 0;
}

}  // namespace gd::render
