#include "gd/scene/Scene.h"

#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"

namespace gd {

Scene::Scene() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
}

bool Scene::init() {
  setContentSize(director().winSize());
  return true;
}

}  // namespace gd
