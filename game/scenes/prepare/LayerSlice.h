// Slicing fruit, after the flavor choice: fruit of the stored flavor is thrown up from below
// every 0.7 seconds, spinning, and falls back out of the screen. A finger moving across a fruit
// slices it: a juice splash in the flavor's colour and two halves flying apart. After the 14th
// slice no more fruit comes and the coloured stirring follows 2 seconds later.
//
// Every finger slices on its own path; each move event is tested on its own. A fruit that has
// landed leaves the scene and the fruit list together.
#pragma once

#include <gd/scene/Sprite.h>

#include <vector>

#include "common/SceneLayer.h"

namespace gumdrop {

class LayerSlice : public SceneLayer {
 public:
  GD_CLASS_NAME(LayerSlice)
  GD_CREATE_FUNC(LayerSlice)
  static gd::Ref<gd::Scene> scene();

  bool init() override;
  void onEnter() override;
  void onExit() override;

  bool touchBegan(gd::Touch* touch) override;
  void touchMoved(gd::Touch* touch) override;

  void addFruit();
  void deleteFruit(gd::Node* carrier);
  void switchScene();

 private:
  void slice(gd::Sprite* carrier);

  // The carriers in flight, in launch order (named "fruit" for the driver).
  std::vector<gd::Ref<gd::Sprite>> fruits;
  int cutCount = 0;
};

}  // namespace gumdrop
