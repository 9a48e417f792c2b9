#include "scenes/finish/LayerLollipop.h"

#include <gd/runtime/Context.h>
#include <gd/scene/Sprite.h>

#include "common/SettingsKeys.h"
#include "common/Utilities.h"

namespace gumdrop {

gd::Ref<gd::Scene> LayerLollipop::scene(gd::Ref<gd::RenderTexture> moldTexture) {
  gd::Ref<gd::Scene> scene = gd::Scene::create();
  if (gd::Ref<LayerLollipop> layer = create()) {
    scene->addChild(layer, 0);
    if (moldTexture) layer->setupLayer(moldTexture);
  }
  return scene;
}

bool LayerLollipop::init() { return initWithBackground(); }

void LayerLollipop::setupLayer(gd::RenderTexture* moldTexture) {
  gd::Ref<gd::Sprite> candy = gd::Sprite::createWithTexture(moldTexture->textureRef());
  candy->setName("candySprite");
  candy->setFlipY(true);
  candy->setOpacity(220);
  candy->setPosition(512, 600);
  innerLayer->addChild(candy, 5);

  gd::Ref<gd::Sprite> stick = gd::Sprite::createWithSpriteFrameName(
      Utilities::append("st", gd::settings().getInt(keys::stick), ".png"));
  stick->setName("stickSprite");
  stick->setPosition(320, 200);
  innerLayer->addChild(stick, 0);
}

}  // namespace gumdrop
