// Stirring the gelatin and water, after pouring; Next leads to the flavor chooser.
#pragma once

#include "scenes/prepare/StirLayer.h"

namespace gumdrop {

class LayerStir : public StirLayer {
 public:
  GD_CLASS_NAME(LayerStir)
  GD_CREATE_FUNC(LayerStir)
  static gd::Ref<gd::Scene> scene();

  LayerStir();

 protected:
  void nextStep() override;
};

}  // namespace gumdrop
