/*
 * Sets up PourLayer for the water, then goes on to the plain stirring.
 */
#include "scenes/prepare/LayerWater.h"

#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/text/Strings.h>

#include "scenes/prepare/LayerStir.h"

namespace gumdrop {
namespace {

// The cup starts off screen and slides in by 600, from x -184 to 416, where the gelatin cup stood.
// The gelatin starts at 570, which is LayerSugar's 510 plus its move of 60.
const PourTable kWater = {
    .cupFrame = "cup2.png",
    .cupStart = {-184, 760},
    .cupSlide = {600, 0},
    .gelatinStart = {230, 570},
    .gelatinShown = true,
    .gelatinMove = -60,
    .sugarWater = true,
    .caption = GD_TEXT("Add water to the gelatin!"),
    .pourSound = "water.mp3",
    .nextDelay = 2.0f,
};

}  // namespace

gd::Ref<gd::Scene> LayerWater::scene() { return sceneWith<LayerWater>(); }

LayerWater::LayerWater() : PourLayer(kWater) {}

void LayerWater::nextStep() { gd::director().replaceScene(LayerStir::scene()); }

}  // namespace gumdrop
