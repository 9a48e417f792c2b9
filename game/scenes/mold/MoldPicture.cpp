/*
 * Draws the stored mold in the stored flavor's colour straight into a texture, with no scene
 * involved.
 */
#include "scenes/mold/MoldPicture.h"

#include <gd/runtime/Context.h>
#include <gd/scene/Sprite.h>

#include "common/FlavorColors.h"
#include "common/SettingsKeys.h"
#include "scenes/mold/CoverFill.h"

namespace gumdrop {

gd::Ref<gd::RenderTexture> filledMoldPicture() {
  int shape = gd::settings().getInt(keys::shape);
  int flavor = gd::settings().getInt(keys::flavor);
  gd::Ref<gd::RenderTexture> picture =
      gd::RenderTexture::create(CoverFill::kTextureSize, CoverFill::kTextureSize);
  picture->setName("fillTexture");
  picture->setPosition(CoverFill::kTextureSize / 2.0f, CoverFill::kTextureSize / 2.0f);
  gd::Ref<gd::Sprite> mold = gd::Sprite::createWithFile(CoverFill::moldFile(shape));
  mold->setPosition(CoverFill::kMoldCentre);
  mold->setColor(flavorColor(flavor));
  // The sprite has no parent, so it is drawn only by this visit, and it must fall between begin
  // and end to land in the texture.
  picture->begin();
  mold->visit();
  picture->end();
  return picture;
}

}  // namespace gumdrop
