// One overview picture of every frame and image file of the package, each on a checkerboard
// with its name under it, for reviewing the art at a glance.
#pragma once

#include <string>
#include <vector>

#include "art/Canvas.h"

namespace bake {

struct SheetItem {
  std::string label;
  const Picture* picture;
};

Picture contactSheet(const std::vector<SheetItem>& items, const FontFace& font);

}  // namespace bake
