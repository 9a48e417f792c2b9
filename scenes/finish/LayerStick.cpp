#include "scenes/finish/LayerStick.h"

namespace gumdrop {

gd::Ref<gd::Scene> LayerStick::sceneWithTexture(gd::Ref<gd::RenderTexture> texture) {
  gd::Ref<gd::Scene> scene = gd::Scene::create();
  if (gd::Ref<LayerStick> layer = LayerStick::create()) {
    layer->handedTexture = std::move(texture);
    scene->addChild(layer, 0);
  }
  return scene;
}

bool LayerStick::init() { return initWithBackground(); }

// The texture arrives still in the tree of the scene that made it; by now that scene has left.
void LayerStick::onEnter() {
  SceneLayer::onEnter();
  if (!handedTexture || handedTexture->parent() == innerLayer) return;
  handedTexture->removeFromParent(false);
  innerLayer->addChild(handedTexture, 0);
}

void LayerStick::cleanup() {
  handedTexture.reset();
  SceneLayer::cleanup();
}

}  // namespace gumdrop
