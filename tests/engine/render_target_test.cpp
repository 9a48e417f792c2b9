#include <gtest/gtest.h>

#include "gd/render/Renderer.h"

namespace gd {
namespace {

TEST(RenderTarget, PointsToTargetFlipsTopDownStorage) {
  Image fb(10, 20);
  Renderer r;
  r.beginFrame(fb, 2);
  Vec2 p = r.pointsToTarget().apply({1, 1});
  EXPECT_FLOAT_EQ(p.x, 2);
  EXPECT_FLOAT_EQ(p.y, 18);
  Image rt(8, 8);
  r.pushTarget(rt, true, 1);
  p = r.pointsToTarget().apply({1, 1});
  EXPECT_FLOAT_EQ(p.y, 1);
  r.popTarget();
  r.endFrame();
}

}  // namespace
}  // namespace gd
