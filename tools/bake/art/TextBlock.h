// Words fitted into a box of a picture: on one line at the size asked for, or smaller; or, when
// that would make them much smaller, broken at a space into two lines that can stay large. Long
// translations keep the look of the English word instead of shrinking to a thin strip.
#pragma once

#include <string>
#include <vector>

#include "art/Canvas.h"

namespace bake {

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
};

struct TextBlock {
  std::vector<std::string> lines;  // one or two
  double size = 0;                 // the font size every line is drawn at
};

// The largest block of `text` that fits `box`, no larger than `size`.
TextBlock fitTextBlock(Canvas& c, const std::string& text, const Box& box, double size);

// Draws the block centred in `box`, the lines sharing one line pitch so that their baselines
// line up whatever letters they hold.
void drawTextBlock(Canvas& c, const TextBlock& block, const Box& box, Color fillColor, double outlineWidth);

}  // namespace bake
