// The mold chooser, the first cooking step: six mold pictures in a two-column grid. A tap stores
// the mold's number as shape and moves on along the path stored in gameType: the juice machine
// for the instant path, the pot for every other value.
#pragma once

#include "common/ChooserLayer.h"

namespace gumdrop {

class LayerShape : public ChooserLayer {
 public:
  GD_CLASS_NAME(LayerShape)
  GD_CREATE_FUNC(LayerShape)
  static gd::Ref<gd::Scene> scene();

  LayerShape();

 protected:
  void nextStep() override;
};

}  // namespace gumdrop
