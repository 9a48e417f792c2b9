// Decorating, as far as the unmolding needs it: the candy it was handed, standing on its stick.
#pragma once

#include <gd/scene/RenderTexture.h>

#include "common/SceneLayer.h"

namespace gumdrop {

class LayerLollipop : public SceneLayer {
 public:
  GD_CLASS_NAME(LayerLollipop)
  GD_CREATE_FUNC(LayerLollipop)
  static gd::Ref<gd::Scene> scene(gd::Ref<gd::RenderTexture> moldTexture);

  bool init() override;
  void setupLayer(gd::RenderTexture* moldTexture);
};

}  // namespace gumdrop
