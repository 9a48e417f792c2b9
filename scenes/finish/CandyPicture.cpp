#include "scenes/finish/CandyPicture.h"

#include <gd/runtime/Context.h>
#include <gd/scene/Sprite.h>

#include "common/FlavorColors.h"
#include "common/SettingsKeys.h"
#include "common/Utilities.h"
#include "scenes/finish/LayerStick.h"

namespace gumdrop::CandyPicture {

gd::Ref<gd::RenderTexture> filledMold() {
  gd::Ref<gd::RenderTexture> mold = gd::RenderTexture::create(1024, 1024);
  mold->setPosition(512, 512);
  gd::Ref<gd::Sprite> picture =
      gd::Sprite::createWithFile(Utilities::append("g", gd::settings().getInt(keys::shape), ".png"));
  picture->setPosition(320, 320);
  picture->setColor(flavorColor(gd::settings().getInt(keys::flavor)));
  mold->begin();
  picture->visit();
  mold->end();
  return mold;
}

gd::Ref<gd::RenderTexture> candy() { return LayerStick::copyOfMold(*filledMold()); }

}  // namespace gumdrop::CandyPicture
