/*
 * Sets up the shared pouring screen of PourLayer for the gelatin, then replaces the scene with the
 * water step.
 */
#include "scenes/prepare/LayerSugar.h"

#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/text/Strings.h>

#include "scenes/prepare/LayerWater.h"

namespace gumdrop {
namespace {

const PourTable kGelatin = {
    .cupFrame = "cup1.png",
    .cupStart = {416, 760},
    .gelatinStart = {230, 510},
    .gelatinShown = false,
    .gelatinMove = 60,
    .caption = GD_TEXT("Add the gelatin to the pot!"),
    .pourSound = "sugar.mp3",
    .nextDelay = 3.0f,
};

}  // namespace

gd::Ref<gd::Scene> LayerSugar::scene() { return sceneWith<LayerSugar>(); }

LayerSugar::LayerSugar() : PourLayer(kGelatin) {}

bool LayerSugar::init() {
  if (!gd::Layer::init()) return false;
  // Loads water.mp3 here as well, although it is the next scene's pouring sound, so it is ready
  // before that scene starts.
  for (const char* effect : {"sugar.mp3", "stove.mp3", "water.mp3"}) gd::audio().preloadEffect(effect);
  return true;
}

void LayerSugar::nextStep() { gd::director().replaceScene(LayerWater::scene()); }

}  // namespace gumdrop
