// The filled mold as the fill scenes hand it on, made from the recipe in the settings store
// (`shape`, `flavor`), for starting a later screen without playing up to it: a 1024 x 1024 point
// render texture at (512, 512), scale 1, holding the mold tinted with the flavor's colour,
// centred at (320, 320) on a transparent background.
#pragma once

#include <gd/scene/RenderTexture.h>

namespace gumdrop {

gd::Ref<gd::RenderTexture> filledMoldPicture();

}  // namespace gumdrop
