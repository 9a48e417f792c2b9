// The frame planner on its own: from the last frame's quads, this frame's and the render targets
// changed in between, which tiles are drawn again, from which quad, and what happens to the
// pixel caches. The kernel tests check the bytes of whole frames drawn from such plans.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "render/FramePlan.h"
#include "render/PictureContent.h"
#include "render_support.h"

namespace gd {
namespace {

using render::ClipBox;
using render::FramePlan;
using render::FrameQuad;

constexpr int kSize = 256;  // the frame: 8 x 8 tiles of 32 pixels
constexpr ClipBox kWhole{0, 0, kSize, kSize};

// A frame's quads, prepared and as noted for the next frame.
struct Frame {
  std::vector<render::DrawCmd> cmds;
  std::vector<FrameQuad> quads;

  // `known`: the picture has stayed the same for two frames, so its blocks are known.
  Frame& add(const Quad& q, ClipBox clip = kWhole, bool known = false) {
    render::DrawCmd cmd;
    EXPECT_TRUE(render::prepare(q, clip, render::Passes::all(), cmd));
    if (known) {
      render::PictureContent content;
      content.limit(q, cmd, 1);
      content.limit(q, cmd, 2);
    }
    cmds.push_back(cmd);
    quads.emplace_back(q, clip, cmd);
    return *this;
  }
};

Quad at(const Image& img, float x, float y, Color4B color = {255, 255, 255, 255}) {
  return testing::wholeQuad(img, Affine::translation(x, y), BlendFunc::premultiplied(), color);
}

using Tile = std::pair<int, int>;       // column, row
using Tiles = std::map<Tile, int32_t>;  // each tile drawn again, with the first quad drawn there

// Tiles [c0, c1] x [r0, r1], drawn from `first`.
Tiles tiles(int c0, int r0, int c1, int r1, int32_t first = -1) {
  Tiles out;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) out[{c, r}] = first;
  return out;
}

Tiles operator+(Tiles a, const Tiles& b) {
  for (const auto& [tile, first] : b) a[tile] = first;
  return a;
}

// The plan's boxes as the tiles they meet; no two boxes meet the same tile.
Tiles tilesOf(const FramePlan& plan) {
  Tiles out;
  for (size_t b = 0; b < plan.boxes.size(); ++b) {
    const ClipBox& box = plan.boxes[b];
    EXPECT_TRUE(box.x0 < box.x1 && box.y0 < box.y1);
    for (int r = box.y0 / 32; r * 32 < box.y1; ++r)
      for (int c = box.x0 / 32; c * 32 < box.x1; ++c)
        EXPECT_TRUE(out.emplace(Tile{c, r}, plan.firsts[b]).second);
  }
  return out;
}

FramePlan plan(const Frame* last, const Frame& now, const render::TargetChanges& changed = {},
               const render::PixelCaches& caches = {}) {
  return render::planFrame({kSize, kSize, last ? &last->quads : nullptr, now.quads, changed, caches});
}

class RenderPlan : public ::testing::Test {
 protected:
  RenderPlan() {
    testing::fillPattern(background, 1);
    testing::fillPattern(sprite, 2);
    testing::fillPattern(changing, 3);
    testing::fillPattern(target, 4);
    testing::fill(cover, 0xff336699u);
    testing::fillPattern(dot, 6);
    // Clear but for an opaque block at (40, 40).
    for (int y = 40; y < 56; ++y)
      for (int x = 40; x < 56; ++x) mostlyClear.set(x, y, 0xff808080u);
  }

  Image background{kSize, kSize}, sprite{16, 16}, changing{16, 16}, target{64, 64}, cover{128, 128},
      mostlyClear{kSize, kSize}, dot{4, 4};
};

// One case of the table: two frames and what the plan of the second should be.
struct Case {
  Case(const char* what, Frame last, Frame now) : what(what), last(std::move(last)), now(std::move(now)) {}
  Case& plans(Tiles t) {
    tiles = std::move(t);
    return *this;
  }
  Case& drawnWhole() {
    whole = true;
    return *this;
  }
  Case& lastNotHeld() {
    lastHeld = false;
    return *this;
  }
  Case& with(render::TargetChanges c) {
    changed = std::move(c);
    return *this;
  }
  Case& spansOf(std::vector<int32_t> quads) {
    spans = std::move(quads);
    return *this;
  }

  const char* what;
  Frame last, now;
  bool lastHeld = true, whole = false;
  render::TargetChanges changed;
  Tiles tiles;
  std::vector<int32_t> spans;
};

TEST_F(RenderPlan, PlansTheTilesWhereTheFrameCanDiffer) {
  auto scene = [&] { return Frame().add(at(background, 0, 0)); };
  std::vector<Case> cases;
  cases.push_back(
      Case("a still frame plans nothing", scene().add(at(sprite, 40, 40)), scene().add(at(sprite, 40, 40))));
  cases.push_back(Case("one moved sprite plans its old and new tiles", scene().add(at(sprite, 40, 40)),
                       scene().add(at(sprite, 100, 40)))
                      .plans(tiles(1, 1, 1, 1) + tiles(3, 1, 3, 1)));
  cases.push_back(Case("a tint plans the tiles of its quad", scene().add(at(sprite, 40, 40)),
                       scene().add(at(sprite, 40, 40, {128, 128, 128, 128})))
                      .plans(tiles(1, 1, 1, 1)));
  cases.push_back(Case("a quad appearing plans its tiles", scene(), scene().add(at(sprite, 40, 40)))
                      .plans(tiles(1, 1, 1, 1)));
  cases.push_back(
      Case("a quad gone plans its tiles", scene().add(at(sprite, 40, 40)), scene()).plans(tiles(1, 1, 1, 1)));
  cases.push_back(Case("a scissor box set plans the quad's tiles", scene().add(at(sprite, 40, 40)),
                       scene().add(at(sprite, 40, 40), {0, 0, kSize, 48}))
                      .plans(tiles(1, 1, 1, 1)));
  {
    Frame last = scene().add(at(changing, 40, 40));
    changing.set(0, 0, 0);  // a new version of the picture
    cases.push_back(
        Case("a changed picture plans the tiles it covers", last, scene().add(at(changing, 40, 40)))
            .plans(tiles(1, 1, 1, 1)));
  }
  {
    Frame last = scene().add(at(target, 40, 40));
    uint64_t from = target.version();
    target.set(1, 1, 0);
    uint64_t to = target.version();
    Frame now = scene().add(at(target, 40, 40));
    cases.push_back(Case("a render target changed in part plans only what its change reaches", last, now)
                        .with({{&target, {from, to, false, {0, 0, 4, 4}}}})
                        .plans(tiles(1, 1, 1, 1)));
    cases.push_back(Case("a render target cleared plans all it covers", last, now)
                        .with({{&target, {from, to, true, {0, 0, 4, 4}}}})
                        .plans(tiles(1, 1, 3, 3)));
  }
  cases.push_back(Case("a frame the frame buffer no longer holds is drawn whole", scene(), scene())
                      .lastNotHeld()
                      .drawnWhole());
  cases.push_back(Case("most of the frame moved is drawn whole", scene(), Frame().add(at(background, 1, 0)))
                      .drawnWhole());
  cases.push_back(Case("a mostly clear picture tinted plans only the tiles its content reaches",
                       scene().add(at(mostlyClear, 0, 0), kWhole, true),
                       scene().add(at(mostlyClear, 0, 0, {200, 200, 200, 200}), kWhole, true))
                      .plans(tiles(1, 1, 1, 1)));
  cases.push_back(Case("a frame drawn whole under an opaque picture is drawn box by box from it", scene(),
                       scene().add(at(cover, 64, 64), kWhole, true))
                      .lastNotHeld()
                      .plans(tiles(0, 0, 7, 7) + tiles(2, 2, 5, 5, 1)));
  cases.push_back(Case("a sprite moved under an opaque picture plans the picture alone there",
                       scene().add(at(sprite, 100, 100)).add(at(cover, 64, 64), kWhole, true),
                       scene().add(at(sprite, 104, 100)).add(at(cover, 64, 64), kWhole, true))
                      .plans(tiles(3, 3, 3, 3, 2)));
  {
    // Columns 130 to about 217 and rows 8 to about 95 before the move.
    auto turned = [&](float x) {
      return testing::wholeQuad(target, Affine::translation(x, 40) * Affine::rotation(30));
    };
    cases.push_back(Case("a turned quad drawn in boxes has its row spans worked out once",
                         scene().add(turned(130)), scene().add(turned(134)))
                        .plans(tiles(4, 0, 6, 2))
                        .spansOf({1}));
  }

  // Two overlapping sprites drawn the other way round: one of them is damage.
  cases.push_back(Case("a pair drawn in the other order plans one of them",
                       scene().add(at(sprite, 40, 40)).add(at(sprite, 56, 40)),
                       scene().add(at(sprite, 56, 40)).add(at(sprite, 40, 40)))
                      .plans(tiles(1, 1, 2, 1)));
  {
    // Dots spread over the tiles of rows [0, rows), several alike in each tile; those in
    // `moved` are 4 pixels to the right in the second frame.
    auto dots = [&](int count, int rows, auto moved) {
      Frame f = scene();
      for (int i = 0; i < count; ++i) {
        int col = i % 8, row = (i / 8) % rows;
        f.add(at(dot, float(col * 32 + 8 + (moved(i) ? 4 : 0)), float(row * 32 + 8)));
      }
      return f;
    };
    auto none = [](int) { return false; };
    cases.push_back(Case("many quads with two moving plans only the tiles of those two", dots(300, 8, none),
                         dots(300, 8, [](int i) { return i == 0 || i == 299; }))
                        .plans(tiles(0, 0, 0, 0) + tiles(3, 5, 3, 5)));
    cases.push_back(Case("many quads, most of them moved, their tiles adding up to more than half the frame, are drawn whole",
                         dots(300, 4, none), dots(300, 4, [](int i) { return i % 4 != 0; }))
                        .drawnWhole());
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramePlan p = plan(c.lastHeld ? &c.last : nullptr, c.now, c.changed);
    EXPECT_EQ(p.whole, c.whole);
    if (p.whole) {
      EXPECT_TRUE(p.boxes.empty());
      continue;
    }
    EXPECT_EQ(tilesOf(p), c.tiles);
    EXPECT_EQ(p.spans, c.spans);
    EXPECT_TRUE(p.caches.empty() && p.dropped.empty());
  }
}

// Boxes end at the pixels that can differ, the quads' pixels in both frames, rather than at the
// edges of the tiles those lie in.
TEST_F(RenderPlan, BoxesEndWhereTheQuadsReach) {
  auto scene = [&] { return Frame().add(at(background, 0, 0)); };
  auto boxes = [](const FramePlan& p) {
    std::vector<std::vector<int>> out;
    for (const ClipBox& b : p.boxes) out.push_back({b.x0, b.y0, b.x1, b.y1});
    return out;
  };
  // Within one tile: columns 40 to 56 before, 44 to 60 after, rows 40 to 56.
  FramePlan within = plan(&scene().add(at(sprite, 40, 40)), scene().add(at(sprite, 44, 40)));
  EXPECT_EQ(boxes(within), (std::vector<std::vector<int>>{{40, 40, 60, 56}}));
  // Across two rows of tiles, joined into one box.
  FramePlan across = plan(&scene().add(at(sprite, 40, 56)), scene().add(at(sprite, 42, 56)));
  EXPECT_EQ(boxes(across), (std::vector<std::vector<int>>{{40, 56, 58, 72}}));
}

// A stream of small particles over a still picture in a large frame: many quads, nearly all of
// them moved, yet together they reach a small part of the frame, so only their tiles are drawn.
TEST_F(RenderPlan, PlansAStreamOfManyMovingQuadsInItsTilesAlone) {
  constexpr int kLarge = 1024;  // 32 x 32 tiles
  Image wide(kLarge, kLarge);
  testing::fillPattern(wide, 7);
  auto stream = [&](float shift) {
    Frame f;
    f.add(at(wide, 0, 0), {0, 0, kLarge, kLarge});
    for (int i = 0; i < 80; ++i) f.add(at(dot, 100 + shift, float(100 + i * 4)), {0, 0, kLarge, kLarge});
    return f;
  };
  Frame last = stream(0), now = stream(2);
  FramePlan p = render::planFrame({kLarge, kLarge, &last.quads, now.quads, {}, {}});
  EXPECT_FALSE(p.whole);
  // The dots span rows 100 to 423, columns 100 to 105: tiles (3, 3) to (3, 13).
  EXPECT_EQ(tilesOf(p), tiles(3, 3, 3, 13));
}

// A large scaled picture that stays put under a moving sprite: counted for three frames, its
// pixels are then worked out and drawn from, and they go with the first frame that lacks it.
TEST_F(RenderPlan, PlansPixelCachesForPicturesThatStayPut) {
  Image picture(128, 128);
  testing::fillPattern(picture, 5);
  Quad still = testing::wholeQuad(picture, Affine::scaling(2, 2));
  // The same picture in the same place under a scissor box that shares its left and bottom
  // edges: the same cache key, other pixels.
  ClipBox strip{0, 216, kSize, kSize};
  render::PixelCaches caches;
  const raster::Kernels& kernels = raster::scalarKernels();
  struct Step {
    bool picture, again;
    int frames;
    bool make, use, dropped;
  };
  const Step steps[] = {
      {true, false, 1, false, false, false}, {true, false, 2, false, false, false},
      {true, false, 3, true, true, false},   {true, false, 4, false, true, false},
      {true, true, 5, false, true, false},   {false, false, 0, false, false, true},
  };
  Frame last;
  last.add(still).add(at(sprite, 10, 10));
  for (int frame = 0; frame < int(std::size(steps)); ++frame) {
    SCOPED_TRACE(frame);
    const Step& s = steps[frame];
    Frame now;
    if (s.picture) now.add(still);
    if (s.again) now.add(still, strip);
    now.add(at(sprite, float(17 + 7 * frame), 10));
    FramePlan p = plan(&last, now, {}, caches);
    // A frame without the picture changes most of its pixels.
    EXPECT_EQ(p.whole, !s.picture);
    if (s.picture) {
      // The second quad of the key leaves the cache to the first.
      ASSERT_EQ(p.caches.size(), 1u);
      EXPECT_EQ(p.caches[0].quad, 0);
      EXPECT_EQ(p.caches[0].frames, s.frames);
      EXPECT_EQ(p.caches[0].fresh, frame == 0);
      EXPECT_EQ(p.caches[0].make, s.make);
      EXPECT_EQ(p.caches[0].use, s.use);
    } else {
      EXPECT_TRUE(p.caches.empty());
    }
    EXPECT_EQ(p.dropped.size(), s.dropped ? 1u : 0u);
    caches.apply(p.caches, now.cmds, now.quads, {p.boxes, p.firsts, render::DamageGrid::kTile, 0}, kernels);
    caches.drop(p.dropped);
    EXPECT_EQ(caches.pixels(), frame >= 2 && s.picture ? int64_t(kSize) * kSize : 0);
    EXPECT_EQ(now.cmds[0].cached && now.cmds[0].cached->pixels, s.use);
    last = std::move(now);
  }
}

}  // namespace
}  // namespace gd
