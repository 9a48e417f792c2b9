#include "scenes/finish/LayerStick.h"

#include <gd/action/Actions.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/runtime/Touch.h>
#include <gd/text/Strings.h>

#include "app/SavedGame.h"
#include "common/SettingsKeys.h"
#include "common/Utilities.h"
#include "scenes/finish/LayerTimer.h"

namespace gumdrop {
namespace {

constexpr float kRowX = 140, kChosenX = 240;
constexpr float kSlideOut = 0.2f;
constexpr float kNextX = 560, kParkedX = 8000;

}  // namespace

const PickerTable& LayerStick::sticks() {
  static const PickerTable table = {
      .numbers = PickerTable::upTo(37),
      .framePrefix = "st",
      .frameSuffix = ".png",
      .grid = {.first = {kRowX, 884}, .columnStep = 0, .rowStep = 120, .columns = 1},
      .itemRotation = -90,
      .hitArea = PickerTable::HitArea::Row,
      .rowHalfHeight = 40,
      .scroll = chooser::ScrollRange{0, 3500},
  };
  return table;
}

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
    SavedGame::keepCandy(*layer->moldTexture);
  }
  scene->addChild(layer, 0);
  return scene;
}

gd::Ref<gd::Scene> LayerStick::sceneWithCandy(gd::Ref<gd::RenderTexture> moldTexture) {
  gd::Ref<gd::Scene> scene = gd::Scene::create();
  gd::Ref<LayerStick> layer = create();
  if (!layer) return scene;
  layer->moldTexture = std::move(moldTexture);
  scene->addChild(layer, 0);
  return scene;
}

bool LayerStick::init() {
  if (!initWithBackground()) return false;

  gd::Ref<Picker> list = Picker::create(sticks(), gesture);
  list->setName("scrollLayer");
  innerLayer->addChild(list, 0);
  scrollLayer = list.get();
  scrollLayer->onChoose([this](gd::Sprite* stick, gd::Vec2 p) { choose(stick, p); });

  MenuItemSpriteScale* next = addNextArrow(gd::menuHandler(this, &LayerStick::btnTappedNext), kParkedX);
  next->setName("nextItem");
  nextItem = next;

  addCaption(GD_TEXT("Choose your stick. Scroll for more!"), Banner::MoveDownTwice);

  gd::Ref<gd::Sprite> hint = gd::Sprite::createWithSpriteFrameName("g-scroll.png");
  hint->setName("scrollHint");
  hint->setPosition(320, 480);
  innerLayer->addChild(hint, 255);
  scrollHint = hint.get();

  setOneTouchAtATime(true);
  setTouchEnabled(true);
  return true;
}

std::vector<gd::Node*> LayerStick::heldNodes() const {
  if (!moldTexture) return {};
  return {moldTexture.get()};
}

void LayerStick::cleanup() {
  chosenStick = nullptr;
  moldTexture.reset();
  SceneLayer::cleanup();
}

bool LayerStick::touchBegan(gd::Touch* touch) {
  scrollLayer->press(touchPoint(touch));
  return true;
}

void LayerStick::touchMoved(gd::Touch* touch) { scrollLayer->drag(touchPoint(touch)); }

void LayerStick::touchEnded(gd::Touch* touch) {
  scrollLayer->lift(touchPoint(touch));
  // Any tap, on a stick or between two, slides the chosen one out again.
  if (gesture.dragging || !stickChosen) return;
  for (const gd::Ref<gd::Sprite>& stick : scrollLayer->items()) {
    stick->stopAllActions();
    stick->setPosition(kRowX, stick->position().y);
  }
  chosenStick->runAction(gd::MoveTo::create(kSlideOut, {kChosenX, chosenStick->position().y}));
}

void LayerStick::choose(gd::Sprite* stick, gd::Vec2 touchPoint) {
  addStarBurst(touchPoint);
  gd::audio().playEffect("button.mp3");
  nextItem->setPosition(kNextX, nextItem->position().y);
  chosenStick = stick;
  stickChosen = true;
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
