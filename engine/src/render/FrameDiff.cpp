#include "render/FrameDiff.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace gd::render {

FrameQuad::FrameQuad(const Quad& q, const ClipBox& c, const DrawCmd& cmd)
    : quad(q),
      clip(c),
      version(q.image->version()),
      box{cmd.reachX0, cmd.reachY0, cmd.reachX1, cmd.reachY1},
      edgeCount(cmd.edgeCount),
      region{cmd.sampler.left, cmd.sampler.top, cmd.sampler.right + 1, cmd.sampler.bottom + 1},
      texU0(cmd.texU0),
      texU1(cmd.texU1),
      texV0(cmd.texV0),
      texV1(cmd.texV1),
      inverse{cmd.ia, cmd.ib, cmd.ic, cmd.id, cmd.itx, cmd.ity},
      blocks(cmd.blocks),
      drawn{cmd.x0, cmd.y0, cmd.x1, cmd.y1},
      mayHide(cmd.blocks && cmd.color >> 24 == 255 &&
              (cmd.mode == BlendMode::Over || cmd.mode == BlendMode::AlphaOver) && cmd.x1 - cmd.x0 >= 32 &&
              cmd.y1 - cmd.y0 >= 32),
      cacheable(cmd.separable && !cmd.copy && cmd.straight && cmd.mode != BlendMode::General),
      turned(!cmd.straight && !cmd.copy) {
  std::copy(cmd.edges, cmd.edges + 4, edges);
  quad.image = q.image;
  // Word by word: every quad of every frame is hashed, so this stays cheap.
  uint64_t h = 0x243F6A8885A308D3ull;
  auto mix = [&h](uint64_t w) {
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 31;
  };
  auto bits = [](float a, float b) {
    uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return uint64_t(x) << 32 | y;
  };
  auto pair = [](int a, int b) { return uint64_t(uint32_t(a)) << 32 | uint32_t(b); };
  const Affine& m = q.texelToTarget;
  uint32_t color;
  static_assert(sizeof color == sizeof q.color);
  std::memcpy(&color, &q.color, sizeof color);
  mix(uint64_t(reinterpret_cast<uintptr_t>(q.image)));
  mix(bits(q.texels.origin.x, q.texels.origin.y));
  mix(bits(q.texels.size.width, q.texels.size.height));
  mix(bits(m.a, m.b));
  mix(bits(m.c, m.d));
  mix(bits(m.tx, m.ty));
  mix(pair(c.x0, c.y0));
  mix(pair(c.x1, c.y1));
  mix(pair(int(q.blend.src), int(q.blend.dst)));
  mix(color);
  shape = h;
  mix(version);
  hash = h;
}

bool FrameQuad::sameButTexels(const FrameQuad& o) const {
  const Affine &m = quad.texelToTarget, &n = o.quad.texelToTarget;
  return shape == o.shape && quad.image == o.quad.image && quad.texels == o.quad.texels &&
         quad.color == o.quad.color && quad.blend == o.quad.blend && m.a == n.a && m.b == n.b && m.c == n.c &&
         m.d == n.d && m.tx == n.tx && m.ty == n.ty && clip.x0 == o.clip.x0 && clip.y0 == o.clip.y0 &&
         clip.x1 == o.clip.x1 && clip.y1 == o.clip.y1;
}

bool FrameQuad::operator==(const FrameQuad& o) const {
  return hash == o.hash && version == o.version && sameButTexels(o);
}

bool FrameQuad::samePixels(const FrameQuad& o) const {
  const Affine &m = quad.texelToTarget, &n = o.quad.texelToTarget;
  return quad.image == o.quad.image && version == o.version && quad.texels == o.quad.texels && m.a == n.a &&
         m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty && clip.x0 == o.clip.x0 &&
         clip.y0 == o.clip.y0 && clip.x1 == o.clip.x1 && clip.y1 == o.clip.y1;
}

uint64_t FrameQuad::pixelsKey() const {
  uint64_t h = reinterpret_cast<uintptr_t>(quad.image) * 0x9E3779B97F4A7C15ull ^ version;
  const Affine& m = quad.texelToTarget;
  for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty, quad.texels.origin.x, quad.texels.origin.y})
    h = (h ^ std::hash<float>{}(v)) * 1099511628211ull;
  return h ^ (uint64_t(uint32_t(clip.x0)) << 32 | uint32_t(clip.y1));
}

namespace {

// The part of a quad a change of its image's texels can reach: the texel box two texels wider
// (the bilinear pairs and the fixed-point steps), mapped to the target.
ClipBox reachedBy(const FrameQuad& q, const ClipBox& texels) {
  return mappedBox(q.quad.texelToTarget, texels.x0 - 2.0, texels.x1 + 2.0, texels.y0 - 2.0, texels.y1 + 2.0,
                   q.box);
}

// The tiles of `grid` that box `b` meets.
int64_t tilesOf(const DamageGrid& grid, const ClipBox& b) {
  int x0 = std::max(b.x0, 0), y0 = std::max(b.y0, 0), x1 = std::min(b.x1, grid.width), y1 = std::min(b.y1, grid.height);
  if (x0 >= x1 || y0 >= y1) return 0;
  constexpr int t = DamageGrid::kTile;
  return int64_t((x1 - 1) / t - x0 / t + 1) * ((y1 - 1) / t - y0 / t + 1);
}

}  // namespace

bool markChanges(const std::vector<FrameQuad>& last, const std::vector<FrameQuad>& now,
                 const TargetChanges& changes, DamageGrid& grid, DiffScratch& scratch) {
  auto bridge = [&changes](const FrameQuad& a, const FrameQuad& b) -> const TargetChange* {
    if (a.version == b.version || !a.sameButTexels(b)) return nullptr;
    auto it = changes.find(a.quad.image);
    if (it == changes.end() || it->second.whole || it->second.from != a.version || it->second.to != b.version)
      return nullptr;
    return &it->second;
  };
  auto equal = [&bridge](const FrameQuad& a, const FrameQuad& b) { return a == b || bridge(a, b); };
  auto matched = [&](const FrameQuad& a, const FrameQuad& b) {
    if (const TargetChange* c = bridge(a, b)) grid.markBox(reachedBy(b, c->box));
  };
  size_t n = last.size(), m = now.size(), head = 0, tail = 0;
  while (head < n && head < m && equal(last[head], now[head])) ++head;
  while (tail < n - head && tail < m - head && equal(last[n - 1 - tail], now[m - 1 - tail])) ++tail;
  const size_t a = n - head - tail, b = m - head - tail;

  // Each quad between is looked up among the last frame's by its shape (all but the texels'
  // version, so that a render target changed in part is found too), the first equal one not
  // taken yet: a chain per slot of a table at least twice the quads, in the last frame's order.
  size_t slots = 16;
  while (slots < 2 * a) slots *= 2;
  const size_t mask = slots - 1;
  auto slotOf = [mask](uint64_t shape) { return size_t((shape ^ shape >> 29) & mask); };
  std::vector<int32_t>& chain = scratch.chain;
  std::vector<int32_t>& next = scratch.next;
  chain.assign(slots, -1);
  next.assign(a, -1);
  for (size_t i = a; i-- > 0;) {
    size_t s = slotOf(last[head + i].shape);
    next[i] = chain[s];
    chain[s] = int32_t(i);
  }
  std::vector<int32_t>& match = scratch.match;
  match.assign(b, -1);
  for (size_t j = 0; j < b; ++j) {
    const FrameQuad& q = now[head + j];
    size_t s = slotOf(q.shape);
    for (int32_t prev = -1, i = chain[s]; i >= 0; prev = i, i = next[size_t(i)]) {
      if (!equal(last[head + size_t(i)], q)) continue;
      match[j] = i;
      // Taken: out of the chain, so that equal quads pair up in order.
      (prev < 0 ? chain[s] : next[size_t(prev)]) = next[size_t(i)];
      break;
    }
  }

  // Pairs kept only in the same order in both frames: a quad drawn before another in one frame
  // and after it in the other is damage where they meet. The longest run of pairs increasing in
  // both, found by patience (its usual case, pairs already in order, costs one comparison each).
  std::vector<int32_t>& ends = scratch.ends;   // per length, the least last-frame index ending one
  std::vector<int32_t>& endsAt = scratch.endsAt;  // and the now index of that pair
  std::vector<int32_t>& before = scratch.before;  // per now index, the pair before it in its run
  ends.clear();
  endsAt.clear();
  before.assign(b, -1);
  for (size_t j = 0; j < b; ++j) {
    int32_t i = match[j];
    if (i < 0) continue;
    size_t at = ends.empty() || i > ends.back() ? ends.size()
                                                 : size_t(std::lower_bound(ends.begin(), ends.end(), i) - ends.begin());
    before[j] = at ? endsAt[at - 1] : -1;
    if (at == ends.size()) {
      ends.push_back(i);
      endsAt.push_back(int32_t(j));
    } else {
      ends[at] = i;
      endsAt[at] = int32_t(j);
    }
  }
  const size_t keptPairs = ends.size(), changed = a + b - 2 * keptPairs;
  std::vector<uint8_t>& kept0 = scratch.kept0;
  std::vector<uint8_t>& kept1 = scratch.kept1;
  kept0.assign(a, 0);
  kept1.assign(b, 0);
  for (int32_t j = endsAt.empty() ? -1 : endsAt.back(); j >= 0; j = before[size_t(j)]) {
    kept1[size_t(j)] = 1;
    kept0[size_t(match[size_t(j)])] = 1;
  }
  // Many quads, most of them changed, whose tiles one by one add up to more than half the
  // frame holds: drawn whole, which costs less than finding each one's tiles and drawing them
  // box by box. Many small ones in a corner of a large frame (a stream of particles over still
  // pictures) are still drawn in their tiles alone.
  if (n + m >= 2 * kManyQuads && changed * 2 > n + m) {
    const int64_t budget = int64_t(grid.cols) * grid.rows / 2;
    int64_t reach = 0;
    for (size_t i = 0; i < a && reach <= budget; ++i)
      if (!kept0[i]) reach += tilesOf(grid, last[head + i].box);
    for (size_t j = 0; j < b && reach <= budget; ++j)
      if (!kept1[j]) reach += tilesOf(grid, now[head + j].box);
    if (reach > budget) return false;
  }
  for (size_t k = 0; k < head; ++k) matched(last[k], now[k]);
  for (size_t k = 0; k < tail; ++k) matched(last[n - 1 - k], now[m - 1 - k]);
  for (size_t j = 0; j < b; ++j)
    if (kept1[j]) matched(last[head + size_t(match[j])], now[head + j]);
  for (size_t i = 0; i < a; ++i)
    if (!kept0[i]) grid.mark(last[head + i]);
  for (size_t j = 0; j < b; ++j)
    if (!kept1[j]) grid.mark(now[head + j]);
  return true;
}

}  // namespace gd::render
