#include "common/MaskLayer.h"
#include "common/MaskSprite.h"
#include "common/Scissor.h"
#include "game_fixture.h"

namespace gumdrop {
namespace {

using ScissorBoxTest = test::GameTest;

TEST_F(ScissorBoxTest, MultipliesAndCutsTowardZero) {
  struct Case {
    gd::Rect rect;
    float factor;
    ScissorBox box;
  } cases[] = {
      {{0, 0, 1300, 500}, 2, {0, 0, 2600, 1000}},
      {{0, 99.9f, 10, 10}, 1, {0, 99, 10, 10}},
      {{10.5f, 20.5f, 30.5f, 40.5f}, 1.5f, {15, 30, 45, 60}},
      {{0, 100.9f, 1300, 333.3f}, 3, {0, 302, 3900, 999}},
      {{-1.5f, -0.5f, 10, 10}, 1, {-1, 0, 10, 10}},
      {{1, 1, 1, 1}, 0, {0, 0, 0, 0}},
      {{0, 0, 1e30f, 10}, 3, {0, 0, 2147483647, 30}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(scissorBox(c.rect, c.factor), c.box) << c.rect.origin.y << " x" << c.factor;
}

gd::Ref<gd::Sprite> whiteSquare(float side) {
  auto image = gd::makeRef<gd::Image>(1, 1);
  image->set(0, 0, gd::Image::pack(255, 255, 255, 255));
  auto sprite = gd::Sprite::createWithTexture(gd::makeRef<gd::Texture>(image, "white.png"));
  sprite->setAnchorPoint({0, 0});
  sprite->setScale(side);
  return sprite;
}

// A 100 x 100 point window; masks hold white squares that cover it.
class MaskTest : public test::GameTest {
 protected:
  void stage(float csf, gd::Ref<gd::Node> content) {
    window(100, 100, csf);
    gd::Ref<gd::Scene> scene = gd::Scene::create();
    scene->addChild(std::move(content));
    // One stage after another: each replaces the one before.
    if (gd::director().runningScene()) {
      gd::director().replaceScene(scene);
    } else {
      gd::director().runWithScene(scene);
    }
    gd::director().mainLoop(1.0f / 60);
  }
  // Frame pixel (x, y) counted from the bottom left is lit.
  static bool lit(int x, int y) {
    const gd::Image& fb = gd::director().frameBuffer();
    return gd::Image::unpack(fb.at(x, fb.height() - 1 - y)).r == 255;
  }
  // Exactly the pixels of `box` are lit.
  static void expectLitBox(ScissorBox box) {
    const gd::Image& fb = gd::director().frameBuffer();
    for (int y = 0; y < fb.height(); ++y)
      for (int x = 0; x < fb.width(); ++x) {
        bool inside = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
        ASSERT_EQ(lit(x, y), inside) << "pixel " << x << ", " << y;
      }
  }
};

// The layer's rectangle is in points: the box follows the frame's pixels per point, at 1.5 and 3
// as at 1 and 2, and moving or scaling the mask's parents does not move it.
TEST_F(MaskTest, LayerBoxFollowsThePixelsPerPoint) {
  for (float csf : {1.0f, 1.5f, 2.0f, 3.0f}) {
    SCOPED_TRACE(csf);
    gd::Ref<gd::Layer> parent = gd::Layer::create();
    parent->setAnchorPoint({0, 0});
    parent->setPosition(7, 9);
    parent->setScale(0.5f);
    gd::Ref<MaskLayer> mask = MaskLayer::createMask();
    mask->setPosition(-14, -18);
    mask->addChild(whiteSquare(400));
    mask->setRect({10.6f, 20.5f, 30.2f, 40.9f});
    parent->addChild(mask);
    stage(csf, parent);
    EXPECT_EQ(mask->pixelFactor(), csf);
    expectLitBox(scissorBox(mask->rect(), csf));
  }
}

TEST_F(MaskTest, SpriteBoxIsInPixelsAtAnyDensity) {
  // The mask is made from a file that is not there, then given a picture of its own.
  expectEngineLines("missing file missing-but-replaced.png");
  for (float csf : {1.0f, 3.0f}) {
    SCOPED_TRACE(csf);
    gd::Ref<MaskSprite> mask = MaskSprite::createMask("missing-but-replaced.png");
    gd::Ref<gd::Sprite> square = whiteSquare(1);
    mask->setSpriteFrame(square->spriteFrame());
    mask->setAnchorPoint({0, 0});
    mask->setScale(100);
    mask->setRect({5.9f, 6, 20, 30});
    stage(csf, mask);
    expectLitBox({5, 6, 20, 30});
  }
}

// Whichever mask finishes drawing switches the test off: a square drawn after a nested mask
// inside an outer one is not clipped any more.
TEST_F(MaskTest, MasksDoNotNest) {
  gd::Ref<MaskLayer> outer = MaskLayer::createMask();
  outer->setRect({0, 0, 10, 10});
  gd::Ref<MaskLayer> inner = MaskLayer::createMask();
  inner->setRect({0, 0, 5, 5});
  inner->addChild(whiteSquare(100));
  outer->addChild(inner, 0);
  gd::Ref<gd::Sprite> after = whiteSquare(100);
  after->setPosition(50, 50);
  outer->addChild(after, 1);
  stage(1, outer);
  EXPECT_TRUE(lit(2, 2));
  EXPECT_FALSE(lit(7, 7));
  EXPECT_TRUE(lit(80, 80));
}

// An unset rectangle shows nothing; so does a layer drawn before it ever entered the stage,
// whatever its rectangle, while the same layer on stage shows its box.
TEST_F(MaskTest, UnsetRectangleOrNeverOnStageDrawsNothing) {
  gd::Ref<gd::Node> root = gd::Node::create();
  gd::Ref<MaskLayer> unset = MaskLayer::createMask();
  unset->addChild(whiteSquare(100));
  root->addChild(unset);
  stage(1, root);
  expectLitBox({0, 0, 0, 0});

  gd::Ref<MaskLayer> offStage = MaskLayer::createMask();
  offStage->setRect({0, 0, 10000, 10000});
  offStage->addChild(whiteSquare(4));
  gd::Ref<gd::RenderTexture> rt = gd::RenderTexture::create(4, 4);
  rt->begin();
  offStage->visit();
  rt->end();
  EXPECT_EQ(rt->image().at(1, 1), 0u);

  root->addChild(offStage);
  gd::director().mainLoop(1.0f / 60);
  rt->begin();
  offStage->visit();
  rt->end();
  EXPECT_EQ(gd::Image::unpack(rt->image().at(1, 1)).a, 255);
}

}  // namespace
}  // namespace gumdrop
