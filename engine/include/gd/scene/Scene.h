// The root of what the director shows: a window-sized node placed by its lower-left corner.
// A game wraps its layer in one: auto s = Scene::create(); s->addChild(LayerX::create());
#pragma once

#include "gd/scene/Node.h"

namespace gd {

class Scene : public Node {
 public:
  GD_CREATE_FUNC(Scene)
  Scene();
  bool init() override;
  const char* typeName() const override { return "Scene"; }
};

}  // namespace gd
