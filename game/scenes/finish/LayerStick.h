// The stick choice, the first finishing step after either fill: 37 sticks lie across the screen
// in a list that scrolls with the finger, by the choosers' drag and scroll rules
// (common/ChooserRules.h) with a limit of its own. A tap anywhere across a stick's row chooses it, the
// stick slides out of the row and the Next arrow comes in; Next stores the stick's number as
// stick and carries the filled mold on to the setting timer.
#pragma once

#include <gd/scene/RenderTexture.h>
#include <gd/scene/Sprite.h>

#include <optional>
#include <vector>

#include "common/SceneLayer.h"

namespace gumdrop {

class LayerStick : public SceneLayer {
 public:
  GD_CLASS_NAME(LayerStick)
  GD_CREATE_FUNC(LayerStick)
  // fillTexture: the filled mold at the place and scale the fill scene gave it.
  static gd::Ref<gd::Scene> sceneWithTexture(gd::Ref<gd::RenderTexture> fillTexture);
  // A 1024 x 1024 point render texture with the picture of `source` drawn as the engine draws it
  // in a frame, at the source's position and scale.
  static gd::Ref<gd::RenderTexture> copyOfMold(gd::RenderTexture& source);

  static constexpr int kSticks = 37;
  static constexpr float kScrollLimit = 3500;
  // Stick i (1 to 37) lies at this height in scrollLayer.
  static float stickY(int i) { return 884 - 120.0f * (i - 1); }
  // A release at height y in scrollLayer chooses the stick lying at stickY: the rows are 80
  // points high, so a release in the 40 points between two rows chooses nothing.
  static bool inRow(float y, float stickY) { return y > stickY - 40 && y < stickY + 40; }

  bool init() override;
  void cleanup() override;
  // The carried mold, never drawn here: the driver's `held` and `rtpixel` look at it.
  std::vector<gd::Node*> heldNodes() const override;

  bool touchBegan(gd::Touch* touch) override;
  void touchMoved(gd::Touch* touch) override;
  void touchEnded(gd::Touch* touch) override;
  void touchCancelled(gd::Touch* touch) override;

  void btnTappedNext(gd::Node* sender);

 private:
  gd::Layer* scrollLayer = nullptr;
  std::vector<gd::Ref<gd::Sprite>> sticks;
  gd::Vec2 touchStart;
  gd::Vec2 lastTouch;
  bool dragging = false;
  gd::Sprite* scrollHint = nullptr;
  gd::MenuItem* nextItem = nullptr;
  gd::Sprite* chosenStick = nullptr;
  bool stickChosen = false;
  // The first finger on the list, followed until it lifts; others are not claimed.
  std::optional<int> finger_;
  // The filled mold, carried on to the timer; let go when the screen is left, by Back too.
  gd::Ref<gd::RenderTexture> moldTexture;
};

}  // namespace gumdrop
