/*
 * Draws a sprite through a scissor box, skipping the work when it is hidden.
 */
#include "common/MaskSprite.h"

#include "common/Scissor.h"

namespace gumdrop {

gd::Ref<MaskSprite> MaskSprite::createMask(const std::string& file) {
  gd::Ref<MaskSprite> mask(new MaskSprite());
  mask->initWithFile(file);
  return mask;
}

void MaskSprite::visit(gd::Renderer& renderer, const gd::Affine& parentToTarget) {
  if (!isVisible()) return;
  // The factor is 1 because the rectangle is already in pixels, unlike MaskLayer's points.
  drawScissored(renderer, scissorBox(clipRect_, 1), [&] { gd::Sprite::visit(renderer, parentToTarget); });
}

bool MaskSprite::clipRect(gd::Rect* out) const {
  *out = clipRect_;
  return true;
}

}  // namespace gumdrop
