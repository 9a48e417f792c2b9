#include "scenes/prepare/LayerShape.h"

#include <gd/base/Log.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/runtime/Touch.h>

#include "common/SettingsKeys.h"
#include "common/Utilities.h"

namespace gumdrop {
namespace {

constexpr int kMolds = 6;
constexpr gd::Vec2 kFirstCell{165, 770};
constexpr float kColumnStep = 310, kRowStep = 310;
constexpr float kDragDistance = 20;
constexpr float kHeldScale = 1.2f, kRestScale = 1.0f, kPulseStep = 0.03f;

}  // namespace

gd::Ref<gd::Scene> LayerShape::scene() { return sceneWith<LayerShape>(); }

bool LayerShape::init() {
  if (!initWithBackground()) return false;

  gd::Ref<gd::Layer> scroll = gd::Layer::create();
  scroll->setName("scrollLayer");
  innerLayer->addChild(scroll);
  scrollLayer = scroll.get();

  int column = 0;
  gd::Vec2 cursor = kFirstCell;
  for (int n = 1; n <= kMolds; ++n) {
    gd::Ref<gd::Sprite> item = gd::Sprite::createWithSpriteFrameName(Utilities::append("g", n, "-s.png"));
    item->setPosition(cursor);
    scrollLayer->addChild(item, 0, n);
    items.push_back(item);
    ++column;
    cursor.x += kColumnStep;
    if (column == 2) {
      column = 0;
      cursor = {kFirstCell.x, cursor.y - kRowStep};
    }
  }

  addCaption("Choose your mold!", Banner::MoveDownTwice);

  schedule(&LayerShape::updateStuff);
  setTouchEnabled(true);
  return true;
}

void LayerShape::cleanup() {
  selectedItem = nullptr;
  items.clear();
  SceneLayer::cleanup();
}

gd::Sprite* LayerShape::itemAt(gd::Vec2 touchPoint) const {
  gd::Vec2 local = touchPoint - scrollLayer->position();
  for (const gd::Ref<gd::Sprite>& item : items) {
    if (item->boundingBox().containsPoint(local)) return item.get();
  }
  return nullptr;
}

bool LayerShape::touchBegan(gd::Touch* touch) {
  gd::Vec2 p = touchPoint(touch);
  gd::Vec2 local = p - scrollLayer->position();
  for (const gd::Ref<gd::Sprite>& item : items) {
    if (!item->boundingBox().containsPoint(local)) continue;
    selectedItem = item.get();
    addStarBurst(p);
  }
  dragging = false;
  touchStart = lastTouch = p;
  return true;
}

void LayerShape::touchMoved(gd::Touch* touch) {
  gd::Vec2 p = touchPoint(touch);
  if (p.distance(touchStart) > kDragDistance) {
    dragging = true;
    selectedItem = nullptr;
  }
  lastTouch = p;
}

void LayerShape::touchEnded(gd::Touch* touch) {
  selectedItem = nullptr;
  if (dragging) return;
  if (gd::Sprite* item = itemAt(touchPoint(touch))) choose(item);
}

void LayerShape::choose(gd::Sprite* item) {
  gd::audio().playEffect("itemchoose.mp3");
  gd::settings().setInt(keys::shape, item->tag());
  gd::log("Chosen shape : %i", item->tag());
  if (gd::settings().getInt(keys::gameType) == keys::pathInstant) {
    gd::log("going to layer machine");
  } else {
    gd::log("going to layer sugar");
  }
}

void LayerShape::updateStuff(float) {
  for (const gd::Ref<gd::Sprite>& item : items) {
    float s = item->scale();
    if (item.get() == selectedItem) {
      if (s < kHeldScale) s += kPulseStep;
      if (s > kHeldScale) s = kHeldScale;
    } else {
      if (s > kRestScale) s -= kPulseStep;
      if (s < kRestScale) s = kRestScale;
    }
    item->setScale(s);
  }
}

}  // namespace gumdrop
