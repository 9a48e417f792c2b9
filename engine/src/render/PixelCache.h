// Pixel caches: a large scaled quad whose pixels stay the same from frame to frame keeps them,
// worked out once before tint and blending, for the boxes of later frames to only tint and
// blend.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "render/DrawCmd.h"

namespace gd::render {

// A frame buffer quad's pixels before tint and blending, worked out once they have stayed the
// same for a few frames (see DrawCmd::cached), over the rows and columns it can reach; the
// columns left of those are never written.
struct PixelCache {
  FrameQuad quad;
  int frames = 0;    // in a row that showed these pixels
  int64_t size = 0;  // pixels held, 0 until worked out
  ClipBox box{};     // the pixels worked out
  std::unique_ptr<uint32_t[]> storage;
  Surface pixels;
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
  // Carries out a frame's steps, in order, for its quads (`cmds` and `quads` alike).
  void apply(const std::vector<CacheStep>& steps, std::vector<DrawCmd>& cmds,
             const std::vector<FrameQuad>& quads, const raster::Kernels& kernels);
  void drop(const std::vector<uint64_t>& keys);
  void clear();

  const std::unordered_map<uint64_t, PixelCache>& all() const { return caches_; }
  // The pixels the caches hold together.
  int64_t pixels() const { return cachedPixels_; }

 private:
  void workOut(PixelCache& pc, const DrawCmd& c, const raster::Kernels& kernels);

  std::unordered_map<uint64_t, PixelCache> caches_;
  int64_t cachedPixels_ = 0;
};

}  // namespace gd::render
