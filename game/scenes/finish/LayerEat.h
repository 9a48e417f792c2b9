// The last step: the decorated candy stands on its stick and every touch takes a bite out of
// it. Replay makes it whole again, Back returns to decorating underneath (this scene is pushed
// over it) and Home goes to the title screen, leaving the title alone in the scene stack.
#pragma once

#include <gd/scene/RenderTexture.h>
#include <gd/scene/Sprite.h>

#include "common/SceneLayer.h"

namespace gumdrop {

class LayerEat : public SceneLayer {
 public:
  GD_CLASS_NAME(LayerEat)
  GD_CREATE_FUNC(LayerEat)
  // `picture` is the sprite of a 1024 x 1024 render texture whose point (x, y) is the design
  // point (x, y) of the decorating screen.
  static gd::Ref<gd::Scene> sceneWithTextureSprite(gd::Ref<gd::Sprite> picture);

  void setPopSpriteE(gd::Ref<gd::Sprite> sprite);
  void prepareLayer();

  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;
  bool touchBegan(gd::Touch* touch) override;

  void btnRefreshTapped(gd::Node* sender);
  void btnBackTapped(gd::Node* sender);
  void btnMenuTapped(gd::Node* sender);

 private:
  gd::Ref<gd::Sprite> candySprite;
  gd::RenderTexture* biteCanvas = nullptr;
  gd::Ref<gd::Sprite> biteStamp;
  gd::Sprite* stickSprite = nullptr;
};

}  // namespace gumdrop
