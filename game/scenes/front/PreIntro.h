// The first scene of the program: blank for a twentieth of a second while the maker's jingle
// is preloaded, then the logo splash. No background, no innerLayer, no touches, no Back key.
#pragma once

#include <gd/scene/Layer.h>
#include <gd/scene/Scene.h>

namespace gumdrop {

class PreIntro : public gd::Layer {
 public:
  GD_CLASS_NAME(PreIntro)
  GD_CREATE_FUNC(PreIntro)
  static gd::Ref<gd::Scene> scene();

  bool init() override;
  void switchScene(float elapsed);
};

}  // namespace gumdrop
