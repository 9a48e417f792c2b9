#include "scenes/finish/LayerPopout.h"

#include <gd/action/Actions.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>

#include "common/SettingsKeys.h"
#include "common/Utilities.h"
#include "scenes/finish/LayerLollipop.h"
#include "scenes/finish/Squash.h"

namespace gumdrop {
namespace {

// Where the candy and the mold stand: the picture 100 points above where the fill scene drew it.
constexpr gd::Vec2 kPictureAt{512, 612};
constexpr gd::Vec2 kStickAt{320, 200};
constexpr int kStickZ = 251, kCandyZ = 253, kMoldZ = 255;
constexpr float kWobbleDelay = 0.8f;
constexpr float kStickDelay = 2.6f;  // the wobble's delay and length: the stick leaves with the candy
constexpr uint8_t kCandyOpacity = 220;
constexpr float kMoveOn = 4.5f;

// Up in an arc and off the bottom right of the screen.
gd::Ref<gd::FiniteTimeAction> jumpOut() { return gd::JumpBy::create(1.8f, {200, -2000}, 1000, 1); }

// A sprite showing a render texture's picture the right way up, standing on its bottom edge at
// the place its centre would have had.
gd::Ref<gd::Sprite> standingPicture(gd::RenderTexture* picture) {
  gd::Ref<gd::Sprite> sprite = gd::Sprite::createWithTexture(picture->textureRef());
  sprite->setFlipY(true);
  sprite->setPosition(kPictureAt.x, kPictureAt.y - sprite->contentSize().height / 2);
  sprite->setAnchorPoint({0.5f, 0});
  return sprite;
}

}  // namespace

gd::Ref<gd::Scene> LayerPopout::sceneWithTexture(gd::Ref<gd::RenderTexture> moldTexture) {
  gd::Ref<gd::Scene> scene = gd::Scene::create();
  gd::Ref<LayerPopout> layer = create();
  if (!layer) return scene;
  layer->moldTexture = std::move(moldTexture);
  layer->addInnerLayer();
  gd::Layer* inner = layer->innerLayer;

  gd::Ref<gd::Sprite> candy = standingPicture(layer->moldTexture);
  candy->setName("candySprite");
  candy->setOpacity(kCandyOpacity);
  inner->addChild(candy, kCandyZ);
  candy->runAction(gd::Sequence::create({gd::DelayTime::create(kWobbleDelay), squash(), jumpOut()}));
  layer->candySprite = candy.get();

  int stickNumber = gd::settings().getInt(keys::stick);
  gd::Ref<gd::Sprite> stick =
      gd::Sprite::createWithSpriteFrameName(Utilities::append("st", stickNumber, ".png"));
  stick->setName("stickSprite");
  stick->setPosition(kStickAt);
  inner->addChild(stick, kStickZ);
  stick->runAction(gd::Sequence::create({gd::DelayTime::create(kStickDelay), jumpOut()}));

  // The empty mold: its picture drawn where the fill scene had it, so that it lines up with the
  // candy's texture.
  int shape = gd::settings().getInt(keys::shape);
  gd::Ref<gd::RenderTexture> mold = gd::RenderTexture::create(1024, 1024);
  std::string moldFile = Utilities::append("g", shape, Utilities::append("-", shape, ".png").c_str());
  gd::Ref<gd::Sprite> moldPicture = gd::Sprite::createWithFile(moldFile);
  moldPicture->setPosition(320, 320);
  mold->begin();
  moldPicture->visit();
  mold->end();
  gd::Ref<gd::Sprite> moldOverlay = standingPicture(mold);
  moldOverlay->setName("moldOverlay");
  inner->addChild(moldOverlay, kMoldZ);
  moldOverlay->runAction(gd::Sequence::create({gd::DelayTime::create(kWobbleDelay), squash()}));

  layer->prepareLayer();
  scene->addChild(layer, 0);
  layer->schedule(&LayerPopout::changeScene, kMoveOn);
  return scene;
}

bool LayerPopout::init() {
  if (!gd::Layer::init()) return false;
  setBackKeyEnabled(true);
  return true;
}

void LayerPopout::prepareLayer() { addBackground(); }

void LayerPopout::cleanup() {
  moldTexture.reset();
  SceneLayer::cleanup();
}

void LayerPopout::changeScene(float) { gd::director().replaceScene(LayerLollipop::scene(moldTexture)); }

}  // namespace gumdrop
