// The phone library's frame copy on this machine's vector unit (SSE2 here, NEON in the ARM64
// build under qemu): every width's tail, unaligned host memory, padded rows left alone, and the
// buffers it must refuse.
#include <gtest/gtest.h>

#include <vector>

#include "shells/jvm/FrameCopy.h"

namespace {

// Each channel mixes x and y in its own way and wraps at 256, so swapped channels, rows or columns
// show up. Pixel (2, 1), for example, is 15, 5, 3, 253.
void paint(gd::Image& image, int w, int h) {
  image.resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.set(x, y,
                gd::Image::pack(uint8_t(x * 7 + y), uint8_t(x + y * 3), uint8_t(x ^ y), uint8_t(255 - x)));
}

TEST(FrameCopy, BytesAreRGBARowsTopDownAtAnyWidthOffsetAndStride) {
  constexpr uint8_t kUntouched = 0xA5;
  // A 16 byte vector holds four pixels, so these widths fall below, on and just past a full group;
  // 67 is sixteen groups and a tail of three.
  for (int w : {1, 3, 4, 5, 8, 67}) {
    for (size_t offset : {0u, 1u, 3u}) {
      for (size_t pad : {0u, 4u, 36u}) {
        SCOPED_TRACE(::testing::Message() << "width " << w << " offset " << offset << " padding " << pad);
        const int h = 3;
        gd::Image frame;
        paint(frame, w, h);
        const size_t rowBytes = size_t(w) * 4 + pad;
        // The last row needs no padding after it: width 5 with 4 bytes of padding gives 24 * 2 +
        // 20 = 68 bytes.
        const size_t size = rowBytes * (h - 1) + size_t(w) * 4;
        // Eight spare bytes behind the stated size catch a copy that writes too far.
        std::vector<uint8_t> memory(offset + size + 8, kUntouched);
        // A row length of 0 stands for rows without gaps.
        ASSERT_TRUE(gumdrop::jvm::copyFrameRGBA(frame, memory.data() + offset, size, pad ? rowBytes : 0));
        for (size_t i = 0; i < offset; ++i) EXPECT_EQ(memory[i], kUntouched);
        for (int y = 0; y < h; ++y) {
          const uint8_t* row = memory.data() + offset + size_t(y) * rowBytes;
          for (int x = 0; x < w; ++x) {
            gd::Color4B c = gd::Image::unpack(frame.at(x, y));
            ASSERT_EQ(row[x * 4 + 0], c.r) << x << "," << y;
            ASSERT_EQ(row[x * 4 + 1], c.g) << x << "," << y;
            ASSERT_EQ(row[x * 4 + 2], c.b) << x << "," << y;
            ASSERT_EQ(row[x * 4 + 3], c.a) << x << "," << y;
          }
          // Nothing is owed after the last row; with 36 bytes of padding this loop would read
          // beyond the vector.
          if (y < h - 1) {
            for (size_t i = size_t(w) * 4; i < rowBytes; ++i)
              ASSERT_EQ(row[i], kUntouched) << "padding of row " << y;
          }
        }
        for (size_t i = offset + size; i < memory.size(); ++i) EXPECT_EQ(memory[i], kUntouched);
      }
    }
  }
}

TEST(FrameCopy, RefusesWhatCannotHoldTheFrameAndCopiesNothing) {
  gd::Image frame;
  paint(frame, 5, 4);
  const size_t tight = 5 * 4 * 4;
  // A row of the 5x4 frame takes 20 bytes. The stride of 22 is long enough but no multiple of
  // four, and the padded case has 91 bytes where 24 * 3 + 20 = 92 are needed.
  struct Case {
    const char* what;
    size_t capacity, rowBytes;
  } cases[] = {
      {"one byte short", tight - 1, 0},
      {"rows shorter than the frame's", tight, 16},
      {"rows of part of a pixel", 1000, 22},
      {"padded rows, last row short", 24 * 3 + 19, 24},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> memory(1000, 0x5A);
    EXPECT_FALSE(gumdrop::jvm::copyFrameRGBA(frame, memory.data(), c.capacity, c.rowBytes)) << c.what;
    // Comparing the whole buffer shows that a refusal comes before the first byte is written, not
    // halfway through the rows.
    EXPECT_EQ(memory, std::vector<uint8_t>(1000, 0x5A)) << c.what;
  }
  std::vector<uint8_t> memory(tight);
  EXPECT_FALSE(gumdrop::jvm::copyFrameRGBA(gd::Image(), memory.data(), memory.size())) << "no frame";
  EXPECT_FALSE(gumdrop::jvm::copyFrameRGBA(frame, nullptr, tight)) << "no memory";
  EXPECT_TRUE(gumdrop::jvm::copyFrameRGBA(frame, memory.data(), tight)) << "exactly the frame's bytes";
}

}  // namespace
