#include "assets/PendingImage.h"

#include <system_error>

#include "assets/PngDecoder.h"

namespace gd {

PendingImage::PendingImage(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {
  try {
    worker_ = std::thread([this] { decode(); });
  } catch (const std::system_error&) {
    // No thread to be had: take() decodes on the caller's thread instead.
  }
}

PendingImage::~PendingImage() {
  cancel_.store(true, std::memory_order_relaxed);
  if (worker_.joinable()) worker_.join();
}

void PendingImage::decode() {
  image_ = decodePng(bytes_.data(), bytes_.size(), &error_, &cancel_);
  done_ = true;
}

Ref<Image> PendingImage::take(std::string* error) {
  if (worker_.joinable()) worker_.join();
  if (!done_) decode();
  bytes_ = {};
  if (!image_ && error) *error = error_;
  return std::move(image_);
}

}  // namespace gd
