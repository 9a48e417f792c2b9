// The juice machine's flavor chooser, pushed over the machine fill scene by its flavor button:
// eighteen flavor badges in a list that scrolls with the finger, the caption scrolling with
// them. A tap stores the flavor and pops back to the machine, which takes the new colour.
#pragma once

#include "common/ChooserLayer.h"

namespace gumdrop {

class LayerFlavorMachine : public ChooserLayer {
 public:
  GD_CLASS_NAME(LayerFlavorMachine)
  GD_CREATE_FUNC(LayerFlavorMachine)
  static gd::Ref<gd::Scene> scene();

  LayerFlavorMachine();

 protected:
  void afterChoice(int number) override;
};

}  // namespace gumdrop
