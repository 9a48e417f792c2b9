#include <gtest/gtest.h>

#include "render_support.h"

namespace gd {
namespace {

using testing::simdLevels;
using testing::wholeQuad;

// Source (100, 50, 0, 128) premultiplied over destination (40, 80, 200, 255); expected values
// worked out by hand with x * y / 255 rounded to nearest.
TEST(RenderBlend, EachFactorPairOnPremultipliedColour) {
  const uint32_t src = Image::pack(100, 50, 0, 128), dst = Image::pack(40, 80, 200, 255);
  struct Case {
    BlendFactor s, d;
    Color4B expected;
  } cases[] = {
      {BlendFactor::One, BlendFactor::OneMinusSrcAlpha, {120, 90, 100, 255}},
      {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, {70, 65, 100, 191}},
      {BlendFactor::One, BlendFactor::One, {140, 130, 200, 255}},  // saturates alpha
      {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha, {20, 40, 100, 127}},
      {BlendFactor::DstColor, BlendFactor::Zero, {16, 16, 0, 128}},
      {BlendFactor::One, BlendFactor::Zero, {100, 50, 0, 128}},
      {BlendFactor::OneMinusDstColor, BlendFactor::One, {124, 114, 200, 255}},
      {BlendFactor::SrcAlpha, BlendFactor::One, {90, 105, 200, 255}},
      {BlendFactor::Zero, BlendFactor::SrcColor, {16, 16, 0, 128}},
      {BlendFactor::OneMinusDstAlpha, BlendFactor::DstAlpha, {40, 80, 200, 255}},
  };
  Image tex(19, 3);  // wide enough for full vectors and a tail
  testing::fill(tex, src);
  for (auto level : simdLevels())
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(blendFactorName(c.s)) + " " + blendFactorName(c.d));
      Image fb(19, 3);
      testing::fill(fb, dst);
      Renderer r;
      r.setSimdLevel(level);
      r.beginFrame(fb, 1);
      r.drawQuad(wholeQuad(tex, Affine::identity(), {c.s, c.d}));
      r.endFrame();
      for (int x = 0; x < 19; ++x) ASSERT_EQ(Image::unpack(fb.at(x, 1)), c.expected) << x;
    }
}

TEST(RenderBlend, EraseInsideABottomUpTargetClearsWhereTheStampIsOpaque) {
  // A stamp two points high drawn at target point y = 0 erases stored rows 0 and 1 by its
  // alpha: opaque on the left half, half transparent on the right.
  Image stamp(8, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) stamp.set(x, y, x < 4 ? 0xffffffffu : 0x80808080u);
  Image canvas(8, 8);
  testing::fill(canvas, Image::pack(200, 100, 50, 255));
  Renderer r;
  r.pushTarget(canvas, true, 1);
  Affine texelToPoints{1, 0, 0, -1, 0, 2};
  r.drawQuad(wholeQuad(stamp, r.pointsToTarget() * texelToPoints, BlendFunc::erase()));
  r.drawQuad(
      wholeQuad(stamp, r.pointsToTarget() * texelToPoints, BlendFunc::erase()));  // opaque half stays clear
  r.popTarget();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      uint32_t expected = Image::pack(200, 100, 50, 255);
      if (y < 2) expected = x < 4 ? 0u : Image::pack(50, 25, 12, 63);
      ASSERT_EQ(canvas.at(x, y), expected) << x << "," << y;
    }
}

}  // namespace
}  // namespace gd
