/*
 * Plays the splash as one fixed timeline. init() starts every picture's action at once and
 * staggers them with delays, while a separate five-second timer calls switchScene(). The timer
 * does not wait for the actions, so longer delays or moves need a longer timer as well.
 */
#include "scenes/front/Intro.h"

#include <gd/action/Actions.h>
#include <gd/base/Log.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/scene/Sprite.h>

#include "app/SavedGame.h"
#include "common/TraceLines.h"
#include "common/Utilities.h"
#include "scenes/front/PreMenu.h"

namespace gumdrop {

gd::Ref<gd::Scene> Intro::scene() {
  gd::Ref<gd::Scene> scene = gd::Scene::create();
  gd::Ref<Intro> layer = create();
  layer->setAnchorPoint({0, 0});
  layer->setScale(Utilities::getScaleNeededForInnerLayer());
  scene->addChild(layer, 0);
  gd::trace(traces::kNewPosition, layer->position().x, layer->position().y);
  return scene;
}

bool Intro::init() {
  if (!gd::Layer::init()) return false;

  gd::audio().playEffect("qmtag.mp3");

  float s = Utilities::getScaleNeededForInnerLayer();
  gd::Size win = gd::director().winSize();
  // Dividing by the layer's scale undoes it: at scale 1.5, a window 1080 wide is 720 layer units,
  // and w / 2 = 360 lands on the window's middle.
  visibleSize = {win.width / s, win.height / s};
  float w = visibleSize.width, h = visibleSize.height;

  gd::Ref<gd::Sprite> logo = gd::Sprite::createWithFile("qm_logo.png");
  logo->setPosition(w / 2, -200);
  logo->setScale(4.0f);
  addChild(logo, 0);
  // Shrinking from 4 to 1 and the single 400-high leap run side by side, both ending at 1.65
  // seconds.
  logo->runAction(gd::Spawn::create(
      {gd::ScaleTo::create(1.65f, 1.0f), gd::JumpTo::create(1.65f, {w / 2, h / 2 + 100}, 400, 1)}));

  gd::Ref<gd::Sprite> highlight = gd::Sprite::createWithFile("qm_logo_1.png");
  highlight->setVisible(false);
  highlight->setPosition(w / 2, h / 2 + 100);
  addChild(highlight, 0);
  // The flash lies exactly where the logo has landed and shows from 3.6 to 3.95 seconds.
  highlight->runAction(gd::Sequence::create(
      {gd::DelayTime::create(3.6f), gd::Show::create(), gd::DelayTime::create(0.35f), gd::Hide::create()}));

  gd::Ref<gd::Sprite> subtitle = gd::Sprite::createWithFile("qm_logo_kids.png");
  subtitle->setPosition(1400, h / 2 - 100);
  addChild(subtitle, 0);
  // Arrives at 0.8 + 0.8 = 1.6 seconds, just before the logo lands.
  subtitle->runAction(
      gd::Sequence::create({gd::DelayTime::create(0.8f), gd::MoveTo::create(0.8f, {w / 2, h / 2 - 100})}));

  gd::Ref<gd::Sprite> notice = gd::Sprite::createWithFile("copyright.png");
  notice->setPosition(w / 2, -200);
  addChild(notice, 0);
  // In place at 3.75 seconds, which leaves 1.25 seconds to read it.
  notice->runAction(
      gd::Sequence::create({gd::DelayTime::create(3.25f), gd::MoveTo::create(0.5f, {w / 2, 100})}));

  scheduleOnce(&Intro::switchScene, 5.0f);
  return true;
}

void Intro::switchScene(float) {
  // The title follows only when resume() returns false; otherwise no scene is replaced here.
  if (!SavedGame::resume()) gd::director().replaceScene(PreMenu::scene());
}

}  // namespace gumdrop
