// A picture: a whole image file, an atlas frame (trimmed and rotated frames included) or a
// region of a texture, drawn with its tint, opacity, flips and blend function. Its content size
// is the frame's untrimmed size. A sprite made from a missing file or frame has zero size and
// draws nothing (the asset cache logs the name once).
#pragma once

#include <string>

#include "gd/assets/SpriteFrame.h"
#include "gd/assets/Texture.h"
#include "gd/render/BlendFunc.h"
#include "gd/scene/Node.h"

namespace gd {

class Sprite : public Node {
 public:
  static Ref<Sprite> create();
  static Ref<Sprite> createWithFile(const std::string& file);
  static Ref<Sprite> createWithSpriteFrameName(const std::string& frameName);
  static Ref<Sprite> createWithSpriteFrame(Ref<SpriteFrame> frame);
  static Ref<Sprite> createWithTexture(Ref<Texture> texture);
  // rect in points, origin at the texture's top-left corner.
  static Ref<Sprite> createWithTexture(Ref<Texture> texture, Rect rect);

  Sprite();
  ~Sprite() override;
  const char* typeName() const override { return "Sprite"; }

  // For game classes deriving from Sprite; false when the picture is missing.
  bool initWithFile(const std::string& file);
  bool initWithSpriteFrameName(const std::string& frameName);
  bool initWithSpriteFrame(Ref<SpriteFrame> frame);
  bool initWithTexture(Ref<Texture> texture);
  bool initWithTexture(Ref<Texture> texture, Rect rect);

  // Replaces the picture; the content size follows the new frame.
  void setSpriteFrame(Ref<SpriteFrame> frame);
  void setDisplayFrame(Ref<SpriteFrame> frame) { setSpriteFrame(std::move(frame)); }
  // A frame of the sprite-frame cache by name; a missing name leaves the sprite as it is.
  void setSpriteFrameName(const std::string& frameName);
  SpriteFrame* spriteFrame() const { return frame_.get(); }
  bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }
  Texture* texture() const { return frame_ ? frame_->texture.get() : nullptr; }
  void setTexture(Ref<Texture> texture);
  // rect in points, origin at the texture's top-left corner; the content size becomes its size.
  void setTextureRect(Rect rect);
  Rect textureRect() const;

  // What the sprite shows, for introspection: the atlas frame name, or the image file name.
  const std::string& frameName() const { return frameName_; }
  const std::string& fileName() const { return fileName_; }

  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }
  void setFlipX(bool f) { flipX_ = f; }
  void setFlipY(bool f) { flipY_ = f; }
  BlendFunc blendFunc() const { return blend_; }
  void setBlendFunc(BlendFunc b) { blend_ = b; }

  void draw(Renderer& renderer, const Affine& nodeToTarget) override;

 protected:
  // Texel storage coordinates of the frame to the node's points, flips included.
  Affine texelToNode() const;

 private:
  Ref<SpriteFrame> frame_;
  std::string frameName_;
  std::string fileName_;
  bool flipX_ = false, flipY_ = false;
  BlendFunc blend_;
};

}  // namespace gd
