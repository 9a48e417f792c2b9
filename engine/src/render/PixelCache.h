// Pixel caches: a large scaled quad whose pixels stay the same from frame to frame keeps them,
// worked out before tint and blending, for the boxes of later frames to only tint and blend.
// A cache's pixels are worked out tile by tile as the frames' boxes first need them, so that no
// one frame pays for all of a large picture.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "render/DrawCmd.h"

namespace gd::render {

// A frame buffer quad's pixels before tint and blending, once they have stayed the same for a
// few frames (see DrawCmd::cached), over the rows and columns it can reach; the columns left of
// those are never written. Of those pixels, only the frame buffer tiles marked in `known` are
// worked out yet.
struct PixelCache {
  FrameQuad quad;
  int frames = 0;    // in a row that showed these pixels
  int64_t size = 0;  // pixels held, 0 until made
  ClipBox box{};     // the pixels it can hold
  std::unique_ptr<uint32_t[]> storage;
  size_t capacity = 0;  // of storage, in pixels
  Surface pixels;
  // The tiles of the frame buffer (of `tile` pixels a side) that `box` meets, from tile
  // (tileX0, tileY0) on, and which of them hold their pixels.
  int tile = 1, tileX0 = 0, tileY0 = 0, tileCols = 0, tileRows = 0;
  std::vector<uint8_t> known;
  int fullRows = 0;  // the rows of tiles from the first on that are all worked out
};

// The boxes a frame draws again, each from its first quad on (see FramePlan).
struct FrameBoxes {
  const std::vector<ClipBox>& boxes;
  const std::vector<int32_t>& firsts;
  int tile;  // the side of the tiles the boxes are made of
  // The pixels worked out ahead of need, over the caches used, before a box comes to need them.
  int64_t ahead;
};

// What a frame does with the cache of one of its quads (by FrameQuad::pixelsKey).
struct CacheStep {
  int32_t quad = 0;
  uint64_t key = 0;
  bool fresh = false;  // the cache starts over from this quad, its pixels (if any) dropped
  int frames = 0;      // the frames counted after this one
  bool make = false;   // its pixels worked out now
  bool use = false;    // the quad draws from them
};

class PixelCaches {
 public:
  // Carries out a frame's steps, in order, for its quads (`cmds` and `quads` alike): a cache
  // used has its pixels worked out wherever the frame's boxes draw its quad.
  void apply(const std::vector<CacheStep>& steps, std::vector<DrawCmd>& cmds,
             const std::vector<FrameQuad>& quads, const FrameBoxes& frame, const raster::Kernels& kernels);
  void drop(const std::vector<uint64_t>& keys);
  void clear();

  const std::unordered_map<uint64_t, PixelCache>& all() const { return caches_; }
  // The pixels the caches hold together.
  int64_t pixels() const { return cachedPixels_; }

 private:
  void make(PixelCache& pc, const DrawCmd& c, int tile);
  static void workOut(PixelCache& pc, const DrawCmd& c, int32_t index, const FrameBoxes& frame,
                      const raster::Kernels& kernels);
  static int64_t workOutAhead(PixelCache& pc, const DrawCmd& c, int64_t budget,
                              const raster::Kernels& kernels);

  // A cache's storage kept when it goes, for the next cache made: pictures that settle and
  // change again make one cache after another, and fresh storage each time would leave the
  // allocator holding the old blocks and the system providing new pages.
  void recycle(PixelCache& pc);

  std::unordered_map<uint64_t, PixelCache> caches_;
  int64_t cachedPixels_ = 0;
  std::unique_ptr<uint32_t[]> spare_;
  size_t spareCapacity_ = 0;
};

}  // namespace gd::render
