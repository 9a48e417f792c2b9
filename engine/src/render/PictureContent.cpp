#include "render/PictureContent.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace gd::render {

bool blocksAre(const BlockStates& b, int x0, int y0, int x1, int y1, BlockState state) {
  for (int by = y0 >> kBlockShift; by <= y1 >> kBlockShift; ++by) {
    const uint8_t* row = b.states.data() + std::ptrdiff_t(by) * b.cols;
    for (int bx = x0 >> kBlockShift; bx <= x1 >> kBlockShift; ++bx)
      if (row[bx] != state) return false;
  }
  return true;
}

std::pair<double, double> samplingRange(int t0, int t1, int first, int last, double e0, double e1) {
  return {t0 <= first ? std::min(t0 - 2.0, e0 - 2.0) : t0 - 2.0,
          t1 >= last ? std::max(t1 + 2.0, e1 + 2.0) : t1 + 2.0};
}

namespace {

// The box of an image's texels that are not zero, empty when there are none.
ClipBox contentOf(const Image& img) {
  int w = img.width(), h = img.height();
  auto blank = [&img](int y, int from, int to) {
    const uint32_t* row = img.row(y);
    for (int x = from; x < to; ++x)
      if (row[x]) return false;
    return true;
  };
  int top = 0, bottom = h;
  while (top < h && blank(top, 0, w)) ++top;
  if (top == h) return {0, 0, 0, 0};
  while (blank(bottom - 1, 0, w)) --bottom;
  int left = w, right = 0;
  for (int y = top; y < bottom; ++y) {
    const uint32_t* row = img.row(y);
    int x = 0;
    while (x < left && !row[x]) ++x;
    left = std::min(left, x);
    x = w;
    while (x > right && !row[x - 1]) --x;
    right = std::max(right, x);
  }
  return {left, top, right, bottom};
}

BlockState blockState(const Image& img, int bx, int by) {
  int x0 = bx << kBlockShift, y0 = by << kBlockShift;
  int x1 = std::min(img.width(), x0 + (1 << kBlockShift)),
      y1 = std::min(img.height(), y0 + (1 << kBlockShift));
  uint32_t any = 0, all = 0xffffffffu;
  for (int y = y0; y < y1; ++y) {
    const uint32_t* row = img.row(y);
    for (int x = x0; x < x1; ++x) {
      any |= row[x];
      all &= row[x] | 0x00ffffffu;
    }
  }
  if (!any) return BlockZero;
  return all == 0xffffffffu ? BlockOpaque : BlockMixed;
}

// The states of the blocks a quad's region covers, worked out where not yet known.
void knowBlocks(ContentBox& e, const Image& img, DrawCmd& cmd) {
  if (!e.blocks) {
    e.blocks = std::make_shared<BlockStates>();
    e.blocks->cols = (img.width() + (1 << kBlockShift) - 1) >> kBlockShift;
    e.blocks->rows = (img.height() + (1 << kBlockShift) - 1) >> kBlockShift;
    e.blocks->states.assign(size_t(e.blocks->cols) * size_t(e.blocks->rows), BlockUnknown);
  }
  BlockStates& b = *e.blocks;
  const raster::Sampler& s = cmd.sampler;
  cmd.blocks = e.blocks;
  for (const ClipBox& r : e.knownRegions)
    if (r.x0 == s.left && r.y0 == s.top && r.x1 == s.right && r.y1 == s.bottom) return;
  for (int by = s.top >> kBlockShift; by <= s.bottom >> kBlockShift; ++by)
    for (int bx = s.left >> kBlockShift; bx <= s.right >> kBlockShift; ++bx) {
      uint8_t& state = b.states[size_t(by) * size_t(b.cols) + size_t(bx)];
      if (state == BlockUnknown) state = blockState(img, bx, by);
    }
  if (e.knownRegions.size() < 64) e.knownRegions.push_back({s.left, s.top, s.right, s.bottom});
}

// Limits a large quad's pixels to those its non-zero texels can reach: every other pixel
// samples only zero texels, which leave the target as it is under every fixed blend.
void limitReach(DrawCmd& cmd, const Quad& q, const ContentBox& content) {
  const raster::Sampler& s = cmd.sampler;
  ClipBox c{std::max(content.box.x0, s.left), std::max(content.box.y0, s.top),
            std::min(content.box.x1, s.right + 1), std::min(content.box.y1, s.bottom + 1)};
  if (c.x0 >= c.x1 || c.y0 >= c.y1) {
    cmd.reachX1 = cmd.reachX0;
    cmd.reachY1 = cmd.reachY0;
    return;
  }
  auto [u0, u1] = samplingRange(c.x0, c.x1, s.left, s.right + 1, cmd.texU0, cmd.texU1);
  auto [v0, v1] = samplingRange(c.y0, c.y1, s.top, s.bottom + 1, cmd.texV0, cmd.texV1);
  ClipBox r = mappedBox(q.texelToTarget, u0, u1, v0, v1, {cmd.x0, cmd.y0, cmd.x1, cmd.y1});
  cmd.reachX0 = r.x0;
  cmd.reachY0 = r.y0;
  cmd.reachX1 = r.x1;
  cmd.reachY1 = r.y1;
}

}  // namespace

bool PictureContent::limit(const Quad& quad, DrawCmd& cmd, uint64_t frame) {
  int64_t area = int64_t(cmd.x1 - cmd.x0) * (cmd.y1 - cmd.y0);
  if (cmd.mode == BlendMode::General || area < (1 << 12)) return true;
  ContentBox& e = contents_[quad.image];
  uint64_t version = quad.image->version();
  if (e.version != version) e = {version, frame, 1, false, {}, nullptr, {}};
  if (e.lastFrame != frame) {
    e.lastFrame = frame;
    ++e.frames;
  }
  if (e.frames < 2) return true;
  knowBlocks(e, *quad.image, cmd);
  if (area < (1 << 16)) return true;
  if (!e.known) {
    e.box = contentOf(*quad.image);
    e.known = true;
  }
  limitReach(cmd, quad, e);
  return cmd.reachX0 < cmd.reachX1 && cmd.reachY0 < cmd.reachY1;
}

void PictureContent::keepSeenIn(uint64_t frame) {
  for (auto it = contents_.begin(); it != contents_.end();)
    it = it->second.lastFrame == frame ? std::next(it) : contents_.erase(it);
}

}  // namespace gd::render
