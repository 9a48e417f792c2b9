#include "art/TextBlock.h"

#include <algorithm>

namespace bake {

namespace {

// Two lines sit a cap height and this much again apart, baseline to baseline.
constexpr double kPitchOverCap = 1.45;
// Two lines are chosen only when they are this much larger than one.
constexpr double kTwoLinesGain = 1.15;

double capHeight(Canvas& c, double size) {
  cairo_set_font_size(c.cr(), size);
  cairo_text_extents_t e;
  cairo_text_extents(c.cr(), "H", &e);
  return e.height;
}

// The size at which `lines` fit `box`, no larger than `size`.
double fittingSize(Canvas& c, const std::vector<std::string>& lines, const Box& box, double size) {
  double widest = 0;
  for (const auto& line : lines) widest = std::max(widest, c.textWidth(line, size));
  double fit = widest > box.width() ? size * box.width() / widest : size;
  // The block's height: the cap height of the first line to the baseline of the last, with
  // room for the outline and the descenders below.
  double cap = capHeight(c, size);
  double tall = cap * (1 + kPitchOverCap * double(lines.size() - 1)) + 0.35 * cap;
  if (tall > box.height()) fit = std::min(fit, size * box.height() / tall);
  return fit;
}

}  // namespace

TextBlock fitTextBlock(Canvas& c, const std::string& text, const Box& box, double size) {
  TextBlock best{{text}, fittingSize(c, {text}, box, size)};
  double twoLines = best.size * kTwoLinesGain;
  for (size_t space = text.find(' '); space != std::string::npos; space = text.find(' ', space + 1)) {
    std::vector<std::string> lines{text.substr(0, space), text.substr(space + 1)};
    if (lines[0].empty() || lines[1].empty()) continue;
    double fit = fittingSize(c, lines, box, size);
    if (fit > twoLines) {
      twoLines = fit;
      best = {lines, fit};
    }
  }
  return best;
}

void drawTextBlock(Canvas& c, const TextBlock& block, const Box& box, Color fillColor, double outlineWidth) {
  double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  if (block.lines.size() == 1) {
    c.text(block.lines[0], cx, cy, block.size, fillColor, outlineWidth);
    return;
  }
  double cap = capHeight(c, block.size), pitch = cap * kPitchOverCap;
  // The caps of the first line to the baseline of the last are centred on the box.
  double baseline = cy - pitch * double(block.lines.size() - 1) / 2 + cap / 2;
  for (const auto& line : block.lines) {
    c.textOnBaseline(line, cx, baseline, block.size, fillColor, outlineWidth);
    baseline += pitch;
  }
}

}  // namespace bake
