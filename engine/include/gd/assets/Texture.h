// A texture: an image shared by name. Textures loaded from the package store their rows
// top-down; render textures store theirs bottom-up, so a sprite made directly on a render
// texture's texture shows it upside down unless flipped.
//
// Atlas pages are decoded lazily: their size is known from the file's header at once, and the
// texels arrive on the first call of image() (a page that then turns out broken logs one line
// naming its file and has no texels, so it draws nothing).
#pragma once

#include <memory>
#include <string>

#include "gd/base/Geometry.h"
#include "gd/base/RefCounted.h"
#include "gd/render/Image.h"

namespace gd {

class PendingImage;

class Texture : public RefCounted {
 public:
  Texture(Ref<Image> image, std::string name, bool rowsBottomUp = false, float pixelsPerPoint = 1);
  // Texels still being decoded; `pixelsWide` x `pixelsHigh` is the size the header gives.
  Texture(int pixelsWide, int pixelsHigh, std::unique_ptr<PendingImage> pending, std::string name);
  ~Texture() override;

  Image& image() {
    if (pending_) finishDecoding();
    return *image_;
  }
  const Image& image() const {
    if (pending_) finishDecoding();
    return *image_;
  }
  const std::string& name() const { return name_; }
  bool rowsBottomUp() const { return bottomUp_; }
  // Texels per point.
  float pixelsPerPoint() const { return scale_; }
  int pixelsWide() const { return pending_ ? pendingWidth_ : image_->width(); }
  int pixelsHigh() const { return pending_ ? pendingHeight_ : image_->height(); }
  // Size in points.
  Size contentSize() const { return {pixelsWide() / scale_, pixelsHigh() / scale_}; }
  // False until the texels of a lazily decoded texture have been asked for.
  bool decoded() const { return !pending_; }

  // Replaces the texels (a graphics reload or a re-bake); the name stays.
  void setImage(Ref<Image> image);

 private:
  void finishDecoding() const;

  mutable Ref<Image> image_;
  mutable std::unique_ptr<PendingImage> pending_;
  int pendingWidth_ = 0, pendingHeight_ = 0;
  std::string name_;
  bool bottomUp_;
  float scale_;
};

}  // namespace gd
