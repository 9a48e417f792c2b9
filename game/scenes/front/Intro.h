// The logo splash: the maker's jingle plays while its logo leaps in, the subtitle slides in,
// the notice rises and the logo flashes; after five seconds the title screen follows. The whole
// layer is scaled to fit the window instead of using innerLayer; it ignores touches and Back.
#pragma once

#include <gd/scene/Layer.h>
#include <gd/scene/Scene.h>

namespace gumdrop {

class Intro : public gd::Layer {
 public:
  GD_CLASS_NAME(Intro)
  GD_CREATE_FUNC(Intro)
  static gd::Ref<gd::Scene> scene();

  bool init() override;
  void switchScene(float elapsed);

  // The window in the units of the scaled layer.
  gd::Size visibleSize;
};

}  // namespace gumdrop
