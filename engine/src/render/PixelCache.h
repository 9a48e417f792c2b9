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
// same for a few frames (see DrawCmd::cached), over the rows and columns it can reach; the columns left of
// those are never written.
struct PixelCache {
  FrameQuad quad;
  uint64_t lastFrame = 0;
  int frames = 0;
  int64_t size = 0;  // pixels held, 0 until worked out
  ClipBox box{};     // the pixels worked out
  std::unique_ptr<uint32_t[]> storage;
  Surface pixels;
};

class PixelCaches {
 public:
  // Separable quads whose pixels have stayed the same for three frames (their tint may change)
  // draw from those pixels as worked out then, where the frame is redrawn (`boxes`, each from
  // its first quad on), within a budget of twice the frame's pixels.
  void use(std::vector<DrawCmd>& cmds, const std::vector<FrameQuad>& quads, const std::vector<ClipBox>& boxes,
           const std::vector<int32_t>& firsts, const Image& dst, uint64_t frame,
           const raster::Kernels& kernels);
  // Drops the caches whose quad frame `frame` did not use.
  void keepSeenIn(uint64_t frame);

 private:
  void workOut(PixelCache& pc, const DrawCmd& c, int64_t size, const raster::Kernels& kernels);

  std::unordered_map<uint64_t, PixelCache> caches_;
  int64_t cachedPixels_ = 0;
};

}  // namespace gd::render
