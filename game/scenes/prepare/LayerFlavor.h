// The flavor chooser of the from-scratch path, after the first stirring: eight flavor badges in
// a two-column grid. A tap shows a star burst, stores the flavor and goes on to slicing fruit of
// that flavor.
#pragma once

#include "common/ChooserLayer.h"

namespace gumdrop {

class LayerFlavor : public ChooserLayer {
 public:
  GD_CLASS_NAME(LayerFlavor)
  GD_CREATE_FUNC(LayerFlavor)
  static gd::Ref<gd::Scene> scene();

  LayerFlavor();

 protected:
  void nextStep() override;
};

}  // namespace gumdrop
