/*
 * Shows two buttons that share one handler and differ by tag. Each tag is the very value to be
 * stored, so btnTapped() needs no branch, and a new path needs only another button with its own
 * tag.
 */
#include "scenes/front/LayerType.h"

#include <gd/action/Actions.h>
#include <gd/base/Log.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/scene/Menu.h>
#include <gd/scene/Sprite.h>

#include "common/SettingsKeys.h"
#include "common/TraceLines.h"
#include "scenes/prepare/LayerShape.h"

namespace gumdrop {

gd::Ref<gd::Scene> LayerType::scene() { return sceneWith<LayerType>(); }

bool LayerType::init() {
  if (!initWithBackground()) return false;
  gd::trace(traces::kInnerLayerScale, innerLayer->scale());

  // Builds a button outside the view and slides it by a relative distance. Both end at x = 320:
  // -480 + 800 from the left and 1120 - 800 from the right. One frame serves as normal and
  // selected picture, so a press doesn't change the look.
  auto slideIn = [this](const char* frame, int tag, gd::Vec2 from, gd::Vec2 by) {
    gd::Ref<gd::MenuItemSprite> item = gd::MenuItemSprite::create(
        gd::Sprite::createWithSpriteFrameName(frame), gd::Sprite::createWithSpriteFrameName(frame),
        gd::menuHandler(this, &LayerType::btnTapped));
    item->setTag(tag);
    item->setPosition(from);
    // The sound sits between the delay and the move, so it is heard as the button sets off.
    item->runAction(
        gd::Sequence::create({gd::DelayTime::create(0.3f), gd::CallFunc::create([this] { playMovedSound(); }),
                              gd::EaseIn::create(gd::MoveBy::create(0.5f, by), 2)}));
    return item;
  };
  gd::Ref<gd::MenuItemSprite> instant =
      slideIn("bt_instantjuice.png", keys::pathInstant, {-480, 665}, {800, 0});
  gd::Ref<gd::MenuItemSprite> scratch =
      slideIn("bt_fromscratch.png", keys::pathFromScratch, {1120, 335}, {-800, 0});
  playMovedSound();

  gd::Ref<gd::Menu> menu = gd::Menu::create(instant, scratch);
  menu->setPosition(0, 0);
  innerLayer->addChild(menu);

  gd::audio().setBackgroundMusicVolume(1.0f);
  gd::traceLine(traces::kScreenReady);
  return true;
}

void LayerType::playMovedSound() { gd::audio().playEffect("move.mp3"); }

void LayerType::btnTapped(gd::Node* sender) {
  // Stored before LayerShape::scene() is called, so the choice is already in the settings while
  // the next screen is built.
  gd::settings().setInt(keys::gameType, sender->tag());
  gd::audio().playEffect("button.mp3");
  gd::director().replaceScene(LayerShape::scene());
}

}  // namespace gumdrop
