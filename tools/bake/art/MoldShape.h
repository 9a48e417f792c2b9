// The six candy shapes (1 round, 2 heart, 3 star, 4 bear, 5 flower, 6 fish) as paths, and the
// mold tray around them. The candy picture is light grey so that tinting it gives the flavor
// colour; untinted it reads as the empty, shaded hollow of the mold.
#pragma once

#include "art/Canvas.h"

namespace bake {

// The candy outline of mold n, about s wide, centred on (cx, cy), as a path of possibly
// overlapping parts that must be filled with the non-zero rule.
void moldShapePath(Canvas& c, int n, double cx, double cy, double s);
// The tray colour of mold n.
Color moldTrayColor(int n);
// The candy body: light shading, darker rim, moulded details.
void paintCandy(Canvas& c, int n, double cx, double cy, double s);
// The tray with its hollow: opaque plastic around, a faint glossy film over the hollow.
void paintTray(Canvas& c, int n, double cx, double cy, double w, double h, double shapeSize);

}  // namespace bake
