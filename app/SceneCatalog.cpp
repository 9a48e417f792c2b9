#include "app/SceneCatalog.h"

#include <gd/runtime/Context.h>
#include <gd/scene/RenderTexture.h>
#include <gd/scene/Sprite.h>

#include "common/FlavorColors.h"
#include "common/SettingsKeys.h"
#include "common/Utilities.h"
#include "scenes/finish/LayerEat.h"
#include "scenes/finish/LayerLollipop.h"
#include "scenes/front/Intro.h"
#include "scenes/front/LayerType.h"
#include "scenes/front/PreIntro.h"
#include "scenes/front/PreMenu.h"
#include "scenes/finish/LayerStick.h"
#include "scenes/mold/LayerFill.h"
#include "scenes/mold/LayerMachine.h"
#include "scenes/mold/MoldPicture.h"
#include "scenes/prepare/LayerShape.h"

namespace gumdrop::SceneCatalog {

namespace {

// The set candy as the unmolding hands it on: the mold's picture of `shape` in the colour of
// `flavor`, in a 1024 x 1024 render texture whose point (x, y) is the design point (x, y).
gd::Ref<gd::RenderTexture> candyPicture() {
  int shape = gd::settings().getInt(keys::shape);
  gd::Ref<gd::RenderTexture> picture = gd::RenderTexture::create(1024, 1024);
  picture->setPosition(512, 512);
  gd::Ref<gd::Sprite> candy = gd::Sprite::createWithFile(Utilities::append("g", shape, ".png"));
  candy->setColor(flavorColor(gd::settings().getInt(keys::flavor)));
  candy->setPosition(320, 320);
  picture->begin();
  candy->visit();
  picture->end();
  return picture;
}

// The candy without toppings, as Done on the decorating screen draws it.
gd::Ref<gd::Sprite> finishedPicture() {
  gd::Ref<gd::RenderTexture> candy = candyPicture();
  gd::Ref<gd::Sprite> atRest = LayerLollipop::candyOf(candy->texture());
  return gd::Ref<gd::Sprite>(LayerLollipop::drawPicture(atRest, {})->sprite());
}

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
    {"LayerMachine", [] { return LayerMachine::scene(); }},
    {"LayerFill", [] { return LayerFill::scene(); }},
    {"LayerStick", [] { return LayerStick::sceneWithTexture(filledMoldPicture()); }},
    {"LayerLollipop", [] { return LayerLollipop::scene(candyPicture()); }},
    {"LayerEat", [] { return LayerEat::sceneWithTextureSprite(finishedPicture()); }},
};

}  // namespace

gd::Ref<gd::Scene> make(std::string_view name) {
  for (const Entry& e : kScreens)
    if (name == e.name) return e.factory();
  return nullptr;
}

std::vector<std::string> names() {
  std::vector<std::string> all;
  for (const Entry& e : kScreens) all.emplace_back(e.name);
  return all;
}

}  // namespace gumdrop::SceneCatalog
