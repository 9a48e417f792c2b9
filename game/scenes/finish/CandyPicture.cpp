/*
 * Puts the filled mold's picture through the stick scene's own copying step.
 */
#include "scenes/finish/CandyPicture.h"

#include "scenes/finish/LayerStick.h"
#include "scenes/mold/MoldPicture.h"

namespace gumdrop::CandyPicture {

gd::Ref<gd::RenderTexture> candy() { return LayerStick::copyOfMold(*filledMoldPicture()); }

}  // namespace gumdrop::CandyPicture
