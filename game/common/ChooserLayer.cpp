#include "common/ChooserLayer.h"

#include <gd/base/Log.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Touch.h>
#include <gd/scene/Label.h>

#include "common/SettingsKeys.h"
#include "common/Utilities.h"

namespace gumdrop {

bool ChooserLayer::init() {
  if (!initWithBackground()) return false;
  int adHeight = gd::settings().getInt(keys::adHeight);

  gd::Ref<gd::Layer> scroll = gd::Layer::create();
  scroll->setName("scrollLayer");
  innerLayer->addChild(scroll);
  scrollLayer = scroll.get();

  chooser::Grid grid = table_.grid;
  if (table_.gridLoweredByBanner) grid.first.y -= adHeight;
  for (size_t i = 0; i < table_.numbers.size(); ++i) {
    int n = table_.numbers[i];
    gd::Ref<gd::Sprite> item =
        gd::Sprite::createWithSpriteFrameName(Utilities::append(table_.framePrefix, n, table_.frameSuffix));
    item->setPosition(chooser::cell(grid, int(i)));
    scrollLayer->addChild(item, table_.zOrderByPlace ? int(i) + 1 : 0, n);
    items.push_back(item);
  }

  if (table_.captionPlace == ChooserTable::Caption::InWindow) {
    addCaption(table_.caption, Banner::MoveDownTwice);
  } else {
    gd::Ref<gd::Label> caption = captionLabel(table_.caption);
    caption->setPosition(320, table_.captionListY - adHeight);
    scrollLayer->addChild(caption);
  }

  if (table_.scrollHintFrame) {
    gd::Ref<gd::Sprite> hint = gd::Sprite::createWithSpriteFrameName(table_.scrollHintFrame);
    hint->setName("scrollHint");
    hint->setPosition(320, 480);
    innerLayer->addChild(hint, 255);
    scrollHint = hint.get();
  }

  schedule(&ChooserLayer::updateStuff);
  setTouchEnabled(true);
  return true;
}

void ChooserLayer::cleanup() {
  selectedItem = nullptr;
  items.clear();
  SceneLayer::cleanup();
}

gd::Sprite* ChooserLayer::itemAt(gd::Vec2 touchPoint) const {
  gd::Vec2 local = touchPoint - scrollLayer->position();
  for (const gd::Ref<gd::Sprite>& item : items) {
    if (item->boundingBox().containsPoint(local)) return item.get();
  }
  return nullptr;
}

bool ChooserLayer::touchBegan(gd::Touch* touch) {
  if (finger_) return false;
  finger_ = touch->id();
  gd::Vec2 p = touchPoint(touch);
  gd::Vec2 local = p - scrollLayer->position();
  for (const gd::Ref<gd::Sprite>& item : items) {
    if (!item->boundingBox().containsPoint(local)) continue;
    selectedItem = item.get();
    if (table_.burst == ChooserTable::Burst::OnTouch) addStarBurst(p);
  }
  dragging = false;
  touchStart = lastTouch = p;
  return true;
}

void ChooserLayer::touchMoved(gd::Touch* touch) {
  if (finger_ != touch->id()) return;
  gd::Vec2 p = touchPoint(touch);
  if (chooser::isDrag(touchStart, p)) {
    dragging = true;
    selectedItem = nullptr;
  }
  if (table_.scroll) {
    gd::Vec2 at = scrollLayer->position();
    scrollLayer->setPosition(at.x, chooser::scrolled(at.y, lastTouch.y, p.y, *table_.scroll));
  }
  lastTouch = p;
}

void ChooserLayer::touchEnded(gd::Touch* touch) {
  if (finger_ != touch->id()) return;
  finger_.reset();
  selectedItem = nullptr;
  if (dragging) return;
  gd::Vec2 p = touchPoint(touch);
  if (gd::Sprite* item = itemAt(p)) choose(item, p);
}

void ChooserLayer::touchCancelled(gd::Touch* touch) {
  if (finger_ == touch->id()) finger_.reset();
}

void ChooserLayer::choose(gd::Sprite* item, gd::Vec2 touchPoint) {
  int number = item->tag();
  if (table_.burst == ChooserTable::Burst::OnChoice) addStarBurst(touchPoint);
  gd::audio().playEffect("itemchoose.mp3");
  gd::settings().setInt(table_.settingsKey, number);
  gd::log("%s%i", table_.logPrefix, number);
  afterChoice(number);
}

void ChooserLayer::updateStuff(float) {
  for (const gd::Ref<gd::Sprite>& item : items) {
    item->setScale(chooser::pulsed(item->scale(), item.get() == selectedItem));
  }
}

}  // namespace gumdrop
