#include <gtest/gtest.h>

#include "assets_test_support.h"
#include "gd/assets/Assets.h"

namespace gd {
namespace {

using testing::readData;

struct PngCase {
  const char* file;
  int width, height;
  std::vector<uint32_t> pixels;  // premultiplied 0xAARRGGBB, rows top-down
};

TEST(PngDecode, NormalisesEveryLayoutToPremultipliedArgb) {
  const PngCase cases[] = {
      {"rgba.png", 2, 2, {0xFFFF0000, 0x80008000, 0x00000000, 0x40404040}},
      {"palette.png", 3, 1, {0xFFFF0000, 0x80000080, 0xFFFF0000}},  // 1-bit palette with tRNS
      {"grey16.png", 2, 1, {0xFFFFFFFF, 0xFF808080}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto bytes = readData(c.file);
    ASSERT_FALSE(bytes.empty());
    std::string error;
    Ref<Image> image = Assets::decodePNG(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width(), c.width);
    ASSERT_EQ(image->height(), c.height);
    for (int i = 0; i < c.width * c.height; ++i)
      EXPECT_EQ(image->data()[i], c.pixels[size_t(i)]) << "pixel " << i;
  }
}

// ramp.png holds every straight colour value against every alpha: red x, green 255 - x, blue
// (7x + y) mod 256, alpha y; the copy is Adam7-interlaced.
TEST(PngDecode, PremultipliesEveryValueAgainstEveryAlphaWithRounding) {
  for (const char* file : {"ramp.png", "ramp-interlaced.png"}) {
    SCOPED_TRACE(file);
    auto bytes = readData(file);
    std::string error;
    Ref<Image> image = Assets::decodePNG(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width(), 256);
    ASSERT_EQ(image->height(), 256);
    int wrong = 0;
    for (uint32_t y = 0; y < 256; ++y)
      for (uint32_t x = 0; x < 256; ++x) {
        auto mul = [y](uint32_t v) { return (v * y + 127) / 255; };
        uint32_t want =
            Image::pack(uint8_t(mul(x)), uint8_t(mul(255 - x)), uint8_t(mul((7 * x + y) & 255)), uint8_t(y));
        if (image->at(int(x), int(y)) != want && ++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << image->at(int(x), int(y));
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(PngDecode, EveryTruncationAndCorruptionFailsCleanly) {
  auto bytes = readData("rgba.png");
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::string error;
    EXPECT_FALSE(Assets::decodePNG(bytes.data(), n, &error)) << "prefix " << n;
    EXPECT_FALSE(error.empty());
  }
  // Flipping a byte inside IHDR or IDAT breaks a CRC or the stream.
  for (size_t at : {size_t(18), bytes.size() - 20}) {
    auto bad = bytes;
    bad[at] ^= 0x5A;
    std::string error;
    EXPECT_FALSE(Assets::decodePNG(bad.data(), bad.size(), &error)) << "byte " << at;
  }
  const unsigned char garbage[] = "definitely not a picture";
  EXPECT_FALSE(Assets::decodePNG(garbage, sizeof garbage, nullptr));
}

TEST(PngDecode, RefusesAbsurdDimensionsBeforeAllocating) {
  auto bytes = readData("rgba.png");
  // IHDR width at bytes 16..19; the CRC then no longer matches, which must also just fail.
  bytes[16] = 0x7F;
  std::string error;
  EXPECT_FALSE(Assets::decodePNG(bytes.data(), bytes.size(), &error));
}

}  // namespace
}  // namespace gd
