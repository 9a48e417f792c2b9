#include <gtest/gtest.h>

#include <limits>

#include "render_support.h"

namespace gd {
namespace {

using testing::simdLevels;
using testing::wholeQuad;

TEST(RenderQuad, OneToOneCopiesTexelsExactlyWithFlips) {
  Image tex(13, 9);
  testing::fillPattern(tex);
  struct Case {
    const char* name;
    float sx, sy;
  } cases[] = {{"plain", 1, 1}, {"flipX", -1, 1}, {"flipY", 1, -1}, {"both", -1, -1}};
  for (auto level : simdLevels()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Image fb(32, 24);
      Renderer r;
      r.setSimdLevel(level);
      r.beginFrame(fb, 1);
      // Texel (x, y) lands on pixel (5 + x, 7 + y), mirrored inside the same box when flipped.
      Affine m{c.sx, 0, 0, c.sy, c.sx > 0 ? 5.0f : 5.0f + 13, c.sy > 0 ? 7.0f : 7.0f + 9};
      r.drawQuad(wholeQuad(tex, m));
      r.endFrame();
      for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x) {
          int tx = x - 5, ty = y - 7;
          if (tx < 0 || tx >= 13 || ty < 0 || ty >= 9) {
            ASSERT_EQ(fb.at(x, y), 0u) << x << "," << y;
            continue;
          }
          int sx = c.sx > 0 ? tx : 12 - tx, sy = c.sy > 0 ? ty : 8 - ty;
          ASSERT_EQ(fb.at(x, y), tex.at(sx, sy)) << x << "," << y;
        }
    }
  }
}

TEST(RenderQuad, PositiveRotationTurnsClockwiseAboutTheAnchor) {
  // A bar 8 points long pointing right from its anchor at (10, 10); +90 degrees turns it to point
  // down the screen, which is further down the top-down frame buffer.
  Image bar(8, 2);
  testing::fill(bar, 0xffff0000u);
  Image fb(24, 24);
  Renderer r;
  r.beginFrame(fb, 1);
  Affine texelToNode{1, 0, 0, -1, 0, 2};  // texel rows are stored top-down, node y points up
  Affine node = Affine::translation(10, 10) * Affine::rotation(90) * Affine::translation(0, -1);
  r.drawQuad(wholeQuad(bar, r.pointsToTarget() * node * texelToNode));
  r.endFrame();
  // Points (9..11, 2..10) below the anchor: stored rows 24 - 10 .. 24 - 2.
  EXPECT_EQ(fb.at(10, 24 - 5), 0xffff0000u);
  EXPECT_EQ(fb.at(10, 24 - 9), 0xffff0000u);
  EXPECT_EQ(fb.at(10, 24 - 12), 0u);  // above the anchor
  EXPECT_EQ(fb.at(14, 24 - 10), 0u);  // where the unrotated bar would be
}

TEST(RenderQuad, TintAndOpacityModulateThePremultipliedTexel) {
  Image white(4, 4);
  testing::fill(white, 0xffffffffu);
  struct Case {
    Color4B color;
    uint32_t onBlack;
  } cases[] = {
      {{255, 255, 255, 255}, 0xffffffffu},
      {{255, 128, 0, 255}, 0xffff8000u},    // tint only
      {{128, 128, 128, 128}, 0xff808080u},  // half opacity: 128 + 255 * 127 / 255 = 255 alpha
      {{128, 64, 0, 128}, 0xff804000u},     // both
  };
  for (auto level : simdLevels())
    for (const auto& c : cases) {
      Image fb(12, 3);
      testing::fill(fb, 0xff000000u);
      Renderer r;
      r.setSimdLevel(level);
      r.beginFrame(fb, 1);
      r.drawQuad(wholeQuad(white, Affine::scaling(3, 0.75f), BlendFunc::premultiplied(), c.color));
      r.endFrame();
      EXPECT_EQ(fb.at(0, 0), c.onBlack);
      EXPECT_EQ(fb.at(11, 2), c.onBlack);
    }
}

TEST(RenderQuad, FilteringBlendsTexelCentresAndNeverBleedsOutOfTheRegion) {
  // Two texels, black and white; magnified four times the centres of the texels sit at pixel
  // centres 1.5 and 5.5 and the pixels between are interpolated.
  Image atlas(4, 1);
  atlas.set(0, 0, 0xff00ff00u);  // neighbour in the atlas
  atlas.set(1, 0, 0xff000000u);
  atlas.set(2, 0, 0xffffffffu);
  atlas.set(3, 0, 0xff00ff00u);
  for (auto level : simdLevels()) {
    Image fb(16, 4);
    Renderer r;
    r.setSimdLevel(level);
    r.beginFrame(fb, 1);
    Quad q = wholeQuad(atlas, Affine{4, 0, 0, 4, -4, 0});
    q.texels = Rect(1, 0, 2, 1);
    r.drawQuad(q);
    r.endFrame();
    uint32_t expected[8] = {0xff000000u, 0xff000000u, 0xff202020u, 0xff606060u,
                            0xff9f9f9fu, 0xffdfdfdfu, 0xffffffffu, 0xffffffffu};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(fb.at(x, 1), expected[x]) << x;
    EXPECT_EQ(fb.at(8, 1), 0u);
  }
  // Rotated and minified the region still shows no trace of its green neighbours.
  Image fb(64, 64);
  Renderer r;
  r.beginFrame(fb, 1);
  Quad q = wholeQuad(atlas, Affine::translation(32, 32) * Affine::rotation(37) *
                                Affine::scaling(17.3f, 23.1f) * Affine::translation(-2, -0.5f));
  q.texels = Rect(1, 0, 2, 1);
  r.drawQuad(q);
  r.endFrame();
  int drawn = 0;
  for (int i = 0; i < 64 * 64; ++i) {
    uint32_t p = fb.data()[i];
    if (p == 0) continue;
    ++drawn;
    Color4B c = Image::unpack(p);
    ASSERT_TRUE(c.r == c.g && c.g == c.b) << std::hex << p;
  }
  EXPECT_NEAR(drawn, 17.3 * 2 * 23.1, 40);
}

TEST(RenderQuad, AdjacentQuadsNeitherOverlapNorLeaveGaps) {
  // Each quad adds one unit; together they must cover exactly the pixels of the quad they
  // split, each once, for shared edges that are vertical, horizontal and slanted.
  Image unit(10, 10);
  testing::fill(unit, 0x01010101u);
  struct Case {
    const char* name;
    Affine m;
  } cases[] = {
      {"fractional", Affine::translation(3.3f, 2.7f) * Affine::scaling(2.35f, 1.55f)},
      {"rotated", Affine::translation(20.2f, 3.1f) * Affine::rotation(-31) * Affine::scaling(2.1f, 1.7f)},
      {"sheared", Affine{1.7f, 0.9f, -0.6f, 2.2f, 12.5f, 0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image whole(48, 48), split(48, 48);
    Renderer r;
    r.beginFrame(whole, 1);
    r.drawQuad(wholeQuad(unit, c.m, BlendFunc::additive()));
    r.endFrame();
    r.beginFrame(split, 1);
    Quad q = wholeQuad(unit, c.m, BlendFunc::additive());
    for (Rect part : {Rect(0, 0, 4, 6), Rect(4, 0, 6, 6), Rect(0, 6, 4, 4), Rect(4, 6, 6, 4)}) {
      q.texels = part;
      r.drawQuad(q);
    }
    r.endFrame();
    EXPECT_TRUE(testing::samePixels(whole, split));
    int covered = 0;
    for (int i = 0; i < 48 * 48; ++i) covered += whole.data()[i] != 0;
    EXPECT_GT(covered, 100);
  }
}

TEST(RenderQuad, DegenerateOrEmptyQuadsDrawNothing) {
  Image tex(4, 4);
  testing::fill(tex, 0xffffffffu);
  Image empty;
  float inf = std::numeric_limits<float>::infinity();
  Quad quads[] = {
      wholeQuad(tex, Affine::scaling(0, 3)),
      wholeQuad(tex, Affine{1, 0, 0, 1, inf, 0}),
      wholeQuad(empty, Affine::identity()),
      wholeQuad(tex, Affine::translation(-1e9f, 1e9f)),
  };
  Quad outside = wholeQuad(tex, Affine::identity());
  outside.texels = Rect(10, 10, 4, 4);
  Image fb(8, 8);
  Renderer r;
  r.beginFrame(fb, 1);
  for (const Quad& q : quads) r.drawQuad(q);
  r.drawQuad(outside);
  r.endFrame();
  for (int i = 0; i < 64; ++i) ASSERT_EQ(fb.data()[i], 0u);
}

}  // namespace
}  // namespace gd
