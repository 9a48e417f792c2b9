#include "FrameCopy.h"

#include <bit>
#include <cstring>

namespace gumdrop::jvm {

namespace {

static_assert(std::endian::native == std::endian::little, "the byte order below is little-endian");

// 0xAARRGGBB to the word whose little-endian bytes are R, G, B, A, for one word or, through the
// compiler's vector types, four at once (SSE2 on x86-64, NEON on ARM64).
template <class Word>
inline Word toRGBA(Word p) {
  return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}
using Words = uint32_t __attribute__((vector_size(16)));

}  // namespace

bool copyFrameRGBA(const gd::Image& frame, uint8_t* dst, size_t capacity, size_t rowBytes) {
  if (frame.empty() || !dst) return false;
  const size_t row = frameRowBytes(frame);
  if (rowBytes == 0) rowBytes = row;
  if (rowBytes < row || rowBytes % 4 != 0) return false;
  const size_t h = static_cast<size_t>(frame.height());
  if (capacity < rowBytes * (h - 1) + row) return false;
  const int w = frame.width();
  for (size_t y = 0; y < h; ++y) {
    const uint32_t* src = frame.row(static_cast<int>(y));
    uint8_t* out = dst + y * rowBytes;
    // The host's memory need not be aligned: memcpy is the unaligned load and store.
    int x = 0;
    for (; x + 4 <= w; x += 4) {
      Words p;
      std::memcpy(&p, src + x, sizeof p);
      p = toRGBA(p);
      std::memcpy(out + static_cast<size_t>(x) * 4, &p, sizeof p);
    }
    for (; x < w; ++x) {
      uint32_t p = toRGBA(src[x]);
      std::memcpy(out + static_cast<size_t>(x) * 4, &p, 4);
    }
  }
  return true;
}

}  // namespace gumdrop::jvm
