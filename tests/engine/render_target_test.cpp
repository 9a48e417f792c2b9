#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "gd/assets/Assets.h"
#include "gd/render/PngWriter.h"
#include "render_support.h"

namespace gd {
namespace {

using testing::wholeQuad;

TEST(RenderTarget, PointsToTargetFlipsTopDownStorage) {
  Image fb(10, 20), rt(8, 8);
  Renderer r;
  EXPECT_FALSE(r.hasTarget());
  r.beginFrame(fb, 2);
  EXPECT_EQ(r.pointsToTarget().apply({1, 1}), Vec2(2, 18));
  r.pushTarget(rt, true, 1);
  EXPECT_EQ(r.pointsToTarget().apply({1, 1}), Vec2(1, 1));
  EXPECT_FLOAT_EQ(r.pixelsPerPoint(), 1);
  r.popTarget();
  EXPECT_FLOAT_EQ(r.pixelsPerPoint(), 2);
  r.endFrame();
  EXPECT_FALSE(r.hasTarget());
}

// A one-point-high strip drawn at target point y = 0 through pointsToTarget().
void drawBottomStrip(Renderer& r, const Image& tex) {
  r.drawQuad(wholeQuad(tex, r.pointsToTarget() * Affine{1, 0, 0, -1, 0, 1}));
}

int firstDrawnRow(const Image& img) {
  for (int y = 0; y < img.height(); ++y)
    if (img.at(0, y) != 0) return y;
  return -1;
}

TEST(RenderTarget, PointYZeroIsStoredRowZeroOnlyWhenRowsAreBottomUp) {
  Image tex(4, 1);
  testing::fill(tex, 0xffffffffu);
  Image up(4, 6), down(4, 6);
  Renderer r;
  r.pushTarget(up, true, 1);
  drawBottomStrip(r, tex);
  r.popTarget();
  r.pushTarget(down, false, 1);
  drawBottomStrip(r, tex);
  r.popTarget();
  EXPECT_EQ(firstDrawnRow(up), 0);
  EXPECT_EQ(firstDrawnRow(down), 5);
}

TEST(RenderTarget, TargetsPushedWhileAFrameIsDrawnForAnyThreadCount) {
  Image red(4, 4), blue(4, 4);
  testing::fill(red, 0xffff0000u);
  testing::fill(blue, 0xff0000ffu);
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    Image fb(8, 8), rt(8, 8);
    Renderer r;
    r.setThreadCount(threads);
    r.beginFrame(fb, 1);
    r.clear({0, 1, 0, 1});
    r.drawQuad(wholeQuad(red, Affine::identity()));
    r.pushTarget(rt, true, 1);
    r.clear({0, 0, 0, 0});
    r.drawQuad(wholeQuad(blue, Affine::identity()));
    r.popTarget();
    r.drawQuad(wholeQuad(rt, Affine::translation(4, 4)));  // the target just drawn, shown in the frame
    r.endFrame();
    EXPECT_EQ(fb.at(0, 0), 0xffff0000u);
    EXPECT_EQ(fb.at(7, 0), 0xff00ff00u);
    EXPECT_EQ(fb.at(5, 5), 0xff0000ffu);
    EXPECT_EQ(rt.at(0, 0), 0xff0000ffu);
    EXPECT_EQ(rt.at(5, 5), 0u);
  }
}

TEST(RenderTarget, ClearPremultipliesAndFillsEverything) {
  Image rt(5, 3);
  Renderer r;
  r.pushTarget(rt, true, 1);
  r.clear({1, 0.5f, 0, 0.5f});
  r.popTarget();
  for (int i = 0; i < 15; ++i) ASSERT_EQ(rt.data()[i], Image::pack(128, 64, 0, 128));
}

// A small scene through every filtering path; the golden is opaque so it survives the PNG
// round trip bit for bit. GD_UPDATE_GOLDENS=1 rewrites it.
TEST(RenderTarget, SceneMatchesGolden) {
  Image tex(9, 7);
  testing::fillPattern(tex, 3);
  Image fb(48, 40);
  Renderer r;
  r.beginFrame(fb, 1);
  r.clear({0.2f, 0.3f, 0.4f, 1});
  r.drawQuad(wholeQuad(tex, Affine::translation(2, 2) * Affine::scaling(2.5f, 1.7f)));
  r.drawQuad(wholeQuad(tex, Affine::translation(30, 12) * Affine::rotation(30) * Affine::scaling(1.9f, 2.3f),
                       BlendFunc::alpha(), {200, 120, 40, 220}));
  r.drawQuad(wholeQuad(tex, Affine::translation(20, 28), BlendFunc::additive(), {128, 128, 128, 128}));
  r.endFrame();
  std::string golden = std::string(GD_TEST_DATA) + "/render/scene.png";
  if (std::getenv("GD_UPDATE_GOLDENS")) {
    ASSERT_TRUE(writePNG(fb, golden));
  }
  std::ifstream in(golden, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  Ref<Image> expected = Assets::decodePNG(bytes.data(), bytes.size(), &error);
  ASSERT_TRUE(expected) << error;
  EXPECT_TRUE(testing::samePixels(fb, *expected));
}

}  // namespace
}  // namespace gd
