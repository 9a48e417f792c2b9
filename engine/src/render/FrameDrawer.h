// Drawing a frame's plan on the frame buffer: whole, or box by box, each box filled with the
// clear and drawn from its first quad on, with the plan's pixel caches made and used and its
// row spans worked out first.
#pragma once

#include <utility>
#include <vector>

#include "render/DrawCmd.h"
#include "render/FramePlan.h"
#include "render/PixelCache.h"
#include "render/WorkerPool.h"

namespace gd::render {

class FrameDrawer {
 public:
  // `cmds` are the frame's quads prepared, `quads` the same as noted for the next frame.
  void draw(const FramePlan& plan, std::vector<DrawCmd>& cmds, const std::vector<FrameQuad>& quads,
            PixelCaches& caches, const Surface& target, uint32_t clearPixel, const raster::Kernels& kernels,
            WorkerPool& pool);
  // Every quad over the clear, every pixel.
  static void drawWhole(std::vector<DrawCmd>& cmds, const Surface& target, uint32_t clearPixel,
                        const raster::Kernels& kernels, WorkerPool& pool);

 private:
  void sortIntoBoxes(const FramePlan& plan, const std::vector<FrameQuad>& quads);
  int64_t work(const FramePlan& plan, const std::vector<FrameQuad>& quads) const;

  // The row spans of the plan's turned quads (see DrawCmd::spans).
  std::vector<std::vector<RowSpan>> spanTables_;
  // The quads each box draws, and the boxes on each row of tiles, as sortIntoBoxes leaves them.
  std::vector<int32_t> boxQuads_, rowBoxes_;
  std::vector<size_t> boxStart_, rowStart_, fill_;
  std::vector<std::pair<int32_t, int32_t>> pairs_;  // box, quad
};

}  // namespace gd::render
