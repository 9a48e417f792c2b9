#include "scenes/prepare/LayerFlavorMachine.h"

#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/scene/Sprite.h>

#include "common/SettingsKeys.h"
#include "common/Utilities.h"

namespace gumdrop {

gd::Ref<gd::Scene> LayerFlavorMachine::scene() { return sceneWith<LayerFlavorMachine>(); }

bool LayerFlavorMachine::init() {
  if (!initWithBackground()) return false;
  for (int n = 1; n <= 8; ++n) {
    gd::Ref<gd::Sprite> item = gd::Sprite::createWithSpriteFrameName(Utilities::append("f", n, ".png"));
    item->setPosition(n % 2 ? 145 : 495, 740 - 220 * ((n - 1) / 2));
    innerLayer->addChild(item, 0, n);
  }
  setTouchEnabled(true);
  return true;
}

bool LayerFlavorMachine::touchBegan(gd::Touch*) { return true; }

void LayerFlavorMachine::touchEnded(gd::Touch* touch) {
  gd::Vec2 p = touchPoint(touch);
  for (const gd::Ref<gd::Node>& item : innerLayer->children()) {
    if (item->tag() < 1 || !item->boundingBox().containsPoint(p)) continue;
    gd::settings().setInt(keys::flavor, item->tag());
    gd::director().popScene();
    return;
  }
}

}  // namespace gumdrop
