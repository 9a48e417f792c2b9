#include "assets/PendingImage.h"

#include <system_error>

#include "assets/PngDecoder.h"

namespace gd {

PendingImage::PendingImage(std::vector<unsigned char> bytes, LoadPriority priority) : bytes_(std::move(bytes)) {
  try {
    worker_ = startLoadingThread([this] { decode(); }, priority);
  } catch (const std::system_error&) {
    // No thread to be had: take() decodes on the caller's thread instead.
  }
}

PendingImage::~PendingImage() {
  cancel_.store(true, std::memory_order_relaxed);
  if (worker_.joinable()) worker_.join();
}

void PendingImage::decode() {
  decoded_ = decodePngInto(bytes_.data(), bytes_.size(), &image_, &error_, &cancel_);
  done_ = true;
}

Ref<Image> PendingImage::take(std::string* error) {
  if (worker_.joinable()) worker_.join();
  if (!done_) decode();
  bytes_ = {};
  if (!decoded_) {
    if (error) *error = error_;
    return nullptr;
  }
  auto image = makeRef<Image>();
  image->swap(image_);
  return image;
}

}  // namespace gd
