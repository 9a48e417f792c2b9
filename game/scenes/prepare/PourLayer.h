// Pouring into the pot on the hot stove, the shared body of LayerSugar and LayerWater: the
// player drags a cup and lets go of it low enough to pour it in; the next step follows after a
// pause. While the scene is on stage the stove hisses and the music is lowered; leaving the
// stage in any way (its own scene change, Back) stops the hiss, and its pending timer dies with
// the replaced scene.
//
// The two scenes differ only in the values of a PourTable and in where they lead.
//
// Multi-touch: the first finger that grabs the cup keeps it until it lifts or is cancelled;
// the cup's centre, where it is grabbed, stays inside the window.
#pragma once

#include <gd/audio/AudioEngine.h>
#include <gd/scene/Sprite.h>

#include "common/SceneLayer.h"

namespace gumdrop {

struct PourTable {
  const char* cupFrame = "";
  gd::Vec2 cupStart = {};
  gd::Vec2 cupSlide = {};  // an ease-out slide over 1 second on entry; zero for none
  gd::Vec2 gelatinStart = {};
  bool gelatinShown = false;
  float gelatinMove = 0;  // up (+) or down (-) over 0.8 seconds when poured
  bool sugarWater = false;
  const char* caption = "";
  const char* pourSound = "";
  float nextDelay = 0;  // from pouring to nextStep
};

class PourLayer : public SceneLayer {
 public:
  explicit PourLayer(const PourTable& table) : table_(table) {}

  void onEnter() override;
  void onExit() override;

  bool touchBegan(gd::Touch* touch) override;
  void touchMoved(gd::Touch* touch) override;
  void touchEnded(gd::Touch* touch) override;

  void playStoveSound();

 protected:
  // The step after pouring: the scene change.
  virtual void nextStep() = 0;

  gd::Sprite* cup = nullptr;
  gd::Sprite* gelatin = nullptr;
  gd::Sprite* sugarWater = nullptr;
  gd::Vec2 lastTouch;
  gd::EffectId stoveSound = 0;

 private:
  void pour();

  const PourTable& table_;
};

}  // namespace gumdrop
