// The candy as the stick scene copies it from the filled mold and the later screens carry it
// on, made from the recipe in the settings store (`shape`, `flavor`), for starting the game at
// the timer, the unmolding or decorating without playing up to them: a 1024 x 1024 point
// render texture at (512, 512) whose point (x, y) is the design point (x, y).
#pragma once

#include <gd/scene/RenderTexture.h>

namespace gumdrop::CandyPicture {

gd::Ref<gd::RenderTexture> candy();

}  // namespace gumdrop::CandyPicture
