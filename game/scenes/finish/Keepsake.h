// The finished candy as a picture for the player to keep: the stick, the candy and its
// toppings on a transparent ground, cropped to what is drawn, handed to the shell as a PNG.
#pragma once

#include <gd/scene/Sprite.h>

#include <vector>

namespace gumdrop::Keepsake {

// Nothing is drawn when the shell keeps no pictures.
void keep(gd::Sprite* stick, gd::Sprite* candy, const std::vector<gd::Ref<gd::Sprite>>& toppings);

}  // namespace gumdrop::Keepsake
