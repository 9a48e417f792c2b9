// Picture content: which 8 x 8 blocks of a picture's texels are all zero or all opaque, and the
// box of its texels that are not zero: worked out for the whole picture when it loads or is first
// drawn after a change, or, for a render target this renderer draws on frame after frame, once
// it stays the same.
#pragma once

#include <unordered_map>
#include <utility>

#include "render/DrawCmd.h"

namespace gd::render {

// Whether every block holding a texel of [x0, x1] x [y0, y1] is in `state`.
bool blocksAre(const BlockStates& b, int x0, int y0, int x1, int y1, BlockState state);

// The texel coordinates that pixels sampling texels [t0, t1) can fall on, along one axis of a
// region [first, last) whose edges lie at e0 and e1: half a texel each way (two here, for the
// fixed-point steps), and on to the region's edge where the box meets it, since the clamp brings
// every pixel beyond the last texel to it.
std::pair<double, double> samplingRange(int t0, int t1, int first, int last, double e0, double e1);

// What a picture's pixels hold, worked out from all of them.
struct PictureFacts {
  ClipBox box{};  // empty when every texel is zero
  std::shared_ptr<const BlockStates> blocks;
};

std::shared_ptr<const PictureFacts> factsOf(const Image& img);
// Keeps the facts of a picture with it (see Image::facts), once its pixels are final.
void analysePicture(Image& img);

// What an image's content box is known for: its version, and in how many frames it was seen
// at that version (only a picture that stays the same is worth looking through).
struct ContentBox {
  uint64_t version = 0, lastFrame = 0;
  int frames = 0;
  bool known = false;
  ClipBox box{};
  std::shared_ptr<BlockStates> blocks;        // worked out as quads need them
  std::shared_ptr<const PictureFacts> facts;  // or known from the start, kept by the picture
  std::vector<ClipBox> knownRegions;          // sampled regions whose blocks are all worked out
};

// What is known of the pictures drawn large lately, kept with their versions; frames are
// counted by the caller.
class PictureContent {
 public:
  // A prepared quad's blocks, and a large quad's pixels limited to those its content can reach;
  // false when that leaves none. The blocks are known from the start for a picture that keeps
  // its facts, from the first frame after a change for one sampled mostly whole, and otherwise
  // once it has stayed the same for two frames.
  bool limit(const Quad& quad, DrawCmd& cmd, uint64_t frame);
  // This renderer drew on `target` in frame `frame`.
  void noteDrawn(const Image* target, uint64_t frame);
  // Forgets the pictures that frame `frame` did not draw.
  void keepSeenIn(uint64_t frame);

 private:
  // Drawn on by this renderer in frames lately: one redrawn frame after frame (a painted
  // texture) is not worth looking through on every change.
  bool redrawnLately(const Image* img, uint64_t frame) const;

  struct Drawn {
    uint64_t last = 0, before = 0;
  };
  std::unordered_map<const Image*, ContentBox> contents_;
  std::unordered_map<const Image*, Drawn> drawn_;
};

}  // namespace gd::render
