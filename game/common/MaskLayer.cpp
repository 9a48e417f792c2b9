#include "common/MaskLayer.h"

#include <gd/runtime/Context.h>
#include <gd/runtime/Director.h>

#include "common/Scissor.h"

namespace gumdrop {

gd::Ref<MaskLayer> MaskLayer::createMask() {
  gd::Ref<MaskLayer> mask(new MaskLayer());
  if (!mask->init()) return nullptr;
  return mask;
}

void MaskLayer::onEnter() {
  gd::Layer::onEnter();
  // The frame's own density, not a two-valued "high density" switch: on screens of 1.5 or 3
  // pixels per point a doubled box would land in the wrong place.
  pixelFactor_ = gd::director().contentScaleFactor();
}

void MaskLayer::visit(gd::Renderer& renderer, const gd::Affine& parentToTarget) {
  if (!isVisible()) return;
  drawScissored(renderer, scissorBox(clipRect_, pixelFactor_),
                [&] { gd::Layer::visit(renderer, parentToTarget); });
}

bool MaskLayer::clipRect(gd::Rect* out) const {
  *out = clipRect_;
  return true;
}

}  // namespace gumdrop
