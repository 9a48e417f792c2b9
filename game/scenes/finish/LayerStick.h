// The stick choice, the first finishing step after either fill: 37 sticks lie across the screen
// in a Picker list that scrolls with the finger. A tap anywhere across a stick's row chooses it,
// the stick slides out of the row and the Next arrow comes in; Next stores the stick's number
// as stick and carries the filled mold on to the setting timer.
#pragma once

#include <gd/scene/RenderTexture.h>
#include <gd/scene/Sprite.h>

#include <vector>

#include "common/Picker.h"
#include "common/SceneLayer.h"

namespace gumdrop {

class LayerStick : public SceneLayer {
 public:
  GD_CLASS_NAME(LayerStick)
  GD_CREATE_FUNC(LayerStick)
  // fillTexture: the filled mold at the place and scale the fill scene gave it.
  static gd::Ref<gd::Scene> sceneWithTexture(gd::Ref<gd::RenderTexture> fillTexture);
  // The same screen carrying `moldTexture` itself, a copy made before (a game come back to).
  static gd::Ref<gd::Scene> sceneWithCandy(gd::Ref<gd::RenderTexture> moldTexture);
  // A 1024 x 1024 point render texture with the picture of `source` drawn as the engine draws it
  // in a frame, at the source's position and scale.
  static gd::Ref<gd::RenderTexture> copyOfMold(gd::RenderTexture& source);

  // The list: sticks 1 to 37 from y 884 down, 120 apart, each taking the touches of a row 80
  // points high across the screen, so that a release in the 40 points between two rows
  // chooses nothing.
  static const PickerTable& sticks();

  bool init() override;
  void cleanup() override;
  // The carried mold, never drawn here: the driver's `held` and `rtpixel` look at it.
  std::vector<gd::Node*> heldNodes() const override;

  bool touchBegan(gd::Touch* touch) override;
  void touchMoved(gd::Touch* touch) override;
  void touchEnded(gd::Touch* touch) override;

  void btnTappedNext(gd::Node* sender);

 private:
  void choose(gd::Sprite* stick, gd::Vec2 touchPoint);

  Picker* scrollLayer = nullptr;
  chooser::Gesture gesture;
  gd::Sprite* scrollHint = nullptr;
  gd::MenuItem* nextItem = nullptr;
  gd::Sprite* chosenStick = nullptr;
  bool stickChosen = false;
  // The filled mold, carried on to the timer; let go when the screen is left, by Back too.
  gd::Ref<gd::RenderTexture> moldTexture;
};

}  // namespace gumdrop
