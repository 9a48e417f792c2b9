// Filling the mold from the juice machine, the instant path's step after the mold chooser. A
// stand-in until the molding screens land: the background, the Back key and the flavor button
// that pushes the machine's flavor chooser.
#pragma once

#include "common/SceneLayer.h"

namespace gumdrop {

class LayerMachine : public SceneLayer {
 public:
  GD_CLASS_NAME(LayerMachine)
  GD_CREATE_FUNC(LayerMachine)
  static gd::Ref<gd::Scene> scene();

  bool init() override;
  void btnFlavorTapped(gd::Node* sender);
};

}  // namespace gumdrop
