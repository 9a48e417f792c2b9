#include <gtest/gtest.h>

#include "render_support.h"

namespace gd {
namespace {

// A busy frame: magnified, minified, rotated, flipped, axis-aligned and 1:1 quads, every blend pair, tints,
// a scissor box and a bottom-up target drawn mid-frame.
void drawScene(Renderer& r, Image& fb, Image& rt, const Image& owned, const Image& local) {
  const BlendFunc blends[] = {BlendFunc::premultiplied(),
                              BlendFunc::alpha(),
                              BlendFunc::additive(),
                              BlendFunc::erase(),
                              {BlendFactor::DstColor, BlendFactor::OneMinusSrcAlpha},
                              {BlendFactor::OneMinusDstAlpha, BlendFactor::SrcColor}};
  r.beginFrame(fb, 1);
  r.clear({0.1f, 0.2f, 0.3f, 1});
  uint32_t s = 7;
  auto next = [&s](int n) {
    s = s * 1103515245u + 12345u;
    return int((s >> 8) % uint32_t(n));
  };
  for (int i = 0; i < 40; ++i) {
    const Image& tex = i % 3 ? owned : local;
    Quad q = testing::wholeQuad(tex, Affine::identity(), blends[i % 6],
                                {uint8_t(next(256)), uint8_t(next(256)), uint8_t(next(256)), 255});
    q.color.a = uint8_t(std::max({q.color.r, q.color.g, q.color.b}));
    if (i % 4 == 0) q.color = {255, 255, 255, 255};
    q.texels = Rect(float(next(8)), float(next(8)), float(8 + next(20)), float(8 + next(20)));
    if (i % 7 == 3) q.texels.size = i % 2 ? Size(1, 9) : Size(12, 1);  // one texel wide or high
    float sx = (next(2) ? -1.0f : 1.0f) * (i % 5 == 0 ? 1.0f : 0.3f + next(300) / 100.0f);
    float sy = i % 5 == 0 ? 1.0f : 0.3f + next(300) / 100.0f;
    float deg = i % 5 < 2 ? (i % 5 == 1 && next(2) ? 180.0f : 0.0f) : float(next(360));  // some axis-aligned
    q.texelToTarget = Affine::translation(float(next(120)) - 10, float(next(90)) - 10) *
                      Affine::rotation(deg) * Affine::scaling(sx, sy);
    if (i == 10) {
      r.enableScissor();
      r.setScissorBox(13, 7, 61, 40);
    }
    if (i == 25) r.disableScissor();
    if (i == 20) {
      r.pushTarget(rt, true, 1);
      r.clear({0, 0, 0, 0});
      r.drawQuad(q);
      r.popTarget();
      q = testing::wholeQuad(rt, Affine::translation(40, 20) * Affine::rotation(15));
    }
    r.drawQuad(q);
  }
  r.endFrame();
}

TEST(RenderKernels, EveryKernelLevelAndThreadCountGivesTheSameBytes) {
  Ref<Image> owned = makeRef<Image>(32, 32);
  testing::fillPattern(*owned, 5);
  Image local(32, 32);  // not held by any reference: drawn at once even when banded
  testing::fillPattern(local, 9);
  Image refFb(117, 83), refRt(40, 40);
  Renderer reference;
  reference.setSimdLevel(Renderer::SimdLevel::Scalar);
  drawScene(reference, refFb, refRt, *owned, local);
  for (auto level : testing::simdLevels())
    for (int threads : {1, 2, 5}) {
      SCOPED_TRACE(::testing::Message() << "level " << int(level) << " threads " << threads);
      Image fb(117, 83), rt(40, 40);
      Renderer r;
      r.setSimdLevel(level);
      r.setThreadCount(threads);
      drawScene(r, fb, rt, *owned, local);
      EXPECT_TRUE(testing::samePixels(fb, refFb));
      EXPECT_TRUE(testing::samePixels(rt, refRt));
    }
  EXPECT_EQ(owned->refCount(), 1);
}

}  // namespace
}  // namespace gd
