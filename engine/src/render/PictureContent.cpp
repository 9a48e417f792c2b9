/*
 * Scans pictures for blocks of zero or opaque texels and uses the result to narrow what a quad has
 * to draw. limit takes a prepared quad, looks up its image's entry by address, and starts that
 * entry afresh when the image's version differs. Block states then come from facts covering the
 * whole image, or are filled in region by region once the image has lasted a second frame. From
 * them a content box is found and mapped to the target as the command's reach. The frame numbers
 * passed to noteDrawn feed the test that holds back whole-image scans of images being redrawn, and
 * keepSeenIn prunes both maps.
 */
#include "render/PictureContent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace gd::render {

// Both corners are inclusive: with 8-texel blocks, x0 = 6 and x1 = 9 test columns 0 and 1. Nothing
// is clamped, so the corners must lie inside the picture. A block still unknown fails a test for
// zero or opaque.
bool blocksAre(const BlockStates& b, int x0, int y0, int x1, int y1, BlockState state) {
  for (int by = y0 >> kBlockShift; by <= y1 >> kBlockShift; ++by) {
    const uint8_t* row = b.states.data() + std::ptrdiff_t(by) * b.cols;
    for (int bx = x0 >> kBlockShift; bx <= x1 >> kBlockShift; ++bx)
      if (row[bx] != state) return false;
  }
  return true;
}

// With first = 0 and e0 = -20, content from t0 = 0 starts the range at -22, while content from t0
// = 10 starts it at 8.
std::pair<double, double> samplingRange(int t0, int t1, int first, int last, double e0, double e1) {
  return {t0 <= first ? std::min(t0 - 2.0, e0 - 2.0) : t0 - 2.0,
          t1 >= last ? std::max(t1 + 2.0, e1 + 2.0) : t1 + 2.0};
}

namespace {

// Four texels, for scans that any compiler turns into 128-bit vector code (SSE2, NEON,
// WebAssembly SIMD) or plain words where there is none.
using Lanes = uint32_t __attribute__((vector_size(16)));

// Copied with memcpy because a texel row need not be aligned to 16 bytes, which reading through a
// Lanes pointer would assume.
Lanes loadLanes(const uint32_t* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The box of an image's texels that are not zero, empty when there are none, of those within
// `within` (all zero outside it).
ClipBox contentOf(const Image& img, ClipBox within) {
  auto blank = [&img](int y, int from, int to) {
    const uint32_t* row = img.row(y);
    for (int x = from; x < to; ++x)
      if (row[x]) return false;
    return true;
  };
  int top = within.y0, bottom = within.y1;
  while (top < bottom && blank(top, within.x0, within.x1)) ++top;
  // Past this point row `top` has a non-zero texel, so the loop below stops there without a bound
  // of its own.
  if (top == bottom) return {0, 0, 0, 0};
  while (blank(bottom - 1, within.x0, within.x1)) --bottom;
  // Both edges start at the opposite side and only move outward, so each row is searched only
  // where it could still widen the box.
  int left = within.x1, right = within.x0;
  for (int y = top; y < bottom; ++y) {
    const uint32_t* row = img.row(y);
    int x = within.x0;
    while (x < left && !row[x]) ++x;
    left = std::min(left, x);
    x = within.x1;
    while (x > right && !row[x - 1]) --x;
    right = std::max(right, x);
  }
  return {left, top, right, bottom};
}

// The same, looked for only within the blocks not all zero when every block's state is known.
ClipBox contentOf(const Image& img, const BlockStates* blocks) {
  int w = img.width(), h = img.height();
  if (!blocks || blocks->cols != (w + (1 << kBlockShift) - 1) >> kBlockShift)
    return contentOf(img, {0, 0, w, h});
  int bx0 = blocks->cols, by0 = blocks->rows, bx1 = 0, by1 = 0;
  for (int by = 0; by < blocks->rows; ++by)
    for (int bx = 0; bx < blocks->cols; ++bx) {
      uint8_t state = blocks->states[size_t(by) * size_t(blocks->cols) + size_t(bx)];
      // A single unknown block may hold texels outside the box gathered so far, so the whole image
      // is searched instead.
      if (state == BlockUnknown) return contentOf(img, {0, 0, w, h});
      if (state == BlockZero) continue;
      bx0 = std::min(bx0, bx);
      bx1 = std::max(bx1, bx + 1);
      by0 = std::min(by0, by);
      by1 = by + 1;
    }
  if (bx0 >= bx1) return {0, 0, 0, 0};
  // Blocks at the right and bottom may overhang the image: at a width of 20, bx1 = 3 gives 24, cut
  // back to 20.
  return contentOf(img, {bx0 << kBlockShift, by0 << kBlockShift, std::min(w, bx1 << kBlockShift),
                         std::min(h, by1 << kBlockShift)});
}

// Setting the colour bits in `all` leaves only alpha to decide opacity. Zero means all four
// channels: a texel with colour but no alpha makes its block mixed.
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
  // The table is shared with the commands, and a new version gets a new one, so commands holding
  // the old table are not affected.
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
  // Past 64 regions the blocks are still worked out; the region is just walked again each time,
  // finding its states known.
  if (e.knownRegions.size() < 64) e.knownRegions.push_back({s.left, s.top, s.right, s.bottom});
}

// Limits a large quad's pixels to those its non-zero texels can reach: every other pixel
// samples only zero texels, which leave the target as it is under every fixed blend.
void limitReach(DrawCmd& cmd, const Quad& q, const ContentBox& content) {
  const raster::Sampler& s = cmd.sampler;
  // The sampler's right and bottom are inclusive and the content box's are exclusive, hence the +
  // 1.
  ClipBox c{std::max(content.box.x0, s.left), std::max(content.box.y0, s.top),
            std::min(content.box.x1, s.right + 1), std::min(content.box.y1, s.bottom + 1)};
  // An empty reach is how limit learns that the quad need not be drawn.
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

std::shared_ptr<const PictureFacts> factsOf(const Image& img) {
  auto blocks = std::make_shared<BlockStates>();
  constexpr int kSide = 1 << kBlockShift;
  int w = img.width(), h = img.height();
  blocks->cols = (w + kSide - 1) >> kBlockShift;
  blocks->rows = (h + kSide - 1) >> kBlockShift;
  blocks->states.resize(size_t(blocks->cols) * size_t(blocks->rows));
  // A row of blocks at a time, its texel rows in storage order: the bits any texel has, and
  // those every texel has, four texels to a vector so that a block's row is two loads.
  int full = w >> kBlockShift;
  std::vector<Lanes> anyLanes(static_cast<size_t>(full)), allLanes(static_cast<size_t>(full));
  for (int by = 0; by < blocks->rows; ++by) {
    std::fill(anyLanes.begin(), anyLanes.end(), Lanes{0, 0, 0, 0});
    std::fill(allLanes.begin(), allLanes.end(), Lanes{~0u, ~0u, ~0u, ~0u});
    // Columns beyond the last full block go one by one, since a vector load there could run past
    // the row's end. A width of 20 has two full blocks and columns 16 to 19 here.
    uint32_t edgeAny = 0, edgeAll = 0xffffffffu;
    for (int y = by * kSide; y < std::min(h, (by + 1) * kSide); ++y) {
      const uint32_t* row = img.row(y);
      Lanes* any = anyLanes.data();
      Lanes* all = allLanes.data();
      for (int bx = 0; bx < full; ++bx) {
        Lanes a = loadLanes(row + bx * kSide), b = loadLanes(row + bx * kSide + 4);
        any[bx] |= a | b;
        all[bx] &= a & b;
      }
      for (int x = full * kSide; x < w; ++x) {
        edgeAny |= row[x];
        edgeAll &= row[x];
      }
    }
    uint8_t* states = blocks->states.data() + size_t(by) * size_t(blocks->cols);
    auto stateOf = [](uint32_t any, uint32_t all) {
      // Unlike in blockState, `all` still carries colour bits, so only its top byte is compared.
      return !any ? BlockZero : (all >> 24) == 0xffu ? BlockOpaque : BlockMixed;
    };
    for (int bx = 0; bx < full; ++bx) {
      const Lanes& a = anyLanes[size_t(bx)];
      const Lanes& b = allLanes[size_t(bx)];
      states[bx] = stateOf(a[0] | a[1] | a[2] | a[3], b[0] & b[1] & b[2] & b[3]);
    }
    // When the width is a multiple of 8 there is no partial block, and states[full] would belong
    // to the next row.
    if (full < blocks->cols) states[full] = stateOf(edgeAny, edgeAll);
  }
  auto facts = std::make_shared<PictureFacts>();
  // Must come before the move below, which leaves `blocks` null.
  facts->box = contentOf(img, blocks.get());
  facts->blocks = std::move(blocks);
  return facts;
}

void analysePicture(Image& img) {
  if (!img.empty()) img.setFacts(factsOf(img));
}

bool PictureContent::limit(const Quad& quad, DrawCmd& cmd, uint64_t frame) {
  // Quads under 4096 pixels, such as 63 x 64, are drawn without any lookup; those under 65536 get
  // block states but no reach.
  int64_t area = int64_t(cmd.x1 - cmd.x0) * (cmd.y1 - cmd.y0);
  if (cmd.mode == BlendMode::General || area < (1 << 12)) return true;
  ContentBox& e = contents_[quad.image];
  uint64_t version = quad.image->version();
  if (e.version != version) {
    // The count starts at 1 with this frame already noted, so the step below does not count it
    // twice.
    e = {version, frame, 1, false, {}, nullptr, quad.image->facts(), {}};
    // Worked out at once for the whole picture when the quad samples most of it: cheaper than
    // the frame drawn without them.
    const raster::Sampler& s = cmd.sampler;
    int64_t sampled = int64_t(s.right - s.left + 1) * (s.bottom - s.top + 1);
    if (!e.facts && 2 * sampled >= int64_t(quad.image->width()) * quad.image->height() &&
        !redrawnLately(quad.image, frame))
      e.facts = factsOf(*quad.image);
    if (e.facts) {
      e.known = true;
      e.box = e.facts->box;
    }
  }
  // Several quads showing the image in one frame count as one.
  if (e.lastFrame != frame) {
    e.lastFrame = frame;
    ++e.frames;
  }
  if (e.facts) {
    cmd.blocks = e.facts->blocks;
  } else {
    if (e.frames < 2) return true;
    knowBlocks(e, *quad.image, cmd);
  }
  if (area < (1 << 16)) return true;
  if (!e.known) {
    e.box = contentOf(*quad.image, e.blocks.get());
    e.known = true;
  }
  limitReach(cmd, quad, e);
  return cmd.reachX0 < cmd.reachX1 && cmd.reachY0 < cmd.reachY1;
}

// Repeated draws in one frame count once, so `before` is always an earlier frame than `last`. Zero
// stands for no frame.
void PictureContent::noteDrawn(const Image* target, uint64_t frame) {
  Drawn& d = drawn_[target];
  if (d.last == frame) return;
  d.before = d.last;
  d.last = frame;
}

// Needs two separate frames of drawing: after frames 7 and 8 this holds up to frame 9 and fails
// from frame 10.
bool PictureContent::redrawnLately(const Image* img, uint64_t frame) const {
  auto it = drawn_.find(img);
  return it != drawn_.end() && it->second.before && it->second.before + 2 >= frame;
}

// Drawing notes outlive their frame by two. Once `last` is older than that, `before` is older
// still, so redrawnLately would answer false with or without the entry.
void PictureContent::keepSeenIn(uint64_t frame) {
  for (auto it = contents_.begin(); it != contents_.end();)
    it = it->second.lastFrame == frame ? std::next(it) : contents_.erase(it);
  for (auto it = drawn_.begin(); it != drawn_.end();)
    it = it->second.last + 2 >= frame ? std::next(it) : drawn_.erase(it);
}

}  // namespace gd::render
