// The setting timer: while the candy sets, a timer face's arm turns back to zero and, 11 seconds
// after the screen came on stage, the filled mold goes on to the unmolding. Nothing reacts to
// touches; the wait counts game time, so it stands still while the app is in the background.
#pragma once

#include <gd/scene/RenderTexture.h>

#include "common/SceneLayer.h"

namespace gumdrop {

class LayerTimer : public SceneLayer {
 public:
  GD_CLASS_NAME(LayerTimer)
  GD_CREATE_FUNC(LayerTimer)
  static gd::Ref<gd::Scene> sceneWithTexture(gd::Ref<gd::RenderTexture> moldTexture);

  bool init() override;
  void onEnter() override;
  void cleanup() override;

  void switchScene();

 private:
  // Carried on to the unmolding; let go when the screen is left, by Back too.
  gd::Ref<gd::RenderTexture> moldTexture;
};

}  // namespace gumdrop
