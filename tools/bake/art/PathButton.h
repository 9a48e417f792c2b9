// The path choice's two buttons: an icon at the left and the words in the free area right of it,
// so that no language's words run into the picture.
#pragma once

#include <string>

#include "art/Canvas.h"
#include "art/TextBlock.h"

namespace bake {

enum PathPart : int { kPathPill = 1, kPathIcon = 2, kPathLabel = 4, kPathAll = 7 };

// Paints the parts asked for of a button the canvas's size, and says how its words were laid out.
TextBlock pathButton(Canvas& c, Color base, const std::string& label, bool instant, int parts = kPathAll);

}  // namespace bake
