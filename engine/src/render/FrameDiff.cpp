#include "render/FrameDiff.h"

#include <algorithm>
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
  uint64_t h = 14695981039346656037ull;
  auto mix = [&h](const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  const Affine& m = q.texelToTarget;
  float fields[] = {q.texels.origin.x,
                    q.texels.origin.y,
                    q.texels.size.width,
                    q.texels.size.height,
                    m.a,
                    m.b,
                    m.c,
                    m.d,
                    m.tx,
                    m.ty};
  int ints[] = {c.x0, c.y0, c.x1, c.y1, int(q.blend.src), int(q.blend.dst)};
  uintptr_t image = reinterpret_cast<uintptr_t>(q.image);
  mix(&image, sizeof image);
  mix(fields, sizeof fields);
  mix(ints, sizeof ints);
  mix(&q.color, sizeof q.color);
  shape = h;
  mix(&version, sizeof version);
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

}  // namespace

void markChanges(const std::vector<FrameQuad>& last, const std::vector<FrameQuad>& now,
                 const TargetChanges& changes, DamageGrid& grid) {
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
  while (head < n && head < m && equal(last[head], now[head])) {
    matched(last[head], now[head]);
    ++head;
  }
  while (tail < n - head && tail < m - head && equal(last[n - 1 - tail], now[m - 1 - tail])) {
    matched(last[n - 1 - tail], now[m - 1 - tail]);
    ++tail;
  }
  size_t a = n - head - tail, b = m - head - tail;
  std::vector<uint8_t> kept0(a, 0), kept1(b, 0);
  // Only quads of one shape can be equal: those whose shape the other frame lacks are left out
  // of the search.
  auto candidates = [](const std::vector<FrameQuad>& from, size_t first, size_t count,
                       const std::vector<FrameQuad>& other, size_t otherFirst, size_t otherCount) {
    std::vector<uint64_t> shapes;
    for (size_t k = 0; k < otherCount; ++k) shapes.push_back(other[otherFirst + k].shape);
    std::sort(shapes.begin(), shapes.end());
    std::vector<size_t> out;
    for (size_t k = 0; k < count; ++k)
      if (std::binary_search(shapes.begin(), shapes.end(), from[first + k].shape)) out.push_back(k);
    return out;
  };
  std::vector<size_t> in0 = candidates(last, head, a, now, head, b),
                      in1 = candidates(now, head, b, last, head, a);
  size_t p = in0.size(), q = in1.size();
  // The longest common subsequence of what lies between, unless that table would be large.
  if (p && q && p * q <= (1u << 16)) {
    auto same = [&](size_t i, size_t j) { return equal(last[head + in0[i]], now[head + in1[j]]); };
    std::vector<uint16_t> len((p + 1) * (q + 1), 0);
    auto at = [&](size_t i, size_t j) -> uint16_t& { return len[i * (q + 1) + j]; };
    for (size_t i = p; i-- > 0;)
      for (size_t j = q; j-- > 0;)
        at(i, j) = same(i, j) ? uint16_t(at(i + 1, j + 1) + 1) : std::max(at(i + 1, j), at(i, j + 1));
    for (size_t i = 0, j = 0; i < p && j < q;) {
      if (same(i, j)) {
        matched(last[head + in0[i]], now[head + in1[j]]);
        kept0[in0[i++]] = kept1[in1[j++]] = 1;
      } else if (at(i + 1, j) >= at(i, j + 1)) {
        ++i;
      } else {
        ++j;
      }
    }
  }
  for (size_t i = 0; i < a; ++i)
    if (!kept0[i]) grid.mark(last[head + i]);
  for (size_t j = 0; j < b; ++j)
    if (!kept1[j]) grid.mark(now[head + j]);
}

}  // namespace gd::render
