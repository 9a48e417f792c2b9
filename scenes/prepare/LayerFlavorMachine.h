// Stand-in for the machine's flavor chooser, pushed over the machine fill: flavors 1 to 8 in the
// chooser's first four rows; a tap on one stores it as flavor and pops back. The chooser proper
// replaces it.
#pragma once

#include "common/SceneLayer.h"

namespace gumdrop {

class LayerFlavorMachine : public SceneLayer {
 public:
  GD_CLASS_NAME(LayerFlavorMachine)
  GD_CREATE_FUNC(LayerFlavorMachine)
  static gd::Ref<gd::Scene> scene();

  bool init() override;
  bool touchBegan(gd::Touch* touch) override;
  void touchEnded(gd::Touch* touch) override;
};

}  // namespace gumdrop
