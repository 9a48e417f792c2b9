#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

#include "assets_test_support.h"
#include "core_fixture.h"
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
    expectFailsWithOneLine(log, name, [&](const std::string& n) { return assets.font(n); });
  }
  EXPECT_FALSE(Font::fromData({}, "empty"));
}

// A font checked ahead on a loading thread is the one font() would have made; a file that
// cannot be a font is still reported once, when it is asked for, and never by the preload.
TEST(FontFiles, PreloadedFontsMatchAndLeaveFailuresToTheirUse) {
  std::ifstream whole{std::filesystem::path(kFontDir) / kFontFile, std::ios::binary};
  if (!whole) GTEST_SKIP() << "font not installed";
  std::string bytes{std::istreambuf_iterator<char>(whole), std::istreambuf_iterator<char>()};
  ScratchDir dir;
  dir.write("good.ttf", bytes);
  dir.write("junk.ttf", "this is not a font at all, not even close");
  Assets assets;
  assets.setRoot(dir.path());
  LogCapture log;
  for (const char* name : {"good.ttf", "junk.ttf", "absent.ttf", "../outside.ttf", "good.ttf"})
    assets.preloadFont(name);
  EXPECT_TRUE(log.lines.empty());

  Ref<Font> good = assets.font("good.ttf");
  ASSERT_TRUE(good);
  EXPECT_EQ(good.get(), assets.font("./good.ttf").get());
  assets.preloadFont("good.ttf");  // already made: kept as it is
  EXPECT_EQ(good.get(), assets.font("good.ttf").get());
  Ref<Font> direct = Font::fromData({bytes.begin(), bytes.end()}, "direct");
  ASSERT_TRUE(direct);
  Ref<Image> a = good->render("Hi\nyo", 24, 2), b = direct->render("Hi\nyo", 24, 2);
  ASSERT_EQ(a->width(), b->width());
  ASSERT_EQ(a->height(), b->height());
  EXPECT_TRUE(std::equal(a->data(), a->data() + size_t(a->width()) * size_t(a->height()), b->data()));

  for (const char* name : {"junk.ttf", "absent.ttf"}) {
    SCOPED_TRACE(name);
    expectFailsWithOneLine(log, name, [&](const std::string& n) { return assets.font(n); });
  }

  // Preloads never asked for are dropped with the cache, or with the package.
  assets.preloadFont("good.ttf");
  assets.clear();
  Assets other;
  other.setRoot(dir.path());
  other.preloadFont("good.ttf");
}

// The project's font as bytes with its tables at hand, to make damaged copies of.
struct FontBytes {
  std::string bytes;

  bool load() {
    std::ifstream whole{std::filesystem::path(kFontDir) / kFontFile, std::ios::binary};
    bytes.assign(std::istreambuf_iterator<char>(whole), std::istreambuf_iterator<char>());
    return !bytes.empty();
  }
  uint32_t get(size_t at, int width) const {
    uint32_t v = 0;
    for (int k = 0; k < width; ++k) v = (v << 8) | uint8_t(bytes[at + size_t(k)]);
    return v;
  }
  void put16(size_t at, uint16_t v) {
    bytes[at] = char(v >> 8);
    bytes[at + 1] = char(v);
  }
  size_t table(const char* tag) const {
    for (size_t i = 0, n = get(4, 2); i < n; ++i)
      if (bytes.compare(12 + i * 16, 4, tag) == 0) return get(12 + i * 16 + 8, 4);
    ADD_FAILURE() << "no table " << tag;
    return 0;
  }
  // Calls f(offset of the glyph, its contour count, negative for a composite) for every glyph
  // that has an outline.
  template <class F>
  void eachGlyph(F f) {
    size_t head = table("head"), loca = table("loca"), glyf = table("glyf");
    bool longLoca = get(head + 50, 2) != 0;
    size_t glyphs = get(table("maxp") + 4, 2);
    for (size_t g = 0; g < glyphs; ++g) {
      size_t start = longLoca ? get(loca + g * 4, 4) : get(loca + g * 2, 2) * 2;
      size_t end = longLoca ? get(loca + g * 4 + 4, 4) : get(loca + g * 2 + 2, 2) * 2;
      if (end > start) f(glyf + start, int16_t(get(glyf + start, 2)));
    }
  }
  // Calls f(offset of the glyph, its contour count) for every outline glyph.
  template <class F>
  void eachSimpleGlyph(F f) {
    eachGlyph([&f](size_t at, int16_t contours) {
      if (contours > 0) f(at, size_t(contours));
    });
  }
  // Calls f(offset of the part, its flags) for every part of every composite glyph.
  template <class F>
  void eachCompositePart(F f) {
    eachGlyph([this, &f](size_t at, int16_t contours) {
      if (contours >= 0) return;
      for (size_t part = at + 10;;) {
        uint16_t flags = uint16_t(get(part, 2));
        f(part, flags);
        part += 4 + ((flags & 1) ? 4 : 2) + ((flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
        if (!(flags & 0x20)) break;
      }
    });
  }
};

// Damage the font check must see: outlines whose contour end points would make the reader
// index past the glyph (and past the room it made for the outline) are dropped as missing
// glyphs; fonts whose every scale or metric lookup would go wrong are refused.
TEST(FontFiles, DamagedOutlinesAreDroppedAndBrokenMetricsRefused) {
  FontBytes base;
  if (!base.load()) GTEST_SKIP() << "font not installed";
  struct Case {
    const char* name;
    std::function<void(FontBytes&)> damage;
    bool loads;
    const char* missing = "Ao";  // glyphs that are then missing
  };
  const Case cases[] = {
      {"last end point far past the points",
       [](FontBytes& f) {
         f.eachSimpleGlyph([&](size_t g, size_t n) { f.put16(g + 10 + n * 2 - 2, 0xFFFE); });
       },
       true},
      {"end points that fall",
       [](FontBytes& f) {
         f.eachSimpleGlyph([&](size_t g, size_t n) {
           if (n >= 2) f.put16(g + 10, uint16_t(f.get(g + 10 + n * 2 - 2, 2) + 1));
         });
       },
       true},
      {"contours of one point off the curve",
       [](FontBytes& f) {
         f.eachSimpleGlyph([&](size_t g, size_t n) {
           for (size_t k = 0; k < n; ++k) f.put16(g + 10 + k * 2, uint16_t(k));
           size_t flags = g + 10 + n * 2 + 2 + f.get(g + 10 + n * 2, 2);
           for (size_t k = 0; k < n; ++k) f.bytes[flags + k] = 0;
         });
       },
       true},
      {"instructions longer than the glyph",
       [](FontBytes& f) { f.eachSimpleGlyph([&](size_t g, size_t n) { f.put16(g + 10 + n * 2, 0xFFFF); }); },
       true},
      // The reader takes the first entry of a tag: a damaged duplicate ahead of the real table
      // is what it would follow, so that is the one checked.
      {"a bogus glyph location table ahead of the real one",
       [](FontBytes& f) { f.bytes.replace(12, 4, "loca"); }, false},
      {"glyphs that end before they start",
       [](FontBytes& f) {
         // The glyph locations in reverse order: every glyph's end comes before its start.
         size_t w = f.get(f.table("head") + 50, 2) != 0 ? 4 : 2, loca = f.table("loca");
         size_t n = f.get(f.table("maxp") + 4, 2) + 1;
         for (size_t i = 0; i < n / 2; ++i) {
           std::string a = f.bytes.substr(loca + i * w, w), b = f.bytes.substr(loca + (n - 1 - i) * w, w);
           f.bytes.replace(loca + i * w, w, b);
           f.bytes.replace(loca + (n - 1 - i) * w, w, a);
         }
       },
       true},
      // "é" is an "e" and an accent placed 1,140 units to its right (found by the fuzzer: parts
      // scaled or moved past 16-bit coordinates made the reader convert floats out of range).
      {"composite parts moved past 16-bit coordinates",
       [](FontBytes& f) {
         f.eachCompositePart([&](size_t part, uint16_t flags) {
           if (flags & 1) f.put16(part + 4, 0x7F00);
         });
       },
       true, "\xc3\xa9"},
      {"no long horizontal metrics", [](FontBytes& f) { f.put16(f.table("hhea") + 34, 0); }, false},
      {"zero units per em", [](FontBytes& f) { f.put16(f.table("head") + 18, 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FontBytes f = base;
    c.damage(f);
    Ref<Font> font = Font::fromData({f.bytes.begin(), f.bytes.end()}, c.name);
    ASSERT_EQ(bool(font), c.loads);
    if (!font) continue;
    // "A" and "o" have outlines of one and two contours; both are now missing glyphs.
    EXPECT_EQ(font->measure(c.missing, 20).width, 0);
    Ref<Image> image = font->render(c.missing, 20, 1);
    for (int i = 0; i < image->width() * image->height(); ++i) ASSERT_EQ(image->data()[i], 0u);
  }
}

class DamagedFontLabel : public test::CoreTest {
 protected:
  // The font's bytes as NAME in the assets' folder, and a frame of w x h points at csf.
  void install(const std::string& name, const std::string& bytes, int w, int h, float csf) {
    dir_.write(name, bytes);
    assets().setRoot(dir_.path());
    director().setFrameSize(w, h);
    director().setContentScaleFactor(csf);
  }

  ScratchDir dir_;
};

// Metrics as large as the format allows: a label's measured size is then hundreds of thousands of points,
// but its picture is never wider than twice the frame nor higher than it, and the text still starts at
// its top left.
TEST_F(DamagedFontLabel, PictureIsCappedAtTheFrame) {
  FontBytes f;
  if (!f.load()) GTEST_SKIP() << "font not installed";
  f.put16(f.table("head") + 18, 16);  // units per em
  size_t hhea = f.table("hhea"), hmtx = f.table("hmtx");
  f.put16(hhea + 4, 0x7FFF);                                                              // ascender
  f.put16(hhea + 6, 0x8000);                                                              // descender
  for (size_t i = 0, n = f.get(hhea + 34, 2); i < n; ++i) f.put16(hmtx + i * 4, 0x7FFF);  // advance widths
  install("huge.ttf", f.bytes, 640, 960, 2);

  auto label = Label::create("AAAA\nAAAA", "huge.ttf", 40);
  EXPECT_GT(label->contentSize().width, 1e5f);
  EXPECT_GT(label->contentSize().height, 1e5f);
  ASSERT_NE(label->texture(), nullptr);
  EXPECT_EQ(label->texture()->pixelsWide(), 1280);  // twice the frame: captions are scaled to fit later
  EXPECT_EQ(label->texture()->pixelsHigh(), 960);
  Ref<Image> uncapped = assets().font("huge.ttf")->render("AAAA", 40, 2);
  EXPECT_LE(uncapped->width(), Font::kMaxPictureSide);
  EXPECT_LE(uncapped->height(), Font::kMaxPictureSide);
}

// A caption a little wider than the frame (the game scales such captions down to fit) keeps all of
// its text in its picture.
TEST_F(DamagedFontLabel, CaptionWiderThanTheFrameIsWhole) {
  FontBytes f;
  if (!f.load()) GTEST_SKIP() << "font not installed";
  install("plain.ttf", f.bytes, 200, 300, 1);
  auto label = Label::create("Please wait till your Gummy is ready!", "plain.ttf", 16);
  ASSERT_NE(label->texture(), nullptr);
  ASSERT_GT(label->contentSize().width, 200);
  EXPECT_EQ(label->texture()->pixelsWide(), int(std::ceil(label->contentSize().width - 1e-3f)));
}

}  // namespace
}  // namespace gd
