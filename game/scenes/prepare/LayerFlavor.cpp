/*
 * Offers the flavors of the from-scratch path through ChooserLayer, then replaces the scene with
 * the fruit slicing.
 */
#include "scenes/prepare/LayerFlavor.h"

#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/text/Strings.h>

#include "common/SettingsKeys.h"
#include "scenes/prepare/LayerSlice.h"

namespace gumdrop {
namespace {

// The numbers are flavor ids, not places: the seventh badge shows f14.png and stands for flavor
// 14. LayerSlice builds fr14.png and frc14.png from the same id, so a new entry needs those frames
// too.
const ChooserTable kFlavors = {
    .items = {.numbers = {1, 3, 4, 5, 6, 7, 14, 19},
              .framePrefix = "f",
              .frameSuffix = ".png",
              .grid = {.first = {200, 830}, .columnStep = 230, .rowStep = 230},
              .zOrderByPlace = true,
              .pulse = chooser::Pulse{}},
    .gridLoweredByBanner = true,
    .caption = GD_TEXT("Choose your flavor!"),
    .burst = ChooserTable::Burst::OnChoice,
    .settingsKey = keys::flavor,
    .logPrefix = "Chosen flavor : ",
};

}  // namespace

gd::Ref<gd::Scene> LayerFlavor::scene() { return sceneWith<LayerFlavor>(); }

LayerFlavor::LayerFlavor() : ChooserLayer(kFlavors) {}

void LayerFlavor::nextStep() { gd::director().replaceScene(LayerSlice::scene()); }

}  // namespace gumdrop
