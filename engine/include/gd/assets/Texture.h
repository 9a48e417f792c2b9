// A texture: an image shared by name. Textures loaded from the package store their rows
// top-down; render textures store theirs bottom-up, so a sprite made directly on a render
// texture's texture shows it upside down unless flipped.
#pragma once

#include <string>

#include "gd/base/Geometry.h"
#include "gd/base/RefCounted.h"
#include "gd/render/Image.h"

namespace gd {

class Texture : public RefCounted {
 public:
  Texture(Ref<Image> image, std::string name, bool rowsBottomUp = false, float pixelsPerPoint = 1)
      : image_(std::move(image)), name_(std::move(name)), bottomUp_(rowsBottomUp), scale_(pixelsPerPoint) {}

  Image& image() { return *image_; }
  const Image& image() const { return *image_; }
  const std::string& name() const { return name_; }
  bool rowsBottomUp() const { return bottomUp_; }
  // Texels per point.
  float pixelsPerPoint() const { return scale_; }
  int pixelsWide() const { return image_->width(); }
  int pixelsHigh() const { return image_->height(); }
  // Size in points.
  Size contentSize() const { return {image_->width() / scale_, image_->height() / scale_}; }

  // Replaces the texels (a graphics reload or a re-bake); the name stays.
  void setImage(Ref<Image> image) { image_ = std::move(image); }

 private:
  Ref<Image> image_;
  std::string name_;
  bool bottomUp_;
  float scale_;
};

}  // namespace gd
