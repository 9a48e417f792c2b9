// The packer stores trimmed and turned frames the way the atlas format describes them.
#include <gtest/gtest.h>

#include "package/AtlasPacker.h"

namespace {

bake::Picture picture(int w, int h) {
  bake::Picture p;
  p.width = w;
  p.height = h;
  p.pixels.assign(static_cast<size_t>(w) * h, 0);
  return p;
}

uint32_t mark(int x, int y) { return 0xff000000u | static_cast<uint32_t>(y * 16 + x); }

}  // namespace

TEST(Packer, TurnsAFrameClockwiseAndRecordsItsTrim) {
  // A full-width strip fills the top of a 9 x 9 page, so the tall frame only fits turned.
  bake::Picture strip = picture(7, 2);
  strip.pixels.assign(strip.pixels.size(), 0xffffffffu);
  bake::Picture tall = picture(6, 8);
  for (int y = 2; y < 7; ++y)
    for (int x = 1; x < 3; ++x) tall.pixels[y * 6 + x] = mark(x, y);

  bake::AtlasPage page;
  std::string error;
  ASSERT_TRUE(bake::packAtlas({{"strip.png", &strip}, {"tall.png", &tall}}, 9, &page, &error)) << error;
  const bake::PackedFrame* f = nullptr;
  for (const auto& p : page.frames)
    if (p.name == "tall.png") f = &p;
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->rotated);
  EXPECT_EQ(f->w, 2);
  EXPECT_EQ(f->h, 5);
  auto at = [&](int x, int y) { return page.pixels.pixels[static_cast<size_t>(y) * page.width + x]; };
  // Clockwise: the picture's top-left goes to the block's top-right, its bottom-left to the
  // block's top-left, its top-right to the block's bottom-right.
  EXPECT_EQ(at(f->x + 4, f->y), mark(1, 2));
  EXPECT_EQ(at(f->x, f->y), mark(1, 6));
  EXPECT_EQ(at(f->x + 4, f->y + 1), mark(2, 2));

  std::string plist = bake::atlasPlist(page, "page.png");
  std::string entry = plist.substr(plist.find("<key>tall.png</key>"));
  entry = entry.substr(0, entry.find("</dict>"));
  EXPECT_NE(entry.find("{{" + std::to_string(f->x) + "," + std::to_string(f->y) + "},{2,5}}"),
            std::string::npos)
      << entry;
  EXPECT_NE(entry.find("<true/>"), std::string::npos);
  // Trimmed centre (2, 4.5) against the original's (3, 4), with y up.
  EXPECT_NE(entry.find("<string>{-1,-0.5}</string>"), std::string::npos) << entry;
  EXPECT_NE(entry.find("<string>{{1,2},{2,5}}</string>"), std::string::npos) << entry;
  EXPECT_NE(entry.find("<string>{6,8}</string>"), std::string::npos) << entry;
  EXPECT_NE(plist.find("<string>page.png</string>"), std::string::npos);
}

TEST(Packer, ReportsAFrameThatDoesNotFit) {
  bake::Picture big = picture(40, 40);
  big.pixels.assign(big.pixels.size(), 0xffffffffu);
  bake::AtlasPage page;
  std::string error;
  EXPECT_FALSE(bake::packAtlas({{"big.png", &big}}, 32, &page, &error));
  EXPECT_NE(error.find("big.png"), std::string::npos) << error;
}
