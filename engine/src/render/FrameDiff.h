// The frame diff: this frame's quads on the frame buffer compared with the last frame's, and
// the render targets this renderer changed in part in between.
#pragma once

#include <unordered_map>
#include <vector>

#include "render/DamageGrid.h"
#include "render/DrawCmd.h"

namespace gd::render {

// What this renderer drew on a render target between two of its versions: the pixels of a box, or
// all of them after a clear.
struct TargetChange {
  uint64_t from = 0, to = 0;
  bool whole = false;
  ClipBox box{};
};
using TargetChanges = std::unordered_map<const Image*, TargetChange>;

// What matching the quads works with, kept so that its buffers serve the next frame too.
struct DiffScratch {
  std::vector<int32_t> chain, next, match, ends, endsAt, before;
  std::vector<uint8_t> kept0, kept1;
};

// Frames of this many quads or more are drawn whole when most of their quads changed.
constexpr size_t kManyQuads = 64;

// Marks the quads of `last` and `now` that have no equal in the other list, kept in order: a
// pixel outside their tiles is covered by equal quads in the same order in both frames, so it
// keeps its bytes. A quad drawn again from a render target that this renderer changed only in
// part since counts as equal, with the part of it those texels reach marked. Quads are matched
// by hash, in time linear in their number. Returns false, with the grid left as it is, when
// there are many quads, most have no equal, and their tiles one by one add up to more than half
// the grid holds: the frame is better drawn whole.
bool markChanges(const std::vector<FrameQuad>& last, const std::vector<FrameQuad>& now,
                 const TargetChanges& changes, DamageGrid& grid, DiffScratch& scratch);

}  // namespace gd::render
