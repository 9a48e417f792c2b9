// A sprite drawn only inside a rectangle of the screen, given directly in pixels (origin at the
// bottom left), wherever the sprite itself moves. The machine draws its mold picture with one
// that lets the whole screen through. Masks do not nest (see Scissor.h).
#pragma once

#include <gd/scene/Sprite.h>

#include <string>

namespace gumdrop {

class MaskSprite : public gd::Sprite {
 public:
  GD_CLASS_NAME(MaskSprite)
  // The picture of an image file of the package (not an atlas frame), with an all-zero
  // rectangle. A missing file gives a mask that draws nothing, as a sprite does.
  static gd::Ref<MaskSprite> createMask(const std::string& file);

  void setRect(gd::Rect rect) { clipRect_ = rect; }
  gd::Rect rect() const { return clipRect_; }

  using Node::visit;
  void visit(gd::Renderer& renderer, const gd::Affine& parentToTarget) override;
  bool clipRect(gd::Rect* out) const override;

 private:
  gd::Rect clipRect_;
};

}  // namespace gumdrop
