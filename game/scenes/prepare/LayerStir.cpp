#include "scenes/prepare/LayerStir.h"

#include "scenes/prepare/LayerFlavor.h"

namespace gumdrop {
namespace {

const StirTable kPlain = {.topLiquid = true, .flavorTint = false};

}  // namespace

gd::Ref<gd::Scene> LayerStir::scene() { return sceneWith<LayerStir>(); }

LayerStir::LayerStir() : StirLayer(kPlain) {}

gd::Ref<gd::Scene> LayerStir::nextScene() { return LayerFlavor::scene(); }

}  // namespace gumdrop
