/*
 * Checks the flavor colour table and the screen skeleton's helpers against positions worked out by
 * hand. The layer tests share one 720 x 1280 window, in which the design area is scaled by 1.125
 * and starts 100 points above the bottom, so design points and window points differ and a mix-up
 * of the two shows. The fixture puts a bare screen on stage first; a test then calls a helper
 * directly and reads the result back from the node it returns or adds.
 */
#include <climits>

#include "common/FlavorColors.h"
#include "common/SceneLayer.h"
#include "game_fixture.h"

namespace gumdrop {
namespace {

using FlavorColors = test::GameTest;

TEST_F(FlavorColors, TableEdgesAndNumbersOutsideIt) {
  EXPECT_EQ(flavorColor(1), (gd::Color3B{233, 0, 88}));
  EXPECT_EQ(flavorColor(9), (gd::Color3B{251, 251, 230}));
  EXPECT_EQ(flavorColor(19), (gd::Color3B{255, 212, 0}));
  EXPECT_TRUE(platform.lines.empty());
  // A damaged store: flavor 1's colour and one line for each look-up, never a read outside the
  // table (the sanitizer build would catch one).
  for (int outside : {0, -3, 20, 1000, INT32_MIN}) {
    // flavorColor(1) on the right is inside the table and logs nothing, so the five outside
    // numbers alone account for the five lines counted below.
    EXPECT_EQ(flavorColor(outside), flavorColor(1)) << outside;
  }
  ASSERT_EQ(platform.lines.size(), 5u);
  // Index 2 is the third look-up, 20, the first number past the end of the table.
  EXPECT_EQ(platform.lines[2], "flavor 20 is outside 1 to 19: using the colour of flavor 1");
  gd::Color4F p = flavorParticleColor(4);
  EXPECT_FLOAT_EQ(p.r, 31 / 255.0f);
  EXPECT_FLOAT_EQ(p.g, 176 / 255.0f);
  EXPECT_FLOAT_EQ(p.b, 1.0f);
  EXPECT_FLOAT_EQ(p.a, 1.0f);
}

// A bare screen on the skeleton, to reach its helpers.
class Screen : public SceneLayer {
 public:
  GD_CREATE_FUNC(Screen)
  bool init() override { return initWithBackground(); }
  using SceneLayer::addCaption;
  using SceneLayer::addNextArrow;
  using SceneLayer::addStarBurst;
  using SceneLayer::captionLabel;
  using SceneLayer::edgeOffset;
  using SceneLayer::innerLayer;
  using SceneLayer::touchPoint;
};

// A tall 720 x 1280 window: innerLayer at (0, 100), scale 1.125, so k = 88.89.
class SceneLayerTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    gd::assets().addSpriteFrames("Graphics.plist");
    window(720, 1280);
    gd::Ref<gd::Scene> scene = gd::Scene::create();
    gd::Ref<Screen> layer = Screen::create();
    // The local references end with SetUp; the scene now running keeps the layer alive, so the raw
    // pointer holds as long as that scene does.
    screen = layer.get();
    scene->addChild(layer);
    gd::director().runWithScene(scene);
    frames(1);
  }

  Screen* screen = nullptr;
};

TEST_F(SceneLayerTest, PinsToTheWindowEdgesAndMapsTouchesToDesignPoints) {
  // The 100 points below the design area, divided by the scale: 100 / 1.125 = 88.89 design points.
  EXPECT_NEAR(screen->edgeOffset(), 100 / 1.125f, 1e-3);
  // The window's lower-left corner lies below the design area.
  gd::Touch corner(1, {0, 1280}, gd::director().convertToGL({0, 1280}));
  gd::Vec2 p = screen->touchPoint(&corner);
  EXPECT_NEAR(p.x, 0, 1e-3);
  EXPECT_NEAR(p.y, -100 / 1.125f, 1e-3);

  gd::settings().setInt("adHeight", 50);
  gd::Label* lowered = screen->addCaption("a", SceneLayer::Banner::Subtract);
  gd::Label* twice = screen->addCaption("b", SceneLayer::Banner::MoveDownTwice);
  // In design points: 920 + 88.89 - 50 = 958.89 with the banner height taken off once, and 908.89
  // with it taken off twice.
  EXPECT_NEAR(lowered->position().y, 920 + 100 / 1.125f - 50, 1e-3);
  EXPECT_NEAR(twice->position().y, 920 + 100 / 1.125f - 100, 1e-3);
  EXPECT_EQ(twice->fontSize(), 40);
  // With no banner the caption's centre is 45 points (40 design points) below the top.
  gd::settings().setInt("adHeight", 0);
  gd::Label* plain = screen->addCaption("c", SceneLayer::Banner::Subtract);
  // Design height 920 + 88.89 = 1008.89 becomes 1008.89 * 1.125 + 100 = 1235 in the window, which
  // is 1280 - 45.
  EXPECT_NEAR(plain->convertToWorldSpace(plain->anchorPointInPoints()).y, 1280 - 45, 1e-2);

  // A stored height outside 0..120 design points is taken at the nearest end (doubling
  // INT32_MAX would overflow).
  const std::pair<int32_t, float> stored[] = {{INT32_MAX, 120}, {121, 120}, {-5, 0}, {INT32_MIN, 0}};
  // The banner is counted twice here, so a stored 121 is used as 120 and gives 920 + 88.89 - 240 =
  // 768.89, while -5 is used as 0 and gives 1008.89.
  for (const auto& [value, used] : stored) {
    SCOPED_TRACE(value);
    gd::settings().setInt("adHeight", value);
    EXPECT_NEAR(screen->addCaption("d", SceneLayer::Banner::MoveDownTwice)->position().y,
                920 + 100 / 1.125f - 2 * used, 1e-3);
  }
}

TEST_F(SceneLayerTest, CaptionsWiderThanTheDesignAreaAreScaledDownToFit) {
  gd::Label* fits = screen->addCaption("Choose your mold!", SceneLayer::Banner::Subtract);
  EXPECT_EQ(fits->scale(), 1);
  EXPECT_LT(fits->contentSize().width, 640);
  gd::Ref<gd::Label> wide = Screen::captionLabel("Choose your flavor. Scroll for more!");
  // Guards the checks after it: a caption that already fits would have scale 1 and prove nothing
  // about shrinking.
  ASSERT_GT(wide->contentSize().width, 640) << "the shipped font no longer makes this caption too wide";
  EXPECT_NEAR(wide->contentSize().width * wide->scaleX(), 640, 1e-3);
  EXPECT_EQ(wide->scaleX(), wide->scaleY());
  // The shrinking is done by the node's scale alone, equal on both axes; contentSize and the font
  // size keep their unscaled values.
  EXPECT_EQ(wide->fontSize(), 40);
}

TEST_F(SceneLayerTest, NextArrowSitsAboveTheBottomEdgeAndTaps) {
  int taps = 0;
  MenuItemSpriteScale* next = screen->addNextArrow([&](gd::Node*) { ++taps; });
  frames(1);
  // 70 - 88.89 = -18.89 lies below the design area but inside the window: -18.89 * 1.125 + 100 =
  // 78.75, which is the 70 * 1.125 checked next.
  EXPECT_EQ(next->position(), gd::Vec2(560, 70 - 100 / 1.125f));
  gd::Vec2 world = next->convertToWorldSpace(next->anchorPointInPoints());
  EXPECT_NEAR(world.y, 70 * 1.125f, 1e-3);
  // Touches are given in view points, counted from the top, so the world point has to be turned
  // over first: 1280 - 78.75 = 1201.25.
  gd::Vec2 view = gd::director().convertToUI(world);
  gd::director().touchBegan(1, view);
  gd::director().touchEnded(1, view);
  EXPECT_EQ(taps, 1);
}

TEST_F(SceneLayerTest, StarBurstRemovesItselfWhenDone) {
  screen->addStarBurst({100, 200});
  // The burst has to be there first, or the empty layer at the end would also pass for a burst
  // that was never added.
  ASSERT_EQ(screen->innerLayer->childCount(), 1u);
  gd::Node* stars = screen->innerLayer->children().front().get();
  EXPECT_EQ(stars->zOrder(), 255);
  EXPECT_EQ(stars->position(), gd::Vec2(100, 200));
  frames(60 * 10);
  EXPECT_EQ(screen->innerLayer->childCount(), 0u);
}

}  // namespace
}  // namespace gumdrop
