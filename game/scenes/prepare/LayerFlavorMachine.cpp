#include "scenes/prepare/LayerFlavorMachine.h"

#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>
#include <gd/text/Strings.h>

#include "common/SettingsKeys.h"
#include "scenes/mold/LayerMachine.h"

namespace gumdrop {
namespace {

const ChooserTable kMachineFlavors = {
    .numbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
    .framePrefix = "f",
    .frameSuffix = ".png",
    .grid = {.first = {145, 740}, .columnStep = 350, .rowStep = 220},
    .gridLoweredByBanner = true,
    .caption = GD_TEXT("Choose your flavor. Scroll for more!"),
    .captionPlace = ChooserTable::Caption::InList,
    .captionListY = 900,
    .burst = ChooserTable::Burst::OnTouch,
    .scroll = chooser::ScrollRange{0, 1160},
    .scrollHintFrame = "g-scroll.png",
    .settingsKey = keys::flavor,
    .logPrefix = "Chosen flavor : ",
};

}  // namespace

gd::Ref<gd::Scene> LayerFlavorMachine::scene() { return sceneWith<LayerFlavorMachine>(); }

LayerFlavorMachine::LayerFlavorMachine() : ChooserLayer(kMachineFlavors) {}

void LayerFlavorMachine::afterChoice(int) {
  gd::Director& director = gd::director();
  // Started on its own (the driver's `start`), there is no machine beneath to return to, and
  // popping the only scene would end the game.
  if (director.sceneStack().size() > 1) {
    director.popScene();
  } else {
    director.replaceScene(LayerMachine::scene());
  }
}

}  // namespace gumdrop
