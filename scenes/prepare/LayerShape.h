// The mold chooser, the first cooking step: six mold pictures in a two-column grid. The mold
// under the finger grows while it is held, a touch that travels more than 20 design points is a
// drag and chooses nothing, and a tap stores the mold's number as shape and moves on along the
// path stored in gameType.
#pragma once

#include <gd/scene/Sprite.h>

#include <vector>

#include "common/SceneLayer.h"

namespace gumdrop {

class LayerShape : public SceneLayer {
 public:
  GD_CLASS_NAME(LayerShape)
  GD_CREATE_FUNC(LayerShape)
  static gd::Ref<gd::Scene> scene();

  bool init() override;
  void cleanup() override;

  bool touchBegan(gd::Touch* touch) override;
  void touchMoved(gd::Touch* touch) override;
  void touchEnded(gd::Touch* touch) override;

  // The per-frame pulse: the held mold grows to 1.2, the others shrink back to 1.0.
  void updateStuff(float elapsed);

 private:
  gd::Sprite* itemAt(gd::Vec2 touchPoint) const;
  void choose(gd::Sprite* item);

  gd::Layer* scrollLayer = nullptr;
  std::vector<gd::Ref<gd::Sprite>> items;
  gd::Sprite* selectedItem = nullptr;
  bool dragging = false;
  gd::Vec2 touchStart;
  gd::Vec2 lastTouch;
};

}  // namespace gumdrop
