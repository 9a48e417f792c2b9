#include "scenes/mold/LayerMachine.h"

#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/scene/Menu.h>
#include <gd/scene/Sprite.h>

#include "scenes/prepare/LayerFlavorMachine.h"

namespace gumdrop {

gd::Ref<gd::Scene> LayerMachine::scene() { return sceneWith<LayerMachine>(); }

bool LayerMachine::init() {
  if (!initWithBackground()) return false;
  gd::Ref<gd::MenuItemSprite> flavor = gd::MenuItemSprite::create(
      gd::Sprite::createWithSpriteFrameName("f1.png"), gd::Sprite::createWithSpriteFrameName("f1.png"),
      gd::menuHandler(this, &LayerMachine::btnFlavorTapped));
  flavor->setPosition(320, 600);
  innerLayer->addChild(gd::Menu::create(flavor), 255);
  return true;
}

void LayerMachine::btnFlavorTapped(gd::Node*) { gd::director().pushScene(LayerFlavorMachine::scene()); }

}  // namespace gumdrop
