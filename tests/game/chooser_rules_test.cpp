#include "common/ChooserRules.h"
#include "common/Picker.h"
#include "game_fixture.h"
#include "scenes/mold/LayerMachine.h"

namespace gumdrop::chooser {
namespace {

using ChooserRules = test::GameTest;

TEST_F(ChooserRules, DragBeginsPastTheLimit) {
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

TEST_F(ChooserRules, ScrollFollowsTheFingerWithinItsRange) {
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

TEST_F(ChooserRules, PulseGrowsInSevenFramesAndShrinksBack) {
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

// The machine's flavor list, as its table lays it out: odd flavors on the left, even ones on the
// right, nine rows 220 apart.
TEST_F(ChooserRules, GridFillsRowByRow) {
  gd::Ref<LayerFlavorMachine> machineFlavors = gd::makeRef<LayerFlavorMachine>();
  const Grid& g = machineFlavors->table().items.grid;
  struct Case {
    int index;
    gd::Vec2 at;
  } cases[] = {{0, {145, 740}}, {1, {495, 740}}, {2, {145, 520}}, {17, {495, -1020}}};
  for (const Case& c : cases) EXPECT_EQ(cell(g, c.index), c.at) << c.index;
  Grid four{.first = {80, 300}, .columnStep = 160, .rowStep = 100, .columns = 4};
  EXPECT_EQ(cell(four, 5), gd::Vec2(240, 200));
}

// Two 180-point flavor badges 100 points apart overlap: a touch in the overlap holds the first,
// and a tap there chooses the first, by the one hit test that press and lift share. A touch
// that travels past the limit lets go and chooses nothing; the list scrolls within its range.
TEST_F(ChooserRules, PickerHoldsAndChoosesOneItemByOneHitTest) {
  gd::assets().addSpriteFrames("Graphics.plist");
  Gesture gesture;
  gd::Ref<Picker> list = Picker::create({.numbers = {7, 3},
                                         .framePrefix = "f",
                                         .frameSuffix = ".png",
                                         .grid = {.first = {100, 100}, .columnStep = 100, .rowStep = 0},
                                         .dragLimit = 20,
                                         .scroll = ScrollRange{0, 50},
                                         .pulse = Pulse{}},
                                        gesture);
  ASSERT_EQ(list->items().size(), 2u);
  std::vector<int> pressed, chosen;
  list->onPress([&](gd::Sprite* item, gd::Vec2) { pressed.push_back(item->tag()); });
  list->onChoose([&](gd::Sprite* item, gd::Vec2) { chosen.push_back(item->tag()); });
  struct Case {
    const char* what;
    gd::Vec2 down, up;
    std::vector<int> pressed, chosen;
    float scrolled;
  } cases[] = {
      {"in the overlap", {150, 100}, {150, 110}, {7}, {7}, 10},
      {"on the second only", {250, 100}, {250, 100}, {3}, {3}, 0},
      {"off both, released on the edge of one", {150, 205}, {150, 190}, {}, {7}, 0},
      {"a drag up stops at the top of the range", {50, 100}, {50, 200}, {7}, {}, 50},
      {"a drag down stops at its bottom", {50, 150}, {50, 50}, {7}, {}, 0},
  };
  for (const Case& c : cases) {
    pressed.clear();
    chosen.clear();
    list->setPosition(0, 0);
    list->press(c.down);
    gd::Sprite* held = list->heldItem();
    EXPECT_EQ(held ? held->tag() : 0, c.pressed.empty() ? 0 : c.pressed[0]) << c.what;
    list->drag(c.up);
    EXPECT_FLOAT_EQ(list->position().y, c.scrolled) << c.what;
    list->setPosition(0, 0);
    list->lift(c.up);
    EXPECT_EQ(list->heldItem(), nullptr) << c.what;
    EXPECT_EQ(pressed, c.pressed) << c.what;
    EXPECT_EQ(chosen, c.chosen) << c.what;
  }
}

}  // namespace
}  // namespace gumdrop::chooser
