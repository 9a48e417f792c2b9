// The first step of the from-scratch path: a cup of gelatin is dragged over the pot and let go
// to pour it in; the water follows 3 seconds later.
#pragma once

#include "scenes/prepare/PourLayer.h"

namespace gumdrop {

class LayerSugar : public PourLayer {
 public:
  GD_CLASS_NAME(LayerSugar)
  GD_CREATE_FUNC(LayerSugar)
  static gd::Ref<gd::Scene> scene();

  LayerSugar();
  bool init() override;
  void nextStep() override;
};

}  // namespace gumdrop
