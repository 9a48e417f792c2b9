/*
 * Checks how the 640 x 960 design area is fitted into a window, first with sizes passed in and
 * then with the size read from the engine, and how names are put together from a number and two
 * pieces of text.
 */
#include <climits>

#include "common/Utilities.h"
#include "game_fixture.h"

namespace gumdrop {
namespace {

using UtilitiesTest = test::GameTest;

// One window, w x h points at csf pixels per point, with the scale and lower-left offset expected
// for the design area.
struct FitCase {
  float w, h, csf;
  float scale;
  gd::Vec2 position;
};

TEST_F(UtilitiesTest, FitsTheDesignAreaIntoAnyWindow) {
  // The smaller of w / 640 and h / 960 wins and the space left over is halved. For 768 x 1024 that
  // is 1024 / 960 = 16/15, a picture 682.67 wide, and (768 - 682.67) / 2 = 128/3 on the left.
  const FitCase cases[] = {
      {640, 960, 1, 1.0f, {0, 0}},
      {720, 1280, 1, 1.125f, {0, 100}},             // taller: fitted to the width
      {768, 1024, 1, 16.0f / 15, {128.0f / 3, 0}},  // wider: fitted to the height
      {1280, 720, 1, 0.75f, {400, 0}},              // landscape
      // csf 2: the same fit in points as at csf 1
      {320, 480, 2, 0.5f, {0, 0}},
      {360, 640, 2, 0.5625f, {0, 50}},
      {384, 512, 2, 8.0f / 15, {64.0f / 3, 0}},
      {640, 960, 2, 1.0f, {0, 0}},
      {1000, 1500, 1, 1.5625f, {0, 0}},  // 2:3 takes the width branch, no offset
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " csf " << c.csf);
    EXPECT_FLOAT_EQ(Utilities::scaleFor({c.w, c.h}, c.csf), c.scale);
    gd::Vec2 p = Utilities::positionFor({c.w, c.h}, c.csf);
    EXPECT_NEAR(p.x, c.position.x, 1e-4);
    EXPECT_NEAR(p.y, c.position.y, 1e-4);
  }
}

TEST_F(UtilitiesTest, BuildsNamesFromNumbers) {
  EXPECT_EQ(Utilities::append("n", INT_MIN, ""), "n-2147483648");
  EXPECT_EQ(Utilities::append("f", 12, ".png"), "f12.png");
  EXPECT_EQ(Utilities::append("g", 3, "-s.png"), "g3-s.png");
  EXPECT_EQ(Utilities::append("st", -4, ".png"), "st-4.png");
  // Null text on either side counts as empty, leaving the number alone.
  EXPECT_EQ(Utilities::append(nullptr, 1, nullptr), "1");
}

TEST_F(UtilitiesTest, ReadsTheWindowFromTheEngine) {
  window(720, 1280, 2);
  EXPECT_FLOAT_EQ(Utilities::getScaleNeededForInnerLayer(), 1.125f);
  EXPECT_EQ(Utilities::getLayerPositionForInnerLayer(), gd::Vec2(0, 100));
}

}  // namespace
}  // namespace gumdrop
