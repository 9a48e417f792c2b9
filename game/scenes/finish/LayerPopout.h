// The unmolding: the set candy wobbles in its mold, then jumps out with its stick and leaves the
// screen while the empty mold stays behind; 4.5 seconds after the screen came on stage the candy
// goes on to decorating. Nothing reacts to touches and nothing is heard.
#pragma once

#include <gd/scene/RenderTexture.h>
#include <gd/scene/Sprite.h>

#include "common/SceneLayer.h"

namespace gumdrop {

class LayerPopout : public SceneLayer {
 public:
  GD_CLASS_NAME(LayerPopout)
  GD_CREATE_FUNC(LayerPopout)
  static gd::Ref<gd::Scene> sceneWithTexture(gd::Ref<gd::RenderTexture> moldTexture);

  bool init() override;
  void cleanup() override;

  void prepareLayer();
  void changeScene(float elapsed);

 private:
  // Carried on to decorating; let go when the screen is left, by Back too.
  gd::Ref<gd::RenderTexture> moldTexture;
  gd::Sprite* candySprite = nullptr;
};

}  // namespace gumdrop
