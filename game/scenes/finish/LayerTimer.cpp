/*
 * Carries the filled mold's texture through a timed wait: sceneWithTexture() stores it in the new
 * layer, onEnter() builds the clock and starts the countdown, and switchScene() passes it to
 * LayerPopout. init() only preloads sounds, so the picture, the turning arm and the countdown all
 * begin when the layer comes on stage. The texture stays in the layer until cleanup().
 */
#include "scenes/finish/LayerTimer.h"

#include <gd/action/Actions.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/scene/Sprite.h>
#include <gd/text/Strings.h>

#include "scenes/finish/LayerPopout.h"

namespace gumdrop {
namespace {

constexpr gd::Vec2 kTimerAt{320, 498};
constexpr float kArmStart = 55;
constexpr float kArmTurn = 8.2f;
constexpr float kWait = 11.0f;

// The effects of the steps still to come, loaded while the child waits.
constexpr const char* kPreloads[] = {"timer.mp3",        "lollipopmade.mp3", "eat.mp3",
                                     "toppingapply.mp3", "trash.mp3",        "coating.mp3"};

}  // namespace

gd::Ref<gd::Scene> LayerTimer::sceneWithTexture(gd::Ref<gd::RenderTexture> moldTexture) {
  gd::Ref<gd::Scene> scene = gd::Scene::create();
  // When create() fails, the scene is still returned, but empty and with no countdown to leave it.
  if (gd::Ref<LayerTimer> layer = create()) {
    layer->moldTexture = std::move(moldTexture);
    scene->addChild(layer, 0);
  }
  return scene;
}

bool LayerTimer::init() {
  if (!gd::Layer::init()) return false;
  for (const char* effect : kPreloads) gd::audio().preloadEffect(effect);
  return true;
}

void LayerTimer::onEnter() {
  SceneLayer::onEnter();
  setUpBackground();

  gd::Ref<gd::Sprite> face = gd::Sprite::createWithSpriteFrameName("timer.png");
  face->setName("timer");
  face->setPosition(kTimerAt);
  innerLayer->addChild(face);

  gd::Ref<gd::Sprite> arm = gd::Sprite::createWithSpriteFrameName("timer-arm.png");
  arm->setName("timerArm");
  arm->setPosition(kTimerAt);
  arm->setRotation(kArmStart);
  innerLayer->addChild(arm);
  // Turning by minus the present angle ends at zero: 55 + (-55) = 0. The arm gets there after 8.2
  // seconds and rests for the last 2.8 of the 11.
  arm->runAction(gd::RotateBy::create(kArmTurn, -arm->rotation()));

  scheduleOnce(&LayerTimer::switchScene, kWait);
  gd::audio().playEffect("timer.mp3");
  addCaption(GD_TEXT("Please wait till your Gummy is ready!"), Banner::MoveDownTwice);
}

void LayerTimer::cleanup() {
  moldTexture.reset();
  SceneLayer::cleanup();
}

void LayerTimer::switchScene() { gd::director().replaceScene(LayerPopout::sceneWithTexture(moldTexture)); }

}  // namespace gumdrop
