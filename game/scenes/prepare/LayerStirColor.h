// Stirring the mixture again after the fruit has been sliced, now in the flavor's colour; Next
// leads to filling the mold from the pot.
#pragma once

#include "scenes/prepare/StirLayer.h"

namespace gumdrop {

class LayerStirColor : public StirLayer {
 public:
  GD_CLASS_NAME(LayerStirColor)
  GD_CREATE_FUNC(LayerStirColor)
  static gd::Ref<gd::Scene> scene();

  LayerStirColor();

 protected:
  void nextStep() override;
};

}  // namespace gumdrop
