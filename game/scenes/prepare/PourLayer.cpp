/*
 * Sets up the pouring scene from a PourTable and turns one drag of the cup into one pour. onEnter
 * adds the sprites to innerLayer and keeps plain pointers to the ones that change later. The touch
 * methods then move the cup by the finger's travel since lastTouch, and letting go low enough
 * calls pour, which starts the animations and schedules nextStep. Pouring hides the cup, and
 * touchBegan refuses a hidden cup, so it cannot be poured twice.
 */
#include "scenes/prepare/PourLayer.h"

#include <gd/action/Actions.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Touch.h>

namespace gumdrop {
namespace {

constexpr float kPourBelow = 740;

}  // namespace

void PourLayer::onEnter() {
  setOneTouchAtATime(true);
  setTouchEnabled(true);
  SceneLayer::onEnter();
  setUpBackground();

  playStoveSound();
  gd::audio().setBackgroundMusicVolume(0.4f);

  gd::Ref<gd::Sprite> stove = gd::Sprite::createWithSpriteFrameName("stove.png");
  stove->setAnchorPoint({0.5f, 0});
  stove->setPosition(320, -66);
  innerLayer->addChild(stove, 0);

  gd::Ref<gd::Sprite> front = gd::Sprite::createWithSpriteFrameName("stove-overlay.png");
  front->setAnchorPoint(stove->anchorPoint());
  front->setPosition(stove->position());
  innerLayer->addChild(front, 255);

  gd::Ref<gd::Sprite> c = gd::Sprite::createWithSpriteFrameName(table_.cupFrame);
  c->setName("cup");
  c->setPosition(table_.cupStart);
  innerLayer->addChild(c, 255);
  cup = c.get();
  if (table_.cupSlide != gd::Vec2{})
    cup->runAction(gd::EaseOut::create(gd::MoveBy::create(1.0f, table_.cupSlide), 2));

  gd::Ref<gd::Sprite> g = gd::Sprite::createWithSpriteFrameName("sugar.png");
  g->setName("gelatin");
  g->setPosition(table_.gelatinStart);
  g->setVisible(table_.gelatinShown);
  innerLayer->addChild(g, 0);
  gelatin = g.get();

  if (table_.sugarWater) {
    gd::Ref<gd::Sprite> w = gd::Sprite::createWithSpriteFrameName("sugarwater.png");
    w->setName("sugarWater");
    w->setPosition(gelatin->position() + gd::Vec2{-4, -4});
    w->setOpacity(0);
    innerLayer->addChild(w, 0);
    // Stays null when the table asks for no sugar water, which is why pour tests it.
    sugarWater = w.get();
  }

  addCaption(table_.caption, Banner::Subtract);
}

void PourLayer::onExit() {
  if (stoveSound) gd::audio().stopEffect(stoveSound);
  // Zero means no hiss is playing, so a later onExit has nothing to stop.
  stoveSound = 0;
  SceneLayer::onExit();
}

void PourLayer::playStoveSound() { stoveSound = gd::audio().playEffect("stove.mp3", true); }

bool PourLayer::touchBegan(gd::Touch* touch) {
  if (!cup->isVisible()) return false;
  gd::Vec2 p = touchPoint(touch);
  lastTouch = p;
  return p.distance(cup->position()) < cup->contentSize().width / 2;
}

void PourLayer::touchMoved(gd::Touch* touch) {
  gd::Vec2 p = touchPoint(touch);
  // Moving by the finger's travel keeps the cup from jumping to centre itself under an off-centre
  // grab.
  cup->setPosition(keptInWindow(cup->position() + (p - lastTouch)));
  lastTouch = p;
}

void PourLayer::touchEnded(gd::Touch*) {
  // Letting go at y 739 pours; at 740 the cup just stays where it was dropped.
  if (cup->position().y < kPourBelow) pour();
}

void PourLayer::pour() {
  if (sugarWater) sugarWater->runAction(gd::FadeIn::create(0.55f));
  cup->setVisible(false);
  gelatin->setVisible(true);
  gelatin->runAction(gd::MoveTo::create(0.8f, gelatin->position() + gd::Vec2{0, table_.gelatinMove}));
  gd::audio().playEffect(table_.pourSound);
  scheduleOnce(&PourLayer::nextStep, table_.nextDelay);
}

}  // namespace gumdrop
