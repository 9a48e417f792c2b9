// A block of premultiplied 8-bit pixels: the texels of a texture, a render target's storage
// or the frame buffer. Each pixel is one uint32_t 0xAARRGGBB (bytes B, G, R, A in memory on
// little-endian machines), the layout SDL's ARGB8888 and pixman's a8r8g8b8 use.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gd/base/Color.h"
#include "gd/base/RefCounted.h"

namespace gd {

namespace render {
struct PictureFacts;
}

class Image : public RefCounted {
 public:
  Image() = default;
  Image(int width, int height) { resize(width, height); }
  ~Image() override { held() -= bytes(); }

  void resize(int width, int height) {
    touched_ = true;
    facts_.reset();
    held() -= bytes();
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pixels_.assign(static_cast<size_t>(width_) * height_, 0u);
    // A smaller picture gives the rest of its memory back.
    if (pixels_.capacity() > pixels_.size()) pixels_.shrink_to_fit();
    held() += bytes();
  }

  // Trades pixels, and so sizes, with another image; what is known of them goes with them.
  void swap(Image& other) {
    bool mine = facts() != nullptr, theirs = other.facts() != nullptr;
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    pixels_.swap(other.pixels_);
    facts_.swap(other.facts_);
    touched_ = other.touched_ = true;
    factsVersion_ = theirs ? version() : 0;
    other.factsVersion_ = mine ? other.version() : 0;
  }

  // Pixel memory of every live image (textures, render targets, the frame buffer), so that
  // tests can prove that pictures are given up.
  static long long liveBytes() { return held().load(); }

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  uint32_t* data() {
    touched_ = true;
    return pixels_.data();
  }
  const uint32_t* data() const { return pixels_.data(); }
  uint32_t* row(int y) {
    touched_ = true;
    return pixels_.data() + static_cast<size_t>(y) * width_;
  }
  const uint32_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

  // Storage coordinates: column x, stored row y.
  uint32_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void set(int x, int y, uint32_t p) {
    touched_ = true;
    pixels_[static_cast<size_t>(y) * width_ + x] = p;
  }

  // Changes whenever the pixels may have changed (any access that can write them comes between)
  // and never repeats, not even for another image at the same address: a renderer compares it
  // to tell that a picture it drew before is still the same. Read it on one thread at a time.
  uint64_t version() const {
    if (touched_) {
      version_ = nextVersion().fetch_add(1, std::memory_order_relaxed) + 1;
      touched_ = false;
    }
    return version_;
  }

  long long bytes() const { return static_cast<long long>(pixels_.size()) * sizeof(uint32_t); }

  // What the renderer works out from a picture's pixels (which parts are empty or opaque), kept
  // by the picture when it loads so that its first frames need not look through it. It holds
  // for the pixels as they are now; any access that can write them lets it go.
  void setFacts(std::shared_ptr<const render::PictureFacts> facts) {
    facts_ = std::move(facts);
    factsVersion_ = facts_ ? version() : 0;
  }
  std::shared_ptr<const render::PictureFacts> facts() const {
    return facts_ && factsVersion_ == version() ? facts_ : nullptr;
  }

  static constexpr uint32_t pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
  }
  static constexpr Color4B unpack(uint32_t p) {
    return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
  }

 private:
  static std::atomic<long long>& held() {
    static std::atomic<long long> total{0};
    return total;
  }
  static std::atomic<uint64_t>& nextVersion() {
    static std::atomic<uint64_t> last{0};
    return last;
  }

  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
  mutable uint64_t version_ = 0;
  mutable bool touched_ = true;
  std::shared_ptr<const render::PictureFacts> facts_;
  uint64_t factsVersion_ = 0;
};

}  // namespace gd
