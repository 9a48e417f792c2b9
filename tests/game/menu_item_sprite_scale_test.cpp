/*
 * Exercises a menu button's press animation on a bare stage, by sending touches through the
 * director and running a fixed number of frames. Each test calls stage first, which puts one
 * button on screen, then presses, drags or releases and reads back its scale, running actions and
 * tap count. The expected scales follow from a change of 0.02 per frame, up to 0.2 above the
 * resting scale.
 */
#include "common/MenuItemSpriteScale.h"
#include "game_fixture.h"

namespace gumdrop {
namespace {

// A 640 x 960 window holding one menu; frames of exactly 1/60 s.
class MenuItemSpriteScaleTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    window(640, 960);
    scene = gd::Scene::create();
    menu = gd::Menu::create();
    // With the menu at the origin, the button's position is also its place in the window, so
    // view(200, 300) touches its centre.
    menu->setPosition(0, 0);
    scene->addChild(menu);
  }
  void TearDown() override {
    // The references go before the base tear-down, which counts live objects while this fixture
    // still exists.
    item = nullptr;
    menu = nullptr;
    scene = nullptr;
    GameTest::TearDown();
  }

  // A 100 x 100 button centred at (200, 300), with the given resting scale, on stage.
  void stage(float scale) {
    gd::Ref<gd::Node> normal = gd::Node::create(), pressed = gd::Node::create();
    normal->setContentSize({100, 100});
    pressed->setContentSize({100, 100});
    item = MenuItemSpriteScale::itemWithSprites(normal, pressed, [this](gd::Node*) { ++taps; });
    item->setAnchorPoint({0.5f, 0.5f});
    item->setPosition(200, 300);
    // Set before the scene runs, because the button takes its resting scale on the way to the
    // stage and ignores later changes.
    item->setScale(scale);
    menu->addChild(item);
    gd::director().runWithScene(scene);
    frames(1);
  }
  // Window points have their origin at the top-left.
  static gd::Vec2 view(float x, float y) { return {x, 960 - y}; }

  gd::Ref<gd::Scene> scene;
  gd::Ref<gd::Menu> menu;
  gd::Ref<MenuItemSpriteScale> item;
  int taps = 0;
};

TEST_F(MenuItemSpriteScaleTest, GrowsWhileHeldAndShrinksBackToItsRestingScale) {
  stage(0.45f);
  EXPECT_FLOAT_EQ(item->baseScale(), 0.45f);
  gd::director().touchBegan(1, view(200, 300));
  frames(5);
  // Five steps of 0.02 from 0.45; ten reach the 0.65 limit, so the next ten frames end clamped
  // there.
  EXPECT_NEAR(item->scale(), 0.55f, 1e-4);
  frames(10);
  EXPECT_FLOAT_EQ(item->scale(), 0.65f);
  gd::director().touchEnded(1, view(200, 300));
  // The callback runs inside touchEnded, before another frame.
  EXPECT_EQ(taps, 1);
  frames(4);
  EXPECT_NEAR(item->scale(), 0.57f, 1e-4);
  frames(10);
  EXPECT_FLOAT_EQ(item->scale(), 0.45f);
}

TEST_F(MenuItemSpriteScaleTest, DraggedOffAndBackReversesWithoutTapping) {
  stage(1.0f);
  gd::director().touchBegan(1, view(200, 300));
  frames(6);
  EXPECT_NEAR(item->scale(), 1.12f, 1e-4);
  gd::director().touchMoved(1, view(500, 700));
  frames(3);
  EXPECT_NEAR(item->scale(), 1.06f, 1e-4);
  // Back inside the button, which spans 150 to 250 by 250 to 350 at rest: 1.06 grows by two steps
  // to 1.10.
  gd::director().touchMoved(1, view(210, 310));
  frames(2);
  EXPECT_NEAR(item->scale(), 1.10f, 1e-4);
  gd::director().touchMoved(1, view(500, 700));
  gd::director().touchEnded(1, view(500, 700));
  frames(10);
  EXPECT_FLOAT_EQ(item->scale(), 1.0f);
  EXPECT_EQ(taps, 0);
}

TEST_F(MenuItemSpriteScaleTest, PressStopsASlideWhereItIs) {
  stage(1.0f);
  item->runAction(gd::MoveBy::create(1.0f, {300, 0}));
  frames(6);
  gd::Vec2 at = item->position();
  ASSERT_GT(at.x, 200);
  // The slide has moved the button, so the touch point comes from its current centre.
  gd::director().touchBegan(1, gd::director().convertToUI(item->convertToWorldSpace({50, 50})));
  frames(30);
  EXPECT_EQ(item->numberOfRunningActions(), 0);
  EXPECT_EQ(item->position(), at);
}

TEST_F(MenuItemSpriteScaleTest, KeepsTheRestingScaleItEnteredWith) {
  stage(1.0f);
  item->setScale(0.5f);
  gd::director().touchBegan(1, view(200, 300));
  // Growing from 0.5 to 1.2 takes 35 frames.
  frames(40);
  EXPECT_FLOAT_EQ(item->scale(), 1.2f);
  gd::director().touchEnded(1, view(200, 300));
  frames(15);
  EXPECT_FLOAT_EQ(item->scale(), 1.0f);
}

TEST_F(MenuItemSpriteScaleTest, IdlePulseStopsWhilePressedAndRestartsAfter) {
  stage(1.0f);
  item->startScaleUpDown();
  frames(2);
  // The pulse does not begin at once: it is still waiting after two frames and running by the
  // fourth.
  EXPECT_FALSE(item->isPulsing());
  frames(2);
  EXPECT_TRUE(item->isPulsing());
  frames(21);  // 0.35 s up
  EXPECT_NEAR(item->scale(), 1.2f, 0.02f);
  frames(21);
  EXPECT_NEAR(item->scale(), 1.0f, 0.02f);

  gd::director().touchBegan(1, view(200, 300));
  EXPECT_EQ(item->numberOfRunningActions(), 0);
  frames(12);
  EXPECT_FLOAT_EQ(item->scale(), 1.2f);
  gd::director().touchEnded(1, view(200, 300));
  // The one action is there as soon as the touch ends, with no frame run.
  EXPECT_EQ(item->numberOfRunningActions(), 1);
  EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace gumdrop
