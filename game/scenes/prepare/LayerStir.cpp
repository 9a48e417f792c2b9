/*
 * Runs the shared stirring screen of StirLayer without a flavor tint, as the flavor is chosen only
 * in the scene that follows.
 */
#include "scenes/prepare/LayerStir.h"

#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>

#include "scenes/prepare/LayerFlavor.h"

namespace gumdrop {
namespace {

const StirTable kPlain = {.topLiquid = true, .flavorTint = false};

}  // namespace

gd::Ref<gd::Scene> LayerStir::scene() { return sceneWith<LayerStir>(); }

LayerStir::LayerStir() : StirLayer(kPlain) {}

void LayerStir::nextStep() { gd::director().replaceScene(LayerFlavor::scene()); }

}  // namespace gumdrop
