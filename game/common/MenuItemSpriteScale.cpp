/*
 * A menu item that grows while pressed and shrinks back on release, with an optional endless pulse
 * to draw the eye. Press and release each schedule one stepping method and unschedule the opposite
 * one, so the two never pull against each other. Both work between the limits that onEnter takes
 * from the item's scale.
 */
#include "common/MenuItemSpriteScale.h"

#include <gd/action/Actions.h>
#include <gd/scene/Sprite.h>

namespace gumdrop {

gd::Ref<MenuItemSpriteScale> MenuItemSpriteScale::itemWithSprites(gd::Ref<gd::Node> normal,
                                                                  gd::Ref<gd::Node> selected,
                                                                  gd::MenuHandler handler) {
  return itemWithSprites(std::move(normal), std::move(selected), nullptr, std::move(handler));
}

gd::Ref<MenuItemSpriteScale> MenuItemSpriteScale::itemWithSprites(gd::Ref<gd::Node> normal,
                                                                  gd::Ref<gd::Node> selected,
                                                                  gd::Ref<gd::Node> disabled,
                                                                  gd::MenuHandler handler) {
  gd::Ref<MenuItemSpriteScale> item(new MenuItemSpriteScale());
  item->initWithSprites(std::move(normal), std::move(selected), std::move(disabled), std::move(handler));
  return item;
}

gd::Ref<MenuItemSpriteScale> MenuItemSpriteScale::itemWithFiles(const std::string& normalFile,
                                                                const std::string& selectedFile,
                                                                gd::MenuHandler handler) {
  return itemWithSprites(gd::Sprite::createWithFile(normalFile), gd::Sprite::createWithFile(selectedFile),
                         std::move(handler));
}

// The resting scale is read here, so it has to be set before the item comes on stage. From 1.0 the
// limit is 1.2, which steps of 0.02 reach in about ten calls.
void MenuItemSpriteScale::onEnter() {
  gd::MenuItemSprite::onEnter();
  scaleStep_ = 0.02f;
  baseScale_ = scale();
  maxScale_ = baseScale_ + 0.2f;
}

void MenuItemSpriteScale::startScaleUpDown() { scheduleOnce(&MenuItemSpriteScale::startMovement, 0.05f); }

// Sets pulsing_ so that a release can start the pulse again. One cycle takes 0.7 seconds.
void MenuItemSpriteScale::startMovement(float) {
  pulsing_ = true;
  runAction(gd::RepeatForever::create(
      gd::Sequence::create({gd::ScaleTo::create(0.35f, maxScale_), gd::ScaleTo::create(0.35f, baseScale_)})));
}

void MenuItemSpriteScale::selected() {
  // Ends the pulse, whose ScaleTo actions would otherwise set the scale as well. pulsing_ stays
  // true for unselected() to read.
  stopAllActions();
  unschedule(&MenuItemSpriteScale::scaleDownBut);
  schedule(&MenuItemSpriteScale::scaleUpBut);
  gd::MenuItemSprite::selected();
}

void MenuItemSpriteScale::unselected() {
  unschedule(&MenuItemSpriteScale::scaleUpBut);
  schedule(&MenuItemSpriteScale::scaleDownBut);
  gd::MenuItemSprite::unselected();
  if (pulsing_) startMovement(0);
}

void MenuItemSpriteScale::scaleUpBut() {
  float s = scale() + scaleStep_;
  // The last step lands exactly on the limit, then the method unschedules itself: from 1.19,
  // adding 0.02 gives 1.21, which is cut to 1.2.
  if (s >= maxScale_) {
    s = maxScale_;
    unschedule(&MenuItemSpriteScale::scaleUpBut);
  }
  setScale(s);
}

void MenuItemSpriteScale::scaleDownBut() {
  float s = scale() - scaleStep_;
  if (s <= baseScale_) {
    s = baseScale_;
    unschedule(&MenuItemSpriteScale::scaleDownBut);
  }
  setScale(s);
}

}  // namespace gumdrop
