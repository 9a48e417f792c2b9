// Pictures made from the recipe in the settings store, for starting the game at a finishing
// screen without playing up to it: the filled mold as the fill scenes hand it over, and the
// candy as the stick scene copies it and the later screens carry it on. Both are 1024 x 1024
// point render textures at (512, 512), the design point (x, y) at texture point (x, y).
#pragma once

#include <gd/scene/RenderTexture.h>

namespace gumdrop::CandyPicture {

// The mold `shape` filled with the colour of `flavor`, centred at (320, 320).
gd::Ref<gd::RenderTexture> filledMold();
// The candy handed from the stick scene to the timer, the unmolding and decorating.
gd::Ref<gd::RenderTexture> candy();

}  // namespace gumdrop::CandyPicture
