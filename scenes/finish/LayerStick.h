// Stand-in for the stick choice: shows the filled mold it was handed and nothing else, so the
// fill scenes have their real hand-over. The stick choice proper replaces it.
#pragma once

#include <gd/scene/RenderTexture.h>

#include "common/SceneLayer.h"

namespace gumdrop {

class LayerStick : public SceneLayer {
 public:
  GD_CLASS_NAME(LayerStick)
  GD_CREATE_FUNC(LayerStick)
  static gd::Ref<gd::Scene> sceneWithTexture(gd::Ref<gd::RenderTexture> texture);

  bool init() override;
  void onEnter() override;
  void cleanup() override;

 private:
  gd::Ref<gd::RenderTexture> handedTexture;
};

}  // namespace gumdrop
