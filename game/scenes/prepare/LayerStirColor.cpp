#include "scenes/prepare/LayerStirColor.h"

#include "scenes/mold/LayerFill.h"

namespace gumdrop {
namespace {

const StirTable kColoured = {.topLiquid = false, .flavorTint = true};

}  // namespace

gd::Ref<gd::Scene> LayerStirColor::scene() { return sceneWith<LayerStirColor>(); }

LayerStirColor::LayerStirColor() : StirLayer(kColoured) {}

gd::Ref<gd::Scene> LayerStirColor::nextScene() { return LayerFill::scene(); }

}  // namespace gumdrop
