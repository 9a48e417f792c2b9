#include <gtest/gtest.h>

#include "common/ChooserRules.h"

namespace gumdrop::chooser {
namespace {

TEST(ChooserRules, DragBeginsPastTheLimit) {
  struct Case {
    gd::Vec2 now;
    float limit;
    bool drag;
  } cases[] = {
      {{20, 0}, 20, false},                            // exactly the limit is still a tap
      {{20.01f, 0}, 20, true}, {{12, 16}, 20, false},  // 20 along a slant
      {{12, 16.1f}, 20, true}, {{0, -21}, 20, true},   // any direction
      {{10.5f, 0}, 10, true},                          // a chooser with a limit of its own
      {{0, 24}, 24, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isDrag({0, 0}, c.now, c.limit), c.drag) << c.now.x << "," << c.now.y;
  EXPECT_FALSE(isDrag({100, 100}, {100, 120}));  // the default limit is 20
}

TEST(ChooserRules, ScrollFollowsTheFingerWithinItsRange) {
  ScrollRange range{0, 1160};
  struct Case {
    float listY, from, to, factor, want;
  } cases[] = {
      {0, 500, 530, 1, 30},        // one to one
      {30, 530, 520, 1, 20},       // back down
      {0, 500, 400, 1, 0},         // clamped at the top of the list
      {1150, 100, 130, 1, 1160},   // clamped at the end
      {1160, 100, 100, 1, 1160},   // a move that goes nowhere
      {100, 200, 210, 1.3f, 113},  // a list that runs ahead of the finger
      {-50, 0, 10, 1, 0},          // a list out of range comes back into it
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(scrolled(c.listY, c.from, c.to, range, c.factor), c.want) << c.listY << " " << c.to;
  }
}

TEST(ChooserRules, PulseGrowsInSevenFramesAndShrinksBack) {
  float s = 1;
  int frames = 0;
  while (s < 1.2f) {
    s = pulsed(s, true);
    ++frames;
  }
  EXPECT_EQ(frames, 7);
  EXPECT_FLOAT_EQ(s, 1.2f);
  EXPECT_FLOAT_EQ(pulsed(s, true), 1.2f);
  for (int i = 0; i < 7; ++i) s = pulsed(s, false);
  EXPECT_FLOAT_EQ(s, 1.0f);
  EXPECT_FLOAT_EQ(pulsed(1.0f, false), 1.0f);
  EXPECT_FLOAT_EQ(pulsed(1.1f, true, {.rest = 1, .held = 1.5f, .step = 0.1f}), 1.2f);
}

TEST(ChooserRules, GridFillsRowByRow) {
  Grid g{.first = {145, 740}, .columnStep = 350, .rowStep = 220};
  struct Case {
    int index;
    gd::Vec2 at;
  } cases[] = {{0, {145, 740}}, {1, {495, 740}}, {2, {145, 520}}, {17, {495, -1020}}};
  for (const Case& c : cases) EXPECT_EQ(cell(g, c.index), c.at) << c.index;
  Grid four{.first = {80, 300}, .columnStep = 160, .rowStep = 100, .columns = 4};
  EXPECT_EQ(cell(four, 5), gd::Vec2(240, 200));
}

}  // namespace
}  // namespace gumdrop::chooser
