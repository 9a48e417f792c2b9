/*
 * Shows the candy on its stick and lets each touch erase a bite from it. The candy is drawn once
 * into biteCanvas; touches then draw biteStamp into that canvas with an erasing blend, and Replay
 * clears it and draws candySprite again. sceneWithTextureSprite() builds everything in order:
 * innerLayer first, then the candy and canvas, and last the background, stamp, stick and buttons.
 */
#include "scenes/finish/LayerEat.h"

#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/runtime/Touch.h>
#include <gd/scene/Menu.h>
#include <gd/scene/ParticleSystem.h>

#include "common/SettingsKeys.h"
#include "common/Utilities.h"
#include "scenes/finish/PictureFrame.h"
#include "scenes/front/PreMenu.h"

namespace gumdrop {
namespace {

constexpr int kCanvasSize = 1024;
constexpr gd::Vec2 kCanvasCentre{512, 512};
constexpr gd::Vec2 kStickAt{320, 200};
constexpr uint8_t kCandyOpacity = 235;
constexpr uint8_t kCandyDarkening = 17;

// Both states use the same picture, so a press shows only through the item's scaling.
gd::Ref<MenuItemSpriteScale> button(const char* frame, gd::MenuHandler handler, gd::Vec2 at) {
  gd::Ref<MenuItemSpriteScale> item =
      MenuItemSpriteScale::itemWithSprites(gd::Sprite::createWithSpriteFrameName(frame),
                                           gd::Sprite::createWithSpriteFrameName(frame), std::move(handler));
  item->setPosition(at);
  return item;
}

}  // namespace

gd::Ref<gd::Scene> LayerEat::sceneWithTextureSprite(gd::Ref<gd::Sprite> picture) {
  gd::Ref<gd::Scene> scene = gd::Scene::create();
  gd::Ref<LayerEat> layer = LayerEat::create();
  if (!layer) return scene;
  // Needed first: the canvas and everything prepareLayer() places in design points go into
  // innerLayer.
  layer->addInnerLayer();

  // A new sprite on the same texture, so the opacity, colour and flip set below leave the caller's
  // sprite as it was.
  layer->setPopSpriteE(
      gd::Sprite::createWithTexture(gd::Ref<gd::Texture>(picture ? picture->texture() : nullptr)));
  gd::Sprite* candy = layer->candySprite.get();
  candy->setName("candySprite");
  candy->setOpacity(kCandyOpacity);
  candy->setFlipY(true);
  candy->setPosition(kCanvasCentre);
  // Each channel drops by 17, so white 255 becomes 238. This comes before the drawing because the
  // canvas keeps finished pixels; Replay reuses the same sprite and gets the same look.
  gd::Color3B c = candy->color();
  candy->setColor(
      {uint8_t(c.r - kCandyDarkening), uint8_t(c.g - kCandyDarkening), uint8_t(c.b - kCandyDarkening)});

  gd::Ref<gd::RenderTexture> canvas = gd::RenderTexture::create(kCanvasSize, kCanvasSize);
  canvas->setName("biteCanvas");
  canvas->setPosition(kCanvasCentre);
  canvas->begin();
  candy->visit();
  canvas->end();
  // Bites only take away, and Replay draws the same candy again: the canvas never holds
  // anything outside the candy's texels, and the frame shows only those.
  canvas->sprite()->setSpriteFrame(trimmedFrame(canvas->textureRef()));
  layer->innerLayer->addChild(canvas, 253);
  // A bare pointer; innerLayer owns the canvas.
  layer->biteCanvas = canvas.get();

  layer->prepareLayer();
  scene->addChild(layer, 0);
  return scene;
}

void LayerEat::setPopSpriteE(gd::Ref<gd::Sprite> sprite) { candySprite = std::move(sprite); }

void LayerEat::prepareLayer() {
  addBackground();

  biteStamp = gd::Sprite::createWithFile("eat.png");
  biteStamp->setName("biteStamp");
  // With this blend the stamp takes away what the canvas holds where it is drawn, instead of
  // painting over it.
  biteStamp->setBlendFunc(gd::BlendFunc::erase());

  gd::Ref<gd::Sprite> stick = gd::Sprite::createWithSpriteFrameName(
      Utilities::append("st", gd::settings().getInt(keys::stick), ".png"));
  stick->setName("stickSprite");
  stick->setPosition(kStickAt);
  // At z 0 the stick lies under the canvas at 253, so bites through the candy uncover it.
  innerLayer->addChild(stick, 0);
  stickSprite = stick.get();

  // For a 640 x 1136 window k = 88, which puts Replay at y = 988 and the two lower buttons at y =
  // -28, each 60 points inside the window's edge.
  float k = edgeOffset();
  float top = 960 + k, bottom = -k;
  gd::Ref<gd::Menu> menu = gd::Menu::create(
      button("bt_Replay.png", gd::menuHandler(this, &LayerEat::btnRefreshTapped), {572, top - 60}),
      button("bt_Arrow_Backward.png", gd::menuHandler(this, &LayerEat::btnBackTapped), {100, bottom + 60}),
      button("bt_Home.png", gd::menuHandler(this, &LayerEat::btnMenuTapped), {572, bottom + 60}));
  menu->setPosition(0, 0);
  innerLayer->addChild(menu, 255);
}

void LayerEat::onEnter() {
  SceneLayer::onEnter();
  setBackKeyEnabled(true);
  setTouchEnabled(true);
}

void LayerEat::onExit() {
  // touchBegan() and btnRefreshTapped() test these for null, so a call after the exit neither
  // bites nor redraws.
  candySprite = nullptr;
  biteStamp = nullptr;
  SceneLayer::onExit();
}

// Goes back one scene instead of to the title; the null is harmless because btnBackTapped()
// ignores its argument.
void LayerEat::keyBackClicked() { btnBackTapped(nullptr); }

bool LayerEat::touchBegan(gd::Touch* touch) {
  gd::Vec2 p = touchPoint(touch);
  if (biteStamp && biteCanvas) {
    biteStamp->setPosition(p);
    // Plain begin(), without clearing, keeps the earlier bites.
    biteCanvas->begin();
    biteStamp->visit();
    biteCanvas->end();
  }

  // Crumbs and sound do not depend on the bite: they come wherever the touch lands, even beside
  // the candy.
  if (gd::Ref<gd::ParticleSystem> crumbs = gd::ParticleSystem::create("eat.plist")) {
    crumbs->setPosition(p);
    crumbs->setAutoRemoveOnFinish(true);
    innerLayer->addChild(crumbs, 255);
  }
  gd::audio().playEffect("eat.mp3");
  // Not claimed: a touch bites once, where it began.
  return false;
}

void LayerEat::btnRefreshTapped(gd::Node*) {
  gd::audio().playEffect("button.mp3");
  if (!candySprite || !biteCanvas) return;
  // The candy is drawn at opacity 235, so without clearing first, the parts still uneaten would
  // come out denser than the refilled bites.
  biteCanvas->beginWithClear(0, 0, 0, 0);
  candySprite->visit();
  biteCanvas->end();
}

void LayerEat::btnBackTapped(gd::Node*) { gd::director().popScene(); }

void LayerEat::btnMenuTapped(gd::Node*) {
  // A plain replacement would leave the decorating screen under every title screen from now
  // on, one whole scene more for each game played.
  gd::Director& director = gd::director();
  while (director.sceneStack().size() > 1) director.popScene();
  director.replaceScene(PreMenu::scene());
}

}  // namespace gumdrop
