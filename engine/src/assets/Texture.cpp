#include "gd/assets/Texture.h"

#include "assets/PendingImage.h"
#include "gd/base/Log.h"

namespace gd {

Texture::Texture(Ref<Image> image, std::string name, bool rowsBottomUp, float pixelsPerPoint)
    : image_(image ? std::move(image) : makeRef<Image>()),
      name_(std::move(name)),
      bottomUp_(rowsBottomUp),
      scale_(pixelsPerPoint) {}

Texture::Texture(int pixelsWide, int pixelsHigh, std::unique_ptr<PendingImage> pending, std::string name)
    : pending_(std::move(pending)),
      pendingWidth_(pixelsWide),
      pendingHeight_(pixelsHigh),
      name_(std::move(name)),
      bottomUp_(false),
      scale_(1) {
  if (!pending_) image_ = makeRef<Image>();
}

Texture::~Texture() = default;

void Texture::setImage(Ref<Image> image) {
  pending_.reset();
  image_ = image ? std::move(image) : makeRef<Image>();
}

void Texture::finishDecoding() const {
  std::string error;
  Ref<Image> image = pending_->take(&error);
  pending_.reset();
  if (image && (image->width() != pendingWidth_ || image->height() != pendingHeight_)) {
    error = "size differs from the header's";
    image = nullptr;
  }
  if (!image) {
    log("assets: cannot decode image %s: %s", name_.c_str(), error.c_str());
    image = makeRef<Image>();
  }
  image_ = std::move(image);
}

}  // namespace gd
