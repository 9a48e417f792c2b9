/*
 * Scales a clip rectangle to whole scissor units and wraps a drawing call in the scissor test.
 */
#include "common/Scissor.h"

#include <climits>
#include <cmath>

namespace gumdrop {
namespace {

int cut(float value, float factor) {
  double v = std::trunc(double(value) * double(factor));
  // NaN would pass both range tests below, and converting it or an out-of-range value to int is
  // undefined.
  if (std::isnan(v)) return 0;
  if (v <= double(INT_MIN)) return INT_MIN;
  if (v >= double(INT_MAX)) return INT_MAX;
  return int(v);
}

}  // namespace

ScissorBox scissorBox(gd::Rect rect, float factor) {
  return {cut(rect.origin.x, factor), cut(rect.origin.y, factor), cut(rect.size.width, factor),
          cut(rect.size.height, factor)};
}

void drawScissored(gd::Renderer& renderer, ScissorBox box, const std::function<void()>& draw) {
  renderer.enableScissor();
  renderer.setScissorBox(box.x, box.y, box.width, box.height);
  draw();
  renderer.disableScissor();
}

}  // namespace gumdrop
