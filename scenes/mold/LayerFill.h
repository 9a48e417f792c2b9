// Filling the mold from the pot, the step after the coloured stirring. A stand-in until the
// molding screens land: the background, the Back key and nothing else.
#pragma once

#include "common/SceneLayer.h"

namespace gumdrop {

class LayerFill : public SceneLayer {
 public:
  GD_CLASS_NAME(LayerFill)
  GD_CREATE_FUNC(LayerFill)
  static gd::Ref<gd::Scene> scene() { return sceneWith<LayerFill>(); }

  bool init() override { return initWithBackground(); }
};

}  // namespace gumdrop
