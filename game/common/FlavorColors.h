// The tint of each flavor (1 to 19): liquids, splashes, the mold and the machine take it, and
// particle effects take the same colour as floats with alpha 1. A number outside the table (a
// damaged or older settings file) gets flavor 1's colour and one log line naming the number.
#pragma once

#include <gd/base/Color.h>

namespace gumdrop {

inline constexpr int kFlavorCount = 19;

gd::Color3B flavorColor(int flavor);
gd::Color4F flavorParticleColor(int flavor);

}  // namespace gumdrop
