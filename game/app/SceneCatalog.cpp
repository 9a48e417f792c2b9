/*
 * Keeps a fixed table that pairs each screen's class name with a function building its scene, and
 * answers lookups from it. Nothing is built until make() finds a name and calls that entry's
 * function, so the pictures some screens need are drawn at that moment and not at program start.
 * The later screens receive the mold, the candy or the finished lollipop through their own scene
 * functions.
 */
#include "app/SceneCatalog.h"

#include "scenes/finish/CandyPicture.h"
#include "scenes/finish/LayerEat.h"
#include "scenes/finish/LayerLollipop.h"
#include "scenes/finish/LayerPopout.h"
#include "scenes/finish/LayerStick.h"
#include "scenes/finish/LayerTimer.h"
#include "scenes/front/Intro.h"
#include "scenes/front/LayerType.h"
#include "scenes/front/PreIntro.h"
#include "scenes/front/PreMenu.h"
#include "scenes/mold/LayerFill.h"
#include "scenes/mold/LayerMachine.h"
#include "scenes/mold/MoldPicture.h"
#include "scenes/prepare/LayerFlavor.h"
#include "scenes/prepare/LayerShape.h"
#include "scenes/prepare/LayerSlice.h"
#include "scenes/prepare/LayerStir.h"
#include "scenes/prepare/LayerStirColor.h"
#include "scenes/prepare/LayerSugar.h"
#include "scenes/prepare/LayerWater.h"

namespace gumdrop::SceneCatalog {

namespace {

// The candy without toppings, as Done on the decorating screen draws it.
gd::Ref<gd::Sprite> finishedPicture() {
  // Three stages: the bare candy picture, a sprite made from its texture, then drawPicture with an
  // empty list where the toppings would go. The sprite is put in a Ref of its own within the
  // return statement, because the picture drawPicture returns is a temporary that ends with it.
  gd::Ref<gd::RenderTexture> candy = CandyPicture::candy();
  gd::Ref<gd::Sprite> atRest = LayerLollipop::candyOf(candy->texture());
  return gd::Ref<gd::Sprite>(LayerLollipop::drawPicture(atRest, {})->sprite());
}

// The factory is a plain function pointer, so a lambda in the table must capture nothing or it
// will not convert.
struct Entry {
  const char* name;
  gd::Ref<gd::Scene> (*factory)();
};

// In the order of play.
const Entry kScreens[] = {
    {"PreIntro", [] { return PreIntro::scene(); }},
    {"Intro", [] { return Intro::scene(); }},
    {"PreMenu", [] { return PreMenu::scene(); }},
    {"LayerType", [] { return LayerType::scene(); }},
    {"LayerShape", [] { return LayerShape::scene(); }},
    {"LayerSugar", [] { return LayerSugar::scene(); }},
    {"LayerWater", [] { return LayerWater::scene(); }},
    {"LayerStir", [] { return LayerStir::scene(); }},
    {"LayerFlavor", [] { return LayerFlavor::scene(); }},
    {"LayerSlice", [] { return LayerSlice::scene(); }},
    {"LayerStirColor", [] { return LayerStirColor::scene(); }},
    {"LayerFill", [] { return LayerFill::scene(); }},
    {"LayerMachine", [] { return LayerMachine::scene(); }},
    {"LayerFlavorMachine", [] { return LayerFlavorMachine::scene(); }},
    {"LayerStick", [] { return LayerStick::sceneWithTexture(filledMoldPicture()); }},
    {"LayerTimer", [] { return LayerTimer::sceneWithTexture(CandyPicture::candy()); }},
    {"LayerPopout", [] { return LayerPopout::sceneWithTexture(CandyPicture::candy()); }},
    {"LayerLollipop", [] { return LayerLollipop::scene(CandyPicture::candy()); }},
    {"LayerEat", [] { return LayerEat::sceneWithTextureSprite(finishedPicture()); }},
};

}  // namespace

// The match is exact, case included: "LayerStick" gives a scene, "layerstick" gives null. Were a
// name listed twice, the first entry would win.
gd::Ref<gd::Scene> make(std::string_view name) {
  for (const Entry& e : kScreens)
    if (name == e.name) return e.factory();
  return nullptr;
}

// Copies in table order, so a caller may sort or change the list without touching the table.
std::vector<std::string> names() {
  std::vector<std::string> all;
  for (const Entry& e : kScreens) all.emplace_back(e.name);
  return all;
}

}  // namespace gumdrop::SceneCatalog
