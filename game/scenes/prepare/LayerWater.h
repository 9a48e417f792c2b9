// The second step of the from-scratch path: a cup of water slides in, is dragged over the pot
// and let go to pour it onto the gelatin; stirring follows 2 seconds later.
#pragma once

#include "scenes/prepare/PourLayer.h"

namespace gumdrop {

class LayerWater : public PourLayer {
 public:
  GD_CLASS_NAME(LayerWater)
  GD_CREATE_FUNC(LayerWater)
  static gd::Ref<gd::Scene> scene();

  LayerWater();
  void nextStep() override;
};

}  // namespace gumdrop
