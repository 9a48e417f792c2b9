/*
 * Drives the stirring of the pot. onEnter resets the counters and stacks the liquid sprites, the
 * hint and the spoon; touchMoved then drags the spoon and calls stirStep while the spoon is over
 * the liquid. stirStep turns the swirls, fades the covering surfaces and counts towards the Next
 * arrow, and letGo brings the calm surface back. The stirring and settled flags let each fade
 * start once per change instead of restarting with every move.
 */
#include "scenes/prepare/StirLayer.h"

#include <gd/action/Actions.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/runtime/Touch.h>
#include <gd/scene/ParticleSystem.h>
#include <gd/text/Strings.h>

#include "common/FlavorColors.h"
#include "common/SettingsKeys.h"

namespace gumdrop {
namespace {

constexpr gd::Vec2 kLiquidCentre{320, 520};
constexpr int kStepsForNext = 180;

}  // namespace

void StirLayer::onEnter() {
  SceneLayer::onEnter();
  setBackKeyEnabled(true);
  stirCount = 0;
  nextShown = false;
  canStir = true;
  setOneTouchAtATime(true);
  setTouchEnabled(true);
  setUpBackground();

  gd::Color3B tint = gd::colors::white;
  if (table_.flavorTint) tint = flavorColor(gd::settings().getInt(keys::flavor));

  auto add = [this](const char* frame, const char* name, gd::Vec2 at, int z) {
    gd::Ref<gd::Sprite> s = gd::Sprite::createWithSpriteFrameName(frame);
    if (name) s->setName(name);
    s->setPosition(at);
    innerLayer->addChild(s, z);
    // The plain pointer outlives the local reference because innerLayer now holds the sprite.
    return s.get();
  };
  add("pot.png", nullptr, {487, 526}, 0);
  liquidSwirl = add("liquid1.png", "liquidSwirl", kLiquidCentre, 0);
  liquidCounterSwirl = add("liquid2.png", "liquidCounterSwirl", kLiquidCentre, 255);
  stillLiquid = add("liquid-still.png", "stillLiquid", kLiquidCentre, 255);
  stillLiquid->setOpacity(0);
  if (table_.flavorTint) {
    liquidSwirl->setColor(tint);
    liquidCounterSwirl->setColor(tint);
    liquidCounterSwirl->setRotation(float(gd::arc4random() % 360));
    stillLiquid->setColor(tint);
  }
  if (table_.topLiquid) topLiquid = add("liquid0.png", "topLiquid", kLiquidCentre, 255);
  stirHint = add("g-stir.png", "stirHint", kLiquidCentre, 255);
  spoon = add("spoon.png", "spoon", kLiquidCentre + gd::Vec2{-60, -280}, 255);
  // With the anchor in the lower left corner, the spoon's position is its tip, and its centre lies
  // half its size up and to the right.
  spoon->setAnchorPoint({0, 0});

  addCaption(GD_TEXT("Stir the mixture!"), Banner::Subtract);
}

bool StirLayer::touchBegan(gd::Touch* touch) {
  gd::Vec2 p = touchPoint(touch);
  lastTouch = p;
  gd::Size size = spoon->contentSize();
  gd::Vec2 centre = spoon->position() + gd::Vec2{size.width / 2, size.height / 2};
  // The grab area is a circle around the spoon's centre: a spoon 300 points high can be grabbed
  // within 185 points of it.
  return p.distance(centre) < size.height / 2 + 35;
}

void StirLayer::touchMoved(gd::Touch* touch) {
  gd::Vec2 p = touchPoint(touch);
  // Tests the tip where the previous move left it, before this move is applied.
  if (liquidSwirl->position().distance(spoon->position()) < liquidSwirl->contentSize().width / 2) stirStep(p);

  // The grab point is the spoon's centre; it stays where a finger can reach it.
  gd::Size size = spoon->contentSize();
  gd::Vec2 half{size.width / 2, size.height / 2};
  spoon->setPosition(keptInWindow(spoon->position() + (p - lastTouch) + half) - half);
  lastTouch = p;
}

void StirLayer::stirStep(gd::Vec2 p) {
  // The swirls turn against each other at different speeds: by the 180th step this one has turned
  // 720 degrees and the other 360 degrees back.
  liquidSwirl->setRotation(liquidSwirl->rotation() + 4);
  liquidCounterSwirl->setRotation(liquidCounterSwirl->rotation() - 2);
  if (!stirring) {
    stirring = true;
    settled = false;
    // A fade-in from letGo may still be running; left alone, it would fight the new fade over the
    // same opacity.
    stillLiquid->stopAllActions();
    stillLiquid->runAction(gd::FadeTo::create(6, 0));
  }
  if (topLiquid && !topFading) {
    topLiquid->runAction(gd::FadeTo::create(4.75f, 0));
    topFading = true;
  }
  if (stirHint) {
    stirHint->removeFromParentAndCleanup(true);
    // Removal may free the sprite, so the pointer is cleared and later steps skip this block.
    stirHint = nullptr;
  }
  if (canStir) {
    gd::Ref<gd::ParticleSystem> splash = gd::ParticleSystem::create("liquid-white.plist");
    splash->setPosition(p);
    splash->setAutoRemoveOnFinish(true);
    innerLayer->addChild(splash, 255);
    gd::audio().playEffect("mixing.mp3");
    canStir = false;
    scheduleOnce(&StirLayer::canStirAgain, 1.5f);
  }
  ++stirCount;
  if (!nextShown && stirCount >= kStepsForNext) {
    // The count keeps growing past 180, so this flag is what keeps a second arrow from being
    // added.
    nextShown = true;
    gd::audio().playEffect("nextshow.mp3");
    addNextArrow(gd::menuHandler(this, &StirLayer::btnTappedNext));
  }
}

void StirLayer::touchEnded(gd::Touch*) { letGo(); }

void StirLayer::touchCancelled(gd::Touch*) { letGo(); }

void StirLayer::letGo() {
  // Already calm since the last release: a grab that never stirred must not restart the fade.
  if (settled) return;
  stirring = false;
  settled = true;
  stillLiquid->stopAllActions();
  stillLiquid->runAction(gd::FadeTo::create(3.5f, 255));
}

void StirLayer::canStirAgain(float) { canStir = true; }

void StirLayer::btnTappedNext(gd::Node*) {
  gd::audio().playEffect("button.mp3");
  nextStep();
}

}  // namespace gumdrop
