#include <gtest/gtest.h>

#include <cmath>

#include "assets_test_support.h"
#include "gd/assets/Assets.h"

namespace gd {
namespace {

using testing::LogCapture;
using testing::ScratchDir;

// The project's font, installed with the build dependencies.
const char* kFontDir = "/usr/share/fonts/truetype/andika";
const char* kFontFile = "Andika-Regular.ttf";

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::filesystem::path(kFontDir) / kFontFile))
      GTEST_SKIP() << "font not installed";
    assets.setRoot(kFontDir);
    font = assets.font(kFontFile);
    ASSERT_TRUE(font);
  }
  Assets assets;
  Ref<Font> font;
};

TEST_F(Fonts, MeasureFollowsTextAndSize) {
  EXPECT_EQ(font.get(), assets.font(kFontFile).get());
  Size a = font->measure("A", 20), ab = font->measure("AB", 20), abc = font->measure("ABC", 20);
  EXPECT_GT(a.width, 0);
  EXPECT_GT(ab.width, a.width);
  EXPECT_GT(abc.width, ab.width);
  EXPECT_GT(a.height, 15);
  EXPECT_EQ(a.height, abc.height);
  Size big = font->measure("ABC", 40);
  EXPECT_NEAR(big.width, 2 * abc.width, 0.01);
  EXPECT_NEAR(big.height, 2 * abc.height, 0.01);
  EXPECT_EQ(font->measure("", 20).width, 0);

  // Lines stack: the width is the widest line, each extra line adds at least one line's height.
  Size two = font->measure("ABC\nA", 20);
  EXPECT_FLOAT_EQ(two.width, abc.width);
  EXPECT_GE(two.height, 2 * abc.height);
  EXPECT_LT(two.height, 3 * abc.height);

  // A glyph the font lacks, and bytes that are no UTF-8, take no room.
  EXPECT_FLOAT_EQ(font->measure("A\xe4\xb8\x80", 20).width, a.width);
  EXPECT_FLOAT_EQ(font->measure("A\xff\xc3", 20).width, a.width);
  EXPECT_GT(font->measure("\xc3\xa9", 20).width, 0);  // é
}

TEST_F(Fonts, RenderIsWhiteCoverageOfTheMeasuredSize) {
  for (float ppp : {1.0f, 2.0f}) {
    SCOPED_TRACE(ppp);
    Size m = font->measure("Hi\nyo", 24);
    Ref<Image> image = font->render("Hi\nyo", 24, ppp);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), int(std::ceil(m.width * ppp - 1e-3f)));
    EXPECT_EQ(image->height(), int(std::ceil(m.height * ppp - 1e-3f)));
    int opaque = 0, partial = 0;
    int inkTop = image->height(), inkBottom = -1;
    for (int y = 0; y < image->height(); ++y) {
      for (int x = 0; x < image->width(); ++x) {
        Color4B c = Image::unpack(image->at(x, y));
        ASSERT_TRUE(c.r == c.a && c.g == c.a && c.b == c.a) << x << "," << y;
        if (c.a == 255) ++opaque;
        if (c.a > 0 && c.a < 255) ++partial;
        if (c.a > 0) {
          inkTop = std::min(inkTop, y);
          inkBottom = std::max(inkBottom, y);
        }
      }
    }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(partial, 0);  // antialiased edges
    // Both lines are drawn: ink in the top and in the bottom half, rows top-down.
    EXPECT_LT(inkTop, image->height() / 4);
    EXPECT_GT(inkBottom, image->height() / 2);
  }
  EXPECT_TRUE(font->render("", 24, 1)->empty());
}

TEST(FontFiles, InvalidFontsAreRefused) {
  ScratchDir dir;
  dir.write("junk.ttf", "this is not a font at all, not even close");
  // A real font cut short: its table directory points past the end of the data.
  if (std::ifstream whole{std::filesystem::path(kFontDir) / kFontFile, std::ios::binary}) {
    std::string bytes{std::istreambuf_iterator<char>(whole), std::istreambuf_iterator<char>()};
    dir.write("cut.ttf", bytes.substr(0, bytes.size() / 3));
    // Glyph locations pointing past the outlines would be followed blindly when drawing.
    size_t tables = (size_t(uint8_t(bytes[4])) << 8) | uint8_t(bytes[5]);
    for (size_t i = 0; i < tables; ++i) {
      size_t entry = 12 + i * 16;
      if (bytes.compare(entry, 4, "loca") != 0) continue;
      size_t start = 0;
      for (int k = 0; k < 4; ++k) start = (start << 8) | uint8_t(bytes[entry + 8 + size_t(k)]);
      bytes.replace(start + 4, 8, 8, '\xff');
    }
    dir.write("bad-loca.ttf", bytes);
  }
  Assets assets;
  assets.setRoot(dir.path());
  LogCapture log;
  for (const char* name : {"junk.ttf", "cut.ttf", "bad-loca.ttf", "absent.ttf"}) {
    if (!std::filesystem::exists(dir / name) && std::string(name) != "absent.ttf") continue;
    SCOPED_TRACE(name);
    log.lines.clear();
    EXPECT_FALSE(assets.font(name));
    EXPECT_FALSE(assets.font(name));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.count(name), 1);
  }
  EXPECT_FALSE(Font::fromData({}, "empty"));
}

}  // namespace
}  // namespace gd
