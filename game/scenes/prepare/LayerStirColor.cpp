/*
 * Runs the stirring screen of StirLayer tinted by flavor, which relies on the flavor chooser
 * having stored its choice earlier on this path.
 */
#include "scenes/prepare/LayerStirColor.h"

#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>

#include "scenes/mold/LayerFill.h"

namespace gumdrop {
namespace {

const StirTable kColoured = {.topLiquid = false, .flavorTint = true};

}  // namespace

gd::Ref<gd::Scene> LayerStirColor::scene() { return sceneWith<LayerStirColor>(); }

LayerStirColor::LayerStirColor() : StirLayer(kColoured) {}

void LayerStirColor::nextStep() { gd::director().replaceScene(LayerFill::scene()); }

}  // namespace gumdrop
