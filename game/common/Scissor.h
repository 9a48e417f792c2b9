// The one rule by which the masks turn a clip rectangle into the renderer's scissor box, and the
// way they draw under it. Masks do not nest: whichever finishes drawing switches the test off,
// also for the rest of an enclosing mask's children.
#pragma once

#include <gd/base/Geometry.h>
#include <gd/render/Renderer.h>

#include <functional>

namespace gumdrop {

struct ScissorBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScissorBox&) const = default;
};

// Each component times `factor`, cut toward zero (99.9 gives 99); values beyond the range of an
// int are held at its ends.
ScissorBox scissorBox(gd::Rect rect, float factor);

// Switches the scissor test on with `box`, runs `draw`, switches the test off.
void drawScissored(gd::Renderer& renderer, ScissorBox box, const std::function<void()>& draw);

}  // namespace gumdrop
