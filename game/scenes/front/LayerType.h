// The path choice after the title screen: two picture buttons slide in from the sides, instant
// juice (tag 1, the juice machine) and from scratch (tag 2, the pot). The tapped button's tag is
// stored as gameType and the mold chooser follows. Back returns to the title screen.
#pragma once

#include "common/SceneLayer.h"

namespace gumdrop {

class LayerType : public SceneLayer {
 public:
  GD_CLASS_NAME(LayerType)
  GD_CREATE_FUNC(LayerType)
  static gd::Ref<gd::Scene> scene();

  bool init() override;
  void btnTapped(gd::Node* sender);
  void playMovedSound();
};

}  // namespace gumdrop
