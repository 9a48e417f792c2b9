#include "scenes/finish/LayerLollipop.h"

#include <gd/action/Actions.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/runtime/Touch.h>
#include <gd/scene/Menu.h>
#include <gd/scene/ParticleSystem.h>

#include <algorithm>

#include "common/ChooserRules.h"
#include "common/MaskLayer.h"
#include "common/SettingsKeys.h"
#include "common/Utilities.h"
#include "scenes/finish/Keepsake.h"
#include "scenes/finish/LayerEat.h"
#include "scenes/finish/PictureFrame.h"
#include "scenes/finish/Squash.h"
#include "scenes/finish/ToppingChooser.h"

namespace gumdrop {
namespace {

constexpr int kPictureSize = 1024;
constexpr gd::Vec2 kPictureCentre{512, 512};
constexpr gd::Vec2 kCandyAt{512, 600};
constexpr gd::Vec2 kStickAt{320, 200};
constexpr uint8_t kCandyOpacity = 220;
constexpr float kDropHeight = 2000, kDropTime = 1.3f, kDropRate = 2;

// The dispensers hang from above the window and come down one after another.
struct Dispenser {
  const char* frame;
  float x;
  float delay;
};
constexpr Dispenser kDispensers[] = {
    {"dis1.png", 91, 3.11f}, {"dis2.png", 241, 3.3f}, {"dis3.png", 391, 3.5f}, {"dis4.png", 541, 3.7f}};
constexpr float kDispenserStart = 450, kDispenserDrop = 400, kDispenserTime = 0.4f;

// A tap places the selected topping above this line; released below the lower or above the
// upper trash line a topping is thrown away.
constexpr float kPlaceAbove = 40, kTrashBelow = 120, kTrashAbove = 744;
constexpr gd::Vec2 kTrashHintAt{320, 260};
constexpr float kTrashHintTime = 4;

}  // namespace

gd::Ref<gd::Scene> LayerLollipop::scene(gd::Ref<gd::RenderTexture> moldTexture) {
  gd::Ref<gd::Scene> scene = gd::Scene::create();
  gd::Ref<LayerLollipop> layer = LayerLollipop::create();
  if (!layer) return scene;
  scene->addChild(layer, 0);
  layer->setupLayer(moldTexture.get());
  // The picture lives on in the candy's texture; the render texture is done with.
  moldTexture = nullptr;
  return scene;
}

gd::Ref<gd::Scene> LayerLollipop::sceneWithToppings(gd::Ref<gd::RenderTexture> moldTexture,
                                                  const std::vector<SavedGame::Topping>& toppings) {
  gd::Ref<gd::Scene> scene = gd::Scene::create();
  gd::Ref<LayerLollipop> layer = LayerLollipop::create();
  if (!layer) return scene;
  scene->addChild(layer, 0);
  layer->setupLayer(moldTexture.get());
  for (const SavedGame::Topping& t : toppings) {
    gd::Ref<gd::Sprite> topping = gd::Sprite::createWithSpriteFrameName(t.frame);
    topping->setPosition(t.position);
    topping->setRotation(t.rotation);
    layer->innerLayer->addChild(topping, 255);
    layer->appliedToppings.push_back(topping);
  }
  return scene;
}

gd::Ref<gd::Sprite> LayerLollipop::finishedPicture() const {
  gd::Ref<gd::Sprite> atRest = candyOf(candySprite->texture());
  return gd::Ref<gd::Sprite>(drawPicture(atRest, appliedToppings)->sprite());
}

gd::Ref<gd::Sprite> LayerLollipop::candyOf(gd::Texture* picture) {
  // Drawn every frame: only the texels that hold the candy.
  gd::Ref<gd::Sprite> candy = gd::Sprite::createWithSpriteFrame(trimmedFrame(gd::Ref<gd::Texture>(picture)));
  candy->setName("candySprite");
  candy->setFlipY(true);
  // Anchored at its bottom centre, where the squash presses it down, without moving it.
  candy->setPosition(kCandyAt.x, kCandyAt.y - candy->contentSize().height / 2);
  candy->setAnchorPoint({0.5f, 0});
  return candy;
}

gd::Ref<gd::RenderTexture> LayerLollipop::drawPicture(gd::Sprite* candy,
                                                      const std::vector<gd::Ref<gd::Sprite>>& toppings) {
  gd::Ref<gd::RenderTexture> picture = gd::RenderTexture::create(kPictureSize, kPictureSize);
  picture->setPosition(kPictureCentre);
  picture->begin();
  if (candy) candy->visit();
  for (const gd::Ref<gd::Sprite>& topping : toppings) topping->visit();
  picture->end();
  return picture;
}

void LayerLollipop::setupLayer(gd::RenderTexture* moldTexture) {
  selectedTopping.clear();
  chooser = nullptr;
  heldTopping = nullptr;
  scrollHint = nullptr;
  appliedToppings.clear();

  addInnerLayer();
  addBackground();
  setBackKeyEnabled(true);

  float k = edgeOffset();
  float top = 960 + k, bottom = -k;

  std::vector<gd::Ref<gd::MenuItem>> buttons;
  const gd::MenuHandler dispenserHandlers[] = {gd::menuHandler(this, &LayerLollipop::btnTappedDispenser1),
                                               gd::menuHandler(this, &LayerLollipop::btnTappedDispenser2),
                                               gd::menuHandler(this, &LayerLollipop::btnTappedDispenser3),
                                               gd::menuHandler(this, &LayerLollipop::btnTappedDispenser4)};
  for (int i = 0; i < 4; ++i) {
    const Dispenser& d = kDispensers[i];
    gd::Ref<gd::MenuItemSprite> dispenser =
        gd::MenuItemSprite::create(gd::Sprite::createWithSpriteFrameName(d.frame),
                                   gd::Sprite::createWithSpriteFrameName(d.frame), dispenserHandlers[i]);
    dispenser->setAnchorPoint({0.5f, 1});
    dispenser->setPosition(d.x, top + kDispenserStart);
    dispenser->runAction(gd::Sequence::create(
        {gd::DelayTime::create(d.delay), gd::MoveBy::create(kDispenserTime, {0, -kDispenserDrop})}));
    buttons.push_back(dispenser);
  }

  gd::Ref<MenuItemSpriteScale> replay =
      MenuItemSpriteScale::itemWithSprites(gd::Sprite::createWithSpriteFrameName("bt_Replay.png"),
                                           gd::Sprite::createWithSpriteFrameName("bt_Replay.png"),
                                           gd::menuHandler(this, &LayerLollipop::btnTappedRestart));
  replay->setPosition(82, bottom + 86);
  buttons.push_back(replay);

  gd::Ref<MenuItemSpriteScale> done =
      MenuItemSpriteScale::itemWithSprites(gd::Sprite::createWithSpriteFrameName("bt_Done.png"),
                                           gd::Sprite::createWithSpriteFrameName("bt_Done.png"),
                                           gd::menuHandler(this, &LayerLollipop::btnTappedDone));
  done->setName("doneItem");
  done->setPosition(560, bottom + 70);
  buttons.push_back(done);
  doneItem = done.get();

  gd::Ref<gd::Menu> menu = gd::Menu::createWithItems(buttons);
  menu->setPosition(0, 0);
  innerLayer->addChild(menu, 6);

  if (gd::Ref<gd::ParticleSystem> sparkles = gd::ParticleSystem::create("ready.plist")) {
    sparkles->setPosition(kPictureCentre);
    sparkles->setAutoRemoveOnFinish(true);
    innerLayer->addChild(sparkles, 255);
  }

  gd::Ref<gd::Sprite> candy = candyOf(moldTexture ? moldTexture->texture() : nullptr);
  candy->setOpacity(kCandyOpacity);
  innerLayer->addChild(candy, 5);
  candySprite = candy.get();

  gd::Ref<gd::Sprite> stick = gd::Sprite::createWithSpriteFrameName(
      Utilities::append("st", gd::settings().getInt(keys::stick), ".png"));
  stick->setName("stickSprite");
  stick->setPosition(kStickAt);
  innerLayer->addChild(stick, 0);
  stickSprite = stick.get();

  candySprite->runAction(gd::Sequence::create({gd::DelayTime::create(kDropTime), squash()}));

  gd::Ref<gd::Sprite> trash = gd::Sprite::createWithSpriteFrameName("trash.png");
  trash->setName("trashCan");
  trash->setPosition(320, bottom + trash->contentSize().height / 2 + 4);
  trash->setVisible(false);
  innerLayer->addChild(trash, 255);
  trashCan = trash.get();

  for (gd::Sprite* falling : {stickSprite, candySprite}) {
    falling->setPosition(falling->position() + gd::Vec2{0, kDropHeight});
    falling->runAction(gd::EaseOut::create(gd::MoveBy::create(kDropTime, {0, -kDropHeight}), kDropRate));
  }

  gd::audio().playEffect("lollipopmade.mp3");
  helpShown = gd::settings().getBool(keys::helpGarbage);
}

void LayerLollipop::onEnter() {
  SceneLayer::onEnter();
  setBackKeyEnabled(true);
  if (candySprite) candySprite->setOpacity(kCandyOpacity);
  setOneTouchAtATime(true);
  setTouchEnabled(true);
}

void LayerLollipop::onExit() {
  // A finger still down when the eating scene covers this one is never heard of again.
  dropTouch();
  SceneLayer::onExit();
}

void LayerLollipop::cleanup() {
  heldTopping = nullptr;
  appliedToppings.clear();
  SceneLayer::cleanup();
}

void LayerLollipop::btnTappedDispenser1(gd::Node*) { appearItemsWithNumber(1); }
void LayerLollipop::btnTappedDispenser2(gd::Node*) { appearItemsWithNumber(2); }
void LayerLollipop::btnTappedDispenser3(gd::Node*) { appearItemsWithNumber(3); }
void LayerLollipop::btnTappedDispenser4(gd::Node*) { appearItemsWithNumber(4); }

void LayerLollipop::appearItemsWithNumber(int n) {
  removeScrollHint();
  bool opens = true;
  if (chooser) {
    removeChoseLayer();
    opens = n != openDispenser;
  }
  doneItem->setEnabled(!opens);
  if (!opens) return;
  gd::audio().playEffect("dispencer.mp3");
  openChooser(n);
}

void LayerLollipop::openChooser(int n) {
  float k = edgeOffset();
  gd::Ref<gd::Sprite> panel = gd::Sprite::createWithSpriteFrameName("topping.png");
  panel->setName("panel");
  panel->setPosition(320, -k + 380);

  gd::Ref<MaskLayer> mask = MaskLayer::createMask();
  mask->setName("chooser");
  mask->setRect(toppings::clipBox(panel->boundingBox(), innerLayer->position(), innerLayer->scale()));
  innerLayer->addChild(mask, 255);
  mask->addChild(panel);
  gd::Ref<Picker> list = Picker::create(toppings::list(n, k), gesture);
  list->setName("scrollLayer");
  // The driver reads the list's scroll limit from its tag.
  list->setTag(int(toppings::dispenser(n).scrollLimit));
  mask->addChild(list);
  chooser = mask.get();
  scrollLayer = list.get();
  scrollLayer->onChoose([this](gd::Sprite* item, gd::Vec2) { chooseItem(item->tag()); });
  openDispenser = n;

  gd::Ref<gd::Sprite> hint = gd::Sprite::createWithSpriteFrameName("g-scroll.png");
  hint->setName("scrollHint");
  hint->setPosition(320, -k + 370);
  innerLayer->addChild(hint, 255);
  scrollHint = hint.get();
}

void LayerLollipop::chooseItem(int item) {
  gd::audio().playEffect("itemchoose.mp3");
  doneItem->setEnabled(true);
  selectedTopping = toppings::placedFrame(openDispenser, item);
  removeChoseLayer();
  toppingDispenser = openDispenser;
}

void LayerLollipop::removeScrollHint() {
  if (!scrollHint) return;
  scrollHint->removeFromParent();
  scrollHint = nullptr;
}

void LayerLollipop::removeChoseLayer() {
  if (chooser) chooser->removeFromParent(true);
  chooser = nullptr;
  scrollLayer = nullptr;
}

bool LayerLollipop::touchBegan(gd::Touch* touch) {
  gd::Vec2 p = touchPoint(touch);
  if (scrollLayer) {
    scrollLayer->press(p);
  } else {
    gesture.begin(p);
    if (!heldTopping) {
      for (const gd::Ref<gd::Sprite>& topping : appliedToppings)
        if (topping->boundingBox().containsPoint(p)) heldTopping = topping.get();
    }
  }
  return true;
}

void LayerLollipop::touchMoved(gd::Touch* touch) {
  gd::Vec2 p = touchPoint(touch);
  if (chooser::isDrag(gesture.start, p, toppings::kTapDistance)) gesture.dragging = true;
  removeScrollHint();
  if (scrollLayer) {
    scrollLayer->drag(p);
  } else if (heldTopping) {
    heldTopping->setPosition(p);
  }
  if (heldTopping) trashCan->setVisible(true);
  gesture.last = p;
}

void LayerLollipop::touchEnded(gd::Touch* touch) {
  gd::Vec2 p = touchPoint(touch);
  trashCan->setVisible(false);

  if (!chooser && !gesture.dragging && !selectedTopping.empty() && p.y > kPlaceAbove) placeTopping(p);
  if (heldTopping && (p.y < kTrashBelow || p.y > kTrashAbove)) {
    gd::Ref<gd::Sprite> gone(heldTopping);
    appliedToppings.erase(std::remove(appliedToppings.begin(), appliedToppings.end(), gone),
                          appliedToppings.end());
    gone->removeFromParent(true);
    gd::audio().playEffect("trash.mp3");
  }
  heldTopping = nullptr;

  if (scrollLayer) {
    removeScrollHint();
    scrollLayer->lift(p);
  } else {
    SavedGame::keepToppings(appliedToppings);
  }
}

void LayerLollipop::touchCancelled(gd::Touch*) { dropTouch(); }

void LayerLollipop::dropTouch() {
  heldTopping = nullptr;
  if (scrollLayer) scrollLayer->letGo();
  if (trashCan) trashCan->setVisible(false);
}

void LayerLollipop::placeTopping(gd::Vec2 p) {
  gd::Ref<gd::Sprite> topping = gd::Sprite::createWithSpriteFrameName(selectedTopping);
  topping->setPosition(p);
  innerLayer->addChild(topping, 255);
  appliedToppings.push_back(topping);
  heldTopping = topping.get();
  if (toppingDispenser == 1 || toppingDispenser == 2) topping->setRotation(float(gd::arc4random() % 360));
  gd::audio().playEffect("toppingapply.mp3");
  if (!helpShown) {
    gd::settings().setBool(keys::helpGarbage, true);
    gd::settings().flush();
    helpShown = true;
    showTrashHint();
  }
}

void LayerLollipop::showTrashHint() {
  gd::Ref<gd::Sprite> hint = gd::Sprite::createWithSpriteFrameName("g-trash.png");
  hint->setName("trashHint");
  hint->setPosition(kTrashHintAt);
  innerLayer->addChild(hint, 255);
  hint->runAction(gd::Sequence::create({gd::DelayTime::create(kTrashHintTime),
                                        gd::CallFuncN::create([this](gd::Node* n) { removeHelp(n); })}));
}

void LayerLollipop::removeHelp(gd::Node* hint) { hint->removeFromParent(true); }

void LayerLollipop::btnTappedRestart(gd::Node*) {
  if (chooser) return;
  gd::audio().playEffect("button.mp3");
  for (const gd::Ref<gd::Sprite>& topping : appliedToppings) topping->removeFromParent(true);
  appliedToppings.clear();
  // The finger on the screen may be dragging one of them.
  heldTopping = nullptr;
  SavedGame::keepToppings(appliedToppings);
}

void LayerLollipop::btnTappedDone(gd::Node*) {
  if (chooser) return;
  gd::audio().playEffect("button.mp3");
  candySprite->setOpacity(255);
  gd::Ref<gd::RenderTexture> picture = drawPicture(candySprite, appliedToppings);
  Keepsake::keep(stickSprite, candySprite, appliedToppings);
  gd::director().pushScene(LayerEat::sceneWithTextureSprite(gd::Ref<gd::Sprite>(picture->sprite())));
}

}  // namespace gumdrop
