// The pictures fit the places the scenes put them in (see docs/assets.md for the rules).
#include <gtest/gtest.h>

#include <set>

#include "package.h"
#include "gd/assets/SpriteFrame.h"

namespace {

gd::Size frameSize(const std::string& name) {
  gd::Ref<gd::SpriteFrame> f = package().spriteFrame(name);
  return f ? f->originalSize : gd::Size{};
}

gd::Size fileSize(const std::string& name) {
  gd::Ref<gd::Texture> t = package().texture(name);
  return t ? t->contentSize() : gd::Size{};
}

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n) + ".png"; }

}  // namespace

TEST(Layout, ChooserItemsFitTheirGridAtTheirGrownScale) {
  struct Grid {
    const char* prefix;
    int first, last;
    double grown;   // the scale a held item reaches
    double dx, dy;  // the grid's steps
  };
  const Grid grids[] = {
      {"g%d-s", 1, 6, 1.2, 310, 310},  // molds
      {"f%d", 1, 19, 1.2, 230, 220},   // both flavor choosers: 230 x 230 and 350 x 220
      {"tco%d", 1, 8, 1.1, 314, 272},  // dispenser 1
      {"tc%d", 1, 40, 1.1, 158, 138},  // dispenser 2
      {"tf%d", 1, 42, 1.1, 288, 176},  // dispenser 3
      {"tl%d", 1, 52, 1.1, 158, 138},  // dispenser 4
  };
  for (const Grid& g : grids)
    for (int n = g.first; n <= g.last; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, g.prefix, n);
      std::string frame = std::string(name) + ".png";
      gd::Size s = frameSize(frame);
      ASSERT_GT(s.width, 0) << frame;
      EXPECT_LT(s.width * g.grown, g.dx) << frame;
      EXPECT_LT(s.height * g.grown, g.dy) << frame;
    }
}

TEST(Layout, SticksLieApartAndAllDiffer) {
  std::set<std::vector<uint32_t>> looks;
  for (int i = 1; i <= 37; ++i) {
    std::string name = numbered("st", i);
    gd::Size s = frameSize(name);
    // Turned a quarter, a stick's width becomes its height in a list with rows 120 apart,
    // and it must reach from the stick's place (320, 200) up into the candy.
    EXPECT_LT(s.width, 100) << name;
    EXPECT_GE(s.height, 360) << name;
    looks.insert(framePixels(name).pixels);
  }
  EXPECT_EQ(looks.size(), 37u);
}

TEST(Layout, PotLiquidAndSpoonShareTheStirringCircle) {
  // Every liquid is the circle of radius 200 whose centre is 167 left of the pot picture's centre.
  for (const char* name : {"liquid0.png", "liquid1.png", "liquid2.png", "liquid-still.png"}) {
    gd::Size s = frameSize(name);
    EXPECT_EQ(s.width, 400) << name;
    EXPECT_EQ(s.height, 400) << name;
  }
  FramePixels pot = framePixels("pot.png");
  ASSERT_GT(pot.width, 0);
  int cx = pot.width / 2 - 167, cy = pot.height / 2 + 6;  // picture rows run downwards
  EXPECT_EQ(pot.at(cx, cy) >> 24, 255u) << "the pot has a floor under the liquid";
  EXPECT_EQ(pot.at(cx - 215, cy) >> 24, 255u) << "the pot wall is outside the liquid circle";
  EXPECT_EQ(pot.at(cx, cy - 215) >> 24, 255u);
  // The spoon starts with its tip (lower-left corner) 286 from the centre: outside the circle.
  EXPECT_GT(frameSize("spoon.png").height, 100);
}

TEST(Layout, MoldsFitBelowThePotAndTheMachine) {
  double widest = 0;
  for (int n = 1; n <= 6; ++n) {
    gd::Size body = fileSize(numbered("g", n));
    gd::Size tray = fileSize("g" + std::to_string(n) + "-" + std::to_string(n) + ".png");
    ASSERT_GT(body.width, 0) << n;
    EXPECT_LE(tray.width, 640) << n;
    EXPECT_LE(body.width, tray.width) << n;
    widest = std::max(widest, static_cast<double>(body.width));
    // The mold at (320, 320) stays under the machine hanging from the top (960) and the pot
    // of the pot fill (its bottom near 776 - 0.65 * 250).
    EXPECT_LT(320 + tray.height / 2, 960 - frameSize("machine1.png").height) << n;
    EXPECT_LT(320 + tray.height / 2, 776 - 0.65 * frameSize("pot.png").height / 2) << n;
  }
  EXPECT_GE(frameSize("juiceLine.png").width, widest);
  EXPECT_GE(frameSize("juiceLine.png").height, 2) << "the machine's line rises 2 points a frame";
}

TEST(Layout, BackgroundCoversEveryWindowShape) {
  gd::Size bg = fileSize("bg.png");
  EXPECT_GE(bg.width, 960);
  EXPECT_EQ(bg.width * 3, bg.height * 2);
}

TEST(Layout, EdgeButtonsStayInsideTheDesignArea) {
  struct Place {
    const char* frame;
    double x, fromEdge;  // x of the centre; distance of the centre from the window edge
  };
  const Place places[] = {{"bt_Next.png", 560, 70},
                          {"bt_Done.png", 560, 70},
                          {"bt_Replay.png", 572, 60},
                          {"bt_Home.png", 572, 60},
                          {"bt_Arrow_Backward.png", 100, 60}};
  for (const Place& p : places) {
    gd::Size s = frameSize(p.frame);
    EXPECT_LE(p.x + s.width / 2, 640) << p.frame;
    EXPECT_GE(p.x - s.width / 2, 0) << p.frame;
    EXPECT_LE(s.height / 2, p.fromEdge) << p.frame;
  }
  for (int n = 1; n <= 4; ++n) {
    gd::Size d = frameSize(numbered("dis", n));
    EXPECT_LT(d.width, 150) << "dispensers hang 150 apart";
    EXPECT_GT(d.height, 150) << "50 points of a dispenser stay above the window";
  }
}

TEST(Layout, BiteIsAnIrregularOpaqueShape) {
  gd::Ref<gd::Texture> t = package().texture("eat.png");
  ASSERT_TRUE(t);
  const gd::Image& img = t->image();
  int w = img.width(), h = img.height();
  EXPECT_EQ(img.at(w / 2, h / 2) >> 24, 255u) << "the middle erases fully";
  for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
    EXPECT_EQ(img.at(x, y) >> 24, 0u) << "corner " << x << "," << y;
  // Irregular: the opaque extent differs between rows and columns through the middle.
  int across = 0, down = 0;
  for (int x = 0; x < w; ++x) across += (img.at(x, h / 2) >> 24) > 127;
  for (int y = 0; y < h; ++y) down += (img.at(w / 2, y) >> 24) > 127;
  EXPECT_NE(across, down);
}
