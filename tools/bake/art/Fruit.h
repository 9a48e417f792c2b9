// Fruit and flavor pictures: every flavor has an icon (fruit, or a cola, chocolate or honey
// for the non-fruit flavors), and the flavors of the from-scratch path have a cut half too.
#pragma once

#include "art/Canvas.h"

namespace bake {

// The flavor's icon, about s wide, centred on (cx, cy).
void drawFlavorIcon(Canvas& c, int flavor, double cx, double cy, double s);
// The cut face of a half fruit (flat edge up), about s wide, centred on (cx, cy).
void drawFruitHalf(Canvas& c, int flavor, double cx, double cy, double s);

}  // namespace bake
