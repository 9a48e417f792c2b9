#include <gtest/gtest.h>

#include "render_support.h"

namespace gd {
namespace {

using testing::wholeQuad;

struct Box {
  int x0, y0, x1, y1;  // storage columns and rows, end exclusive
  bool operator==(const Box&) const = default;
};

// The storage box of the drawn pixels after covering the whole target, or all -1 when none.
Box drawnBox(const Image& target) {
  Box b{-1, -1, -1, -1};
  for (int y = 0; y < target.height(); ++y)
    for (int x = 0; x < target.width(); ++x) {
      if (target.at(x, y) == 0) continue;
      if (b.x0 < 0) b = {x, y, x + 1, y + 1};
      b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
    }
  return b;
}

TEST(RenderScissor, BoxesInTargetPixelsFromTheLowerLeftCorner) {
  struct Case {
    const char* name;
    int x, y, w, h;
    bool bottomUp;
    Box expected;
  } cases[] = {
      {"top-down", 2, 1, 3, 2, false, {2, 3, 5, 5}},
      {"bottom-up", 2, 1, 3, 2, true, {2, 1, 5, 3}},
      {"huge", 0, 0, 10000, 10000, false, {0, 0, 8, 6}},
      {"zero", 0, 0, 0, 0, false, {-1, -1, -1, -1}},
      {"zero width", 1, 1, 0, 4, true, {-1, -1, -1, -1}},
      {"partly outside", -2, -3, 4, 5, false, {0, 4, 2, 6}},
      {"outside", 20, 0, 5, 5, true, {-1, -1, -1, -1}},
      {"negative size", 1, 1, -3, 2, true, {-1, -1, -1, -1}},
  };
  Image tex(8, 6);
  testing::fill(tex, 0xffffffffu);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image target(8, 6);
    Renderer r;
    r.pushTarget(target, c.bottomUp, 1);
    r.enableScissor();
    r.setScissorBox(c.x, c.y, c.w, c.h);
    r.drawQuad(wholeQuad(tex, Affine::identity()));
    r.popTarget();
    EXPECT_EQ(drawnBox(target), c.expected);
  }
}

TEST(RenderScissor, NoNestingAndTheBoxPersists) {
  Image tex(8, 6);
  testing::fill(tex, 0xffffffffu);
  Image fb(8, 6);
  Renderer r;
  r.beginFrame(fb, 1);
  r.enableScissor();
  r.setScissorBox(0, 0, 2, 2);
  r.enableScissor();  // a second enable changes nothing, and one disable ends it
  EXPECT_TRUE(r.scissorEnabled());
  r.disableScissor();
  EXPECT_FALSE(r.scissorEnabled());
  r.drawQuad(wholeQuad(tex, Affine::identity()));
  EXPECT_EQ(drawnBox(fb), (Box{0, 0, 8, 6}));

  // The box set before disabling applies again on the next enable, and clear ignores it.
  r.clear({0, 0, 0, 0});
  r.enableScissor();
  r.clear({1, 0, 0, 1});
  EXPECT_EQ(drawnBox(fb), (Box{0, 0, 8, 6}));
  r.clear({0, 0, 0, 0});
  r.drawQuad(wholeQuad(tex, Affine::identity()));
  r.endFrame();
  EXPECT_EQ(drawnBox(fb), (Box{0, 4, 2, 6}));
}

TEST(RenderScissor, TheBoxRefersToTheTargetCurrentAtDrawTime) {
  Image tex(16, 16);
  testing::fill(tex, 0xffffffffu);
  Image fb(8, 6), canvas(16, 16);
  Renderer r;
  r.beginFrame(fb, 1);
  r.enableScissor();
  r.setScissorBox(1, 1, 2, 2);
  r.pushTarget(canvas, false, 1);
  r.drawQuad(wholeQuad(tex, Affine::identity()));
  r.popTarget();
  r.drawQuad(wholeQuad(tex, Affine::identity()));
  r.endFrame();
  EXPECT_EQ(drawnBox(canvas), (Box{1, 13, 3, 15}));
  EXPECT_EQ(drawnBox(fb), (Box{1, 3, 3, 5}));
}

}  // namespace
}  // namespace gd
