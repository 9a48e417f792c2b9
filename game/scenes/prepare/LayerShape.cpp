/*
 * Offers the molds through ChooserLayer and, after a choice, branches by the stored game type into
 * one of the two cooking paths.
 */
#include "scenes/prepare/LayerShape.h"

#include <gd/base/Log.h>
#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/text/Strings.h>

#include "common/SettingsKeys.h"
#include "common/TraceLines.h"
#include "scenes/mold/LayerMachine.h"
#include "scenes/prepare/LayerSugar.h"

namespace gumdrop {
namespace {

// Each number picks the badge, as 3 picks g3-s.png, and is the shape from which the fill scenes
// later derive their mold and overlay files.
const ChooserTable kMolds = {
    .items = {.numbers = {1, 2, 3, 4, 5, 6},
              .framePrefix = "g",
              .frameSuffix = "-s.png",
              .grid = {.first = {165, 770}, .columnStep = 310, .rowStep = 310},
              .pulse = chooser::Pulse{}},
    .caption = GD_TEXT("Choose your mold!"),
    .burst = ChooserTable::Burst::OnTouch,
    .settingsKey = keys::shape,
    .logPrefix = "Chosen shape : ",
};

}  // namespace

gd::Ref<gd::Scene> LayerShape::scene() { return sceneWith<LayerShape>(); }

LayerShape::LayerShape() : ChooserLayer(kMolds) {}

void LayerShape::nextStep() {
  // Only pathInstant leads to the machine, so an unset or unknown value falls through to the
  // from-scratch path.
  if (gd::settings().getInt(keys::gameType) == keys::pathInstant) {
    gd::traceLine(traces::kToMachine);
    gd::director().replaceScene(LayerMachine::scene());
  } else {
    gd::traceLine(traces::kToSugar);
    gd::director().replaceScene(LayerSugar::scene());
  }
}

}  // namespace gumdrop
