// Stirring the pot with the spoon, the shared body of LayerStir and LayerStirColor. Every move
// of the held spoon while its tip is inside the liquid is one stir step: the liquid turns, a
// splash and the mixing sound come at most every 1.5 seconds, and the 180th step brings up the
// Next arrow. The calm surface fades out while the spoon stirs and back in when it is let go.
//
// The two scenes differ only in the values of a StirTable and in where Next leads.
//
// Multi-touch: the first finger that grabs the spoon keeps it until it lifts or is cancelled;
// the spoon's centre, where it is grabbed, stays inside the window.
#pragma once

#include <gd/scene/Sprite.h>

#include "common/SceneLayer.h"

namespace gumdrop {

struct StirTable {
  bool topLiquid = false;   // the unstirred mixture covering the swirl until the first step
  bool flavorTint = false;  // the liquid in the colour of the stored flavor
};

class StirLayer : public SceneLayer {
 public:
  explicit StirLayer(const StirTable& table) : table_(table) {}

  void onEnter() override;

  bool touchBegan(gd::Touch* touch) override;
  void touchMoved(gd::Touch* touch) override;
  void touchEnded(gd::Touch* touch) override;
  void touchCancelled(gd::Touch* touch) override;

  void canStirAgain(float elapsed);
  // Plays "button.mp3" and moves on.
  void btnTappedNext(gd::Node* sender);

 protected:
  // The scene change after stirring.
  virtual void nextStep() = 0;

  gd::Sprite* spoon = nullptr;
  gd::Sprite* liquidSwirl = nullptr;
  gd::Sprite* liquidCounterSwirl = nullptr;
  gd::Sprite* stillLiquid = nullptr;
  gd::Sprite* topLiquid = nullptr;
  gd::Sprite* stirHint = nullptr;
  gd::Vec2 lastTouch;
  int stirCount = 0;
  bool nextShown = false;
  bool canStir = false;
  bool stirring = false;
  bool settled = false;
  bool topFading = false;

 private:
  void stirStep(gd::Vec2 p);
  void letGo();

  const StirTable& table_;
};

}  // namespace gumdrop
