// Every language of the package: a catalogue with every caption, a spoken clip of each, the
// pictures with words painted again, and captions that a child can still read at the width of
// the design area.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "art/Catalog.h"
#include "art/PathButton.h"
#include "gd/assets/SpriteFrame.h"
#include "gd/text/Strings.h"
#include "lang/LanguageBake.h"
#include "package.h"

namespace {

const std::filesystem::path kPackage = GUMDROP_ASSETS_DIR;

const bake::LanguageSet& languages() {
  static bake::LanguageSet set = [] {
    bake::LanguageSet s;
    std::vector<std::string> errors;
    bake::readLanguages(GUMDROP_PO_DIR, &s, &errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    return s;
  }();
  return set;
}

gd::Strings catalogueOf(const std::string& code) {
  std::ifstream f(kPackage / code / "strings.txt", std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  gd::Strings strings;
  std::string error;
  EXPECT_TRUE(f && strings.parse(ss.str(), &error)) << code << ": " << error;
  return strings;
}

}  // namespace

TEST(Languages, EveryLanguageHasEveryStringAndCaptionInItsCatalogue) {
  const auto& set = languages();
  std::vector<std::string> codes;
  for (const auto& l : set.languages) codes.push_back(l.code);
  EXPECT_EQ(codes, (std::vector<std::string>{"en", "de", "es", "fr", "it", "nl", "pl", "pt", "ru"}));
  ASSERT_GE(set.captions.size(), 9u);
  for (const auto& lang : set.languages) {
    gd::Strings strings = catalogueOf(lang.code);
    EXPECT_EQ(strings.size(), set.english.size()) << lang.code;
    for (const auto& english : set.english) {
      const gd::Phrase* p = strings.find(english);
      ASSERT_TRUE(p) << lang.code << " lacks \"" << english << "\"";
      EXPECT_EQ(p->text, lang.words.at(english)) << lang.code;
      // A number's word may be the same in two languages (six in French).
      bool number = std::count(set.unspoken.begin(), set.unspoken.end(), english) && english.find(' ') == std::string::npos;
      if (lang.code != "en" && !number) {
        EXPECT_NE(p->text, english) << lang.code << " leaves \"" << english << "\" in English";
      }
    }
  }
}

TEST(Languages, EveryCaptionIsSpokenInEveryLanguageByAClipOfItsOwn) {
  const auto& set = languages();
  for (const auto& english : set.captions) {
    std::set<std::string> clips;
    for (const auto& lang : set.languages) {
      gd::Strings strings = catalogueOf(lang.code);
      const gd::Phrase* p = strings.find(english);
      ASSERT_TRUE(p) << lang.code << " lacks \"" << english << "\"";
      EXPECT_EQ(p->clip, bake::clipName(english)) << lang.code;
      // A caption a child hears whole: not a cut-off syllable, not a lecture.
      EXPECT_GT(p->seconds, 0.5f) << lang.code << ": " << english;
      EXPECT_LT(p->seconds, 6.f) << lang.code << ": " << english;
      std::ifstream f(kPackage / lang.code / p->clip, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      ASSERT_FALSE(bytes.empty()) << lang.code << "/" << p->clip << " is missing";
      // 64 kbit/s: the file's length says how long it plays, which must be what the catalogue says.
      double playing = double(bytes.size()) / 8000;
      EXPECT_NEAR(playing, p->seconds, 0.25 * p->seconds + 0.1) << lang.code << "/" << p->clip;
      clips.insert(bytes);
    }
    EXPECT_EQ(clips.size(), set.languages.size()) << "two languages share a clip of \"" << english << "\"";
  }
  // The words on pictures are not spoken, nor is the parental gate's question.
  ASSERT_GE(set.unspoken.size(), 8u);
  for (const auto& lang : set.languages) {
    gd::Strings strings = catalogueOf(lang.code);
    std::vector<std::string> silent = set.unspoken;
    silent.push_back("Start");
    for (const auto& english : silent) {
      const gd::Phrase* p = strings.find(english);
      ASSERT_TRUE(p) << lang.code << " lacks \"" << english << "\"";
      EXPECT_TRUE(p->clip.empty()) << lang.code << " speaks \"" << english << "\"";
    }
  }
}

TEST(Languages, TheParentalGatesQuestionIsWholeAndLegibleInEveryLanguage) {
  gd::Ref<gd::Font> font = package().font("MarketFelt.ttf");
  ASSERT_TRUE(font);
  const char* numbers[] = {"three", "four", "five", "six", "seven", "eight", "nine"};
  for (const auto& lang : languages().languages) {
    const auto& words = lang.words;
    float widest = 0;
    std::string longest;
    for (const char* a : numbers)
      for (const char* b : numbers) {
        std::string text = gd::fillIn(words.at("What is %s times %s?"), {words.at(a), words.at(b)});
        EXPECT_TRUE(font->covers(text)) << lang.code << ": the font lacks a letter of \"" << text << "\"";
        float width = font->measure(text, 40).width;
        if (width > widest) widest = width, longest = text;
      }
    // The caption's 40 points, scaled into the 560 points of the panel a grown-up reads it in.
    EXPECT_GE(560 / widest, 0.6f) << lang.code << ": \"" << longest << "\" is " << widest << " points wide";
  }
}

TEST(Languages, EveryPictureWithWordsHasAVariantOfItsSizeInEveryLanguage) {
  bake::Catalog catalog;
  bake::addFrontArt(catalog);
  bake::FontFace font(GUMDROP_FONT);
  ASSERT_TRUE(font.ok());
  std::vector<const bake::ArtEntry*> withWords;
  for (const auto& e : catalog.entries()) {
    bake::Canvas probe(e.width, e.height, font);
    e.paint(probe);
    if (probe.usedWords()) withWords.push_back(&e);
  }
  ASSERT_GE(withWords.size(), 6u);
  for (const auto& lang : languages().languages) {
    if (lang.code == "en") continue;
    gd::Assets assets;
    assets.setRoot(kPackage);
    ASSERT_TRUE(assets.setLanguage(lang.code));
    for (const char* atlas : {"Graphics.plist", "Graphics2.plist", "Graphics3.plist", "play4.plist"})
      assets.addSpriteFrames(atlas);
    for (const auto* e : withWords) {
      // The scenes ask for the common name; the language's own picture answers.
      gd::Ref<gd::SpriteFrame> frame = assets.spriteFrame(e->name);
      ASSERT_TRUE(frame) << lang.code << "/" << e->name;
      EXPECT_EQ(frame->texture->name(), e->name) << lang.code << ": the atlas frame answered";
      EXPECT_EQ(frame->originalSize.width, float(e->width)) << lang.code << "/" << e->name;
      EXPECT_EQ(frame->originalSize.height, float(e->height)) << lang.code << "/" << e->name;
    }
  }
}

TEST(Languages, ThePathButtonsWordsStayClearOfTheirPictureLargeAndOnTheButton) {
  bake::FontFace font(GUMDROP_FONT);
  ASSERT_TRUE(font.ok());
  auto paint = [&](const std::string& label, bool instant, int parts, bake::TextBlock* block = nullptr) {
    bake::Canvas c(540, 280, font);
    bake::TextBlock b = bake::pathButton(c, bake::Color::hex(0x8a5ad8), label, instant, parts);
    if (block) *block = b;
    return c.finish();
  };
  for (bool instant : {true, false}) {
    const char* english = instant ? "Instant" : "From scratch";
    bake::Picture icon = paint(english, instant, bake::kPathIcon), pill = paint(english, instant, bake::kPathPill);
    for (const auto& lang : languages().languages) {
      SCOPED_TRACE(lang.code + ": " + lang.words.at(english));
      bake::TextBlock block;
      bake::Picture words = paint(lang.words.at(english), instant, bake::kPathLabel, &block);
      // As large as a caption may shrink to: three quarters of the English word's size.
      EXPECT_GE(block.size, 0.75 * 76);
      int drawn = 0, onIcon = 0, offPill = 0;
      for (size_t i = 0; i < words.pixels.size(); ++i) {
        if ((words.pixels[i] >> 24) == 0) continue;
        ++drawn;
        onIcon += (icon.pixels[i] >> 24) != 0;
        offPill += (pill.pixels[i] >> 24) != 0xff;
      }
      EXPECT_GT(drawn, 2000);
      EXPECT_EQ(onIcon, 0) << "pixels of the words over the picture";
      EXPECT_EQ(offPill, 0) << "pixels of the words past the button's face";
    }
  }
}

TEST(Languages, EveryCaptionIsDrawnWholeAndFitsTheDesignWidthLegibly) {
  gd::Ref<gd::Font> font = package().font("MarketFelt.ttf");
  ASSERT_TRUE(font);
  // The caption's rule: 40 points, scaled down to the 640-point design width when wider. A
  // child still reads it at three quarters of that size.
  for (const auto& lang : languages().languages)
    for (const auto& english : languages().captions) {
      const std::string& text = lang.words.at(english);
      EXPECT_TRUE(font->covers(text)) << lang.code << ": the font lacks a letter of \"" << text << "\"";
      float width = font->measure(text, 40).width;
      float scale = std::min(1.f, 640 / width);
      EXPECT_LE(width * scale, 640.f) << lang.code << ": " << text;
      EXPECT_GE(scale, 0.75f) << lang.code << ": \"" << text << "\" is " << width << " points wide";
    }
}
