#include "game_fixture.h"
#include "scenes/finish/LayerEat.h"
#include "scenes/finish/PictureFrame.h"

namespace gumdrop {
namespace {

using DecorateTest = test::GameTest;

// A candy trimmed to its texels draws where the whole picture would, at any scale and flip, and
// a picture holding nothing draws nothing.
TEST_F(DecorateTest, TrimmedPictureDrawsLikeTheWholeOne) {
  startGame(640, 960, 1.5f);
  gd::Ref<gd::RenderTexture> picture = gd::RenderTexture::create(256, 256);
  gd::Ref<gd::Sprite> blob = gd::Sprite::createWithFile("eat.png");
  picture->begin();
  for (gd::Vec2 at : {gd::Vec2{100, 90}, gd::Vec2{150, 120}}) {
    blob->setPosition(at);
    blob->visit();
  }
  picture->end();

  auto draw = [](gd::Ref<gd::Sprite> sprite) {
    sprite->setFlipY(true);
    sprite->setAnchorPoint({0.5f, 0});
    sprite->setPosition(150, 20);
    sprite->setScale(1.2f, 0.9f);
    sprite->setRotation(10);
    gd::Ref<gd::RenderTexture> out = gd::RenderTexture::create(300, 300);
    out->begin();
    sprite->visit();
    out->end();
    return out;
  };
  gd::Ref<gd::SpriteFrame> trimmed = trimmedFrame(picture->textureRef());
  EXPECT_LT(trimmed->rect.size.width * trimmed->rect.size.height, 0.7f * 384 * 384);
  gd::Ref<gd::RenderTexture> whole = draw(gd::Sprite::createWithTexture(picture->textureRef()));
  gd::Ref<gd::RenderTexture> cut = draw(gd::Sprite::createWithSpriteFrame(trimmed));
  const gd::Image& a = whole->image();
  const gd::Image& b = cut->image();
  int worst = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      for (int shift = 0; shift < 32; shift += 8)
        worst =
            std::max(worst, std::abs(int((a.at(x, y) >> shift) & 255) - int((b.at(x, y) >> shift) & 255)));
    }
  }
  EXPECT_LE(worst, 2);

  gd::Ref<gd::RenderTexture> empty = gd::RenderTexture::create(64, 64);
  EXPECT_EQ(trimmedFrame(empty->textureRef())->rect.size.width, 0);
  EXPECT_EQ(gd::Sprite::createWithSpriteFrame(trimmedFrame(empty->textureRef()))->contentSize(),
            gd::Size(64, 64));
}

// At two pixels per point the finished picture and the bite canvas are 2048 pixels a side.
TEST_F(DecorateTest, PicturesKeepTheWindowsPixelDensity) {
  startGame(320, 480, 2);
  settings.setInt("shape", 2);
  settings.setInt("flavor", 4);
  settings.setInt("stick", 5);
  gd::director().replaceScene(SceneCatalog::make("LayerLollipop"));
  frames(250);
  tapNode("doneItem");
  ASSERT_EQ(running(), "LayerEat");
  auto* canvas = dynamic_cast<gd::RenderTexture*>(gd::director()
                                                      .runningScene()
                                                      ->children()
                                                      .front()
                                                      ->getChildByName("innerLayer")
                                                      ->getChildByName("biteCanvas"));
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->texture()->pixelsWide(), 2048);
  EXPECT_EQ(canvas->texture()->pixelsHigh(), 2048);
}

// A hundred games in one process, on both paths, each ending with Home: the title is alone in
// the stack after each, and the objects and picture memory stay what the first games left.
// (Before the mend every game left a whole decorating screen under the title.)
TEST_F(DecorateTest, AHundredGamesLeaveNothingBehind) {
  // A small window: drawing is most of a frame's cost, and the layout is the same.
  startGame(160, 240, 1);
  long objects = 0;
  long long pixels = 0;
  for (int n = 0; n < 100; ++n) {
    ASSERT_EQ(playthrough::playGame(n), "PreMenu") << "game " << n;
    ASSERT_EQ(gd::director().sceneStack().size(), 1u) << "game " << n;
    // The first six games, one of each mold on both paths, fill the asset caches.
    if (n == 5) {
      objects = gd::RefCounted::liveObjects();
      pixels = gd::Image::liveBytes();
    }
  }
  EXPECT_EQ(gd::RefCounted::liveObjects(), objects);
  EXPECT_EQ(gd::Image::liveBytes(), pixels);
}

}  // namespace
}  // namespace gumdrop
