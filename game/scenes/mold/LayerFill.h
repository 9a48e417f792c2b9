// The pot fill, the last step of the from-scratch path: the chosen mold stands in the middle,
// the pot of coloured mixture above it, and the mold fills with the flavor's colour from the
// bottom up, one point a frame, while the liquid in the pot sinks. It plays by itself; after 640
// frames the filled mold goes to the stick choice.
#pragma once

#include <gd/scene/Sprite.h>

#include "common/MaskLayer.h"
#include "common/SceneLayer.h"
#include "scenes/mold/CoverFill.h"

namespace gumdrop {

class LayerFill : public SceneLayer {
 public:
  GD_CLASS_NAME(LayerFill)
  GD_CREATE_FUNC(LayerFill)
  static gd::Ref<gd::Scene> scene();

  bool init() override;
  void onEnter() override;
  void cleanup() override;

  void refreshAfterColorChange();
  void checkForJuice(float elapsed);

 private:
  gd::Sprite* moldSprite = nullptr;
  CoverFill fill;
  MaskLayer* potMask = nullptr;
  float surfaceY = 0;
};

}  // namespace gumdrop
