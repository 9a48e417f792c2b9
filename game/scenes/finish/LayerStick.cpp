#include "scenes/finish/LayerStick.h"

#include <gd/action/Actions.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/runtime/Touch.h>

#include "common/ChooserRules.h"
#include "common/SettingsKeys.h"
#include "common/Utilities.h"
#include "scenes/finish/LayerTimer.h"

namespace gumdrop {
namespace {

constexpr float kRowX = 140, kChosenX = 240;
constexpr float kSlideOut = 0.2f;
constexpr float kNextX = 560, kParkedX = 8000;
constexpr chooser::ScrollRange kScroll{0, LayerStick::kScrollLimit};

}  // namespace

gd::Ref<gd::RenderTexture> LayerStick::copyOfMold(gd::RenderTexture& source) {
  gd::Ref<gd::RenderTexture> copy = gd::RenderTexture::create(1024, 1024);
  copy->setPosition(source.position());
  copy->setScale(source.scaleX(), source.scaleY());
  copy->begin();
  source.visit();
  copy->end();
  return copy;
}

gd::Ref<gd::Scene> LayerStick::sceneWithTexture(gd::Ref<gd::RenderTexture> fillTexture) {
  gd::Ref<gd::Scene> scene = gd::Scene::create();
  gd::Ref<LayerStick> layer = create();
  if (!layer) return scene;
  if (fillTexture) {
    layer->moldTexture = copyOfMold(*fillTexture);
    layer->moldTexture->setName("moldTexture");
  }
  scene->addChild(layer, 0);
  return scene;
}

bool LayerStick::init() {
  if (!initWithBackground()) return false;

  gd::Ref<gd::Layer> scroll = gd::Layer::create();
  scroll->setName("scrollLayer");
  innerLayer->addChild(scroll, 0);
  scrollLayer = scroll.get();

  for (int i = 1; i <= kSticks; ++i) {
    gd::Ref<gd::Sprite> stick = gd::Sprite::createWithSpriteFrameName(Utilities::append("st", i, ".png"));
    stick->setPosition(kRowX, stickY(i));
    stick->setRotation(-90);
    scrollLayer->addChild(stick, 0, i);
    sticks.push_back(stick);
  }

  MenuItemSpriteScale* next = addNextArrow(gd::menuHandler(this, &LayerStick::btnTappedNext), kParkedX);
  next->setName("nextItem");
  nextItem = next;

  addCaption("Choose your stick. Scroll for more!", Banner::MoveDownTwice);

  gd::Ref<gd::Sprite> hint = gd::Sprite::createWithSpriteFrameName("g-scroll.png");
  hint->setName("scrollHint");
  hint->setPosition(320, 480);
  innerLayer->addChild(hint, 255);
  scrollHint = hint.get();

  setTouchEnabled(true);
  return true;
}

std::vector<gd::Node*> LayerStick::heldNodes() const {
  if (!moldTexture) return {};
  return {moldTexture.get()};
}

void LayerStick::cleanup() {
  chosenStick = nullptr;
  sticks.clear();
  moldTexture.reset();
  SceneLayer::cleanup();
}

bool LayerStick::touchBegan(gd::Touch* touch) {
  if (finger_) return false;
  finger_ = touch->id();
  dragging = false;
  touchStart = lastTouch = touchPoint(touch);
  return true;
}

void LayerStick::touchMoved(gd::Touch* touch) {
  if (finger_ != touch->id()) return;
  gd::Vec2 p = touchPoint(touch);
  if (chooser::isDrag(touchStart, p)) dragging = true;
  gd::Vec2 at = scrollLayer->position();
  scrollLayer->setPosition(at.x, chooser::scrolled(at.y, lastTouch.y, p.y, kScroll));
  lastTouch = p;
}

void LayerStick::touchCancelled(gd::Touch* touch) {
  if (finger_ == touch->id()) finger_.reset();
}

void LayerStick::touchEnded(gd::Touch* touch) {
  if (finger_ != touch->id()) return;
  finger_.reset();
  if (dragging) return;
  gd::Vec2 p = touchPoint(touch);
  float y = p.y - scrollLayer->position().y;
  for (const gd::Ref<gd::Sprite>& stick : sticks) {
    if (!inRow(y, stick->position().y)) continue;
    addStarBurst(p);
    gd::audio().playEffect("button.mp3");
    nextItem->setPosition(kNextX, nextItem->position().y);
    chosenStick = stick.get();
    stickChosen = true;
  }
  if (!stickChosen) return;
  for (const gd::Ref<gd::Sprite>& stick : sticks) {
    stick->stopAllActions();
    stick->setPosition(kRowX, stick->position().y);
  }
  chosenStick->runAction(gd::MoveTo::create(kSlideOut, {kChosenX, chosenStick->position().y}));
}

void LayerStick::btnTappedNext(gd::Node*) {
  // The arrow waits far off screen until a stick is chosen; a touch that reaches it there
  // (one outside the window) has nothing to hand on.
  if (!chosenStick) return;
  gd::audio().playEffect("itemchoose.mp3");
  gd::settings().setInt(keys::stick, chosenStick->tag());
  gd::director().replaceScene(LayerTimer::sceneWithTexture(moldTexture));
}

}  // namespace gumdrop
