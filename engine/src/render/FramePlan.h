// Planning a frame on the frame buffer: from the last frame's quads, this frame's and the
// render targets changed in between, which boxes to draw again, from which quad each, and
// which pixel caches to make, use or drop. Planning changes nothing; FrameDrawer carries a
// plan out.
#pragma once

#include <vector>

#include "render/DamageGrid.h"
#include "render/DrawCmd.h"
#include "render/FrameDiff.h"
#include "render/PixelCache.h"

namespace gd::render {

struct FramePlan {
  // Every quad drawn over the clear, every pixel: too much of the frame changed to draw it
  // box by box (or too many of its quads), and too little is hidden.
  bool whole = false;
  // Otherwise the boxes drawn again (none when nothing changed): each filled with the clear
  // and drawn from its first quad on, or from the quad that hides all below it there.
  std::vector<ClipBox> boxes;
  std::vector<int32_t> firsts;  // per box, the first quad drawn (-1: the clear and every quad)
  // What the frame's large still quads do with their pixel caches, and the caches it lacks.
  std::vector<CacheStep> caches;
  std::vector<uint64_t> dropped;
  // Turned quads drawn in the boxes whose rows' spans are worked out once, before the boxes.
  std::vector<int32_t> spans;

  // What planning works with, kept only so that its buffers serve the next frame too.
  struct Scratch {
    DamageGrid grid;
    DiffScratch diff;
    // A pixel cache as this frame leaves it, and whether a quad of this frame has counted it.
    struct Cache {
      uint64_t key = 0;
      const FrameQuad* quad = nullptr;
      int frames = 0;
      int64_t size = 0;
      ClipBox box{};
      bool counted = false;
    };
    std::vector<Cache> caches;
  } scratch;
};

struct PlanInput {
  int width = 0, height = 0;
  // The last frame's quads, or null when the frame buffer does not hold that frame as this
  // renderer drew it (another size, another clear, written since).
  const std::vector<FrameQuad>* last = nullptr;
  const std::vector<FrameQuad>& now;
  // What this renderer changed in part on the render targets the quads read.
  const TargetChanges& changed;
  const PixelCaches& caches;
};

// Plans the frame into `plan`, whose contents from an earlier frame are all replaced.
void planFrame(const PlanInput& in, FramePlan& plan);

inline FramePlan planFrame(const PlanInput& in) {
  FramePlan plan;
  planFrame(in, plan);
  return plan;
}

}  // namespace gd::render
