// A layer whose whole subtree is drawn only inside a rectangle of the screen. The rectangle is in
// screen points, origin at the bottom left, and stays where it is when the layer or its parents
// move or scale. The fill scenes cut the pot's liquid and the juice stream with it.
//
// Points become pixels by the frame's pixels per point, read each time the layer enters the
// stage (so a layer never on stage draws nothing). Masks do not nest (see Scissor.h).
#pragma once

#include <gd/scene/Layer.h>

namespace gumdrop {

class MaskLayer : public gd::Layer {
 public:
  GD_CLASS_NAME(MaskLayer)
  // A mask whose rectangle is all zero: it shows nothing until setRect.
  static gd::Ref<MaskLayer> createMask();

  // Takes effect from the next frame drawn.
  void setRect(gd::Rect rect) { clipRect_ = rect; }
  gd::Rect rect() const { return clipRect_; }
  float pixelFactor() const { return pixelFactor_; }

  void onEnter() override;
  using Node::visit;
  void visit(gd::Renderer& renderer, const gd::Affine& parentToTarget) override;
  bool clipRect(gd::Rect* out) const override;

 private:
  gd::Rect clipRect_;
  float pixelFactor_ = 0;
};

}  // namespace gumdrop
