#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "render/Raster.h"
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

namespace gd {
namespace {

// Frames of a game-like scene: a clear, a large background first, then axis-aligned, flipped,
// quarter-turned (exactly and as float rotations give it), magnified and minified quads, tints,
// a scissor box and a render target. `frame` moves a sprite and changes what a kept background
// could wrongly reuse.
void drawGameFrame(Renderer& r, Image& fb, Image& rt, Image& background, const Image& sprite, int frame,
                   bool kept) {
  r.beginFrame(fb, 1, kept);
  r.clear(frame == 4 ? Color4F{0.2f, 0.1f, 0, 1} : Color4F{0, 0, 0, 1});
  if (frame == 3) background.set(20, 15, Image::pack(9, 8, 7, 200));  // a reached texel changes
  Quad bg = testing::wholeQuad(background, Affine::translation(-7, -5) * Affine::scaling(2.3f, 2.1f));
  if (frame == 5) bg.color = {200, 200, 200, 255};
  r.drawQuad(bg);
  const Affine maps[] = {
      Affine::translation(10 + 9.5f * float(frame % 3), 8) * Affine::scaling(1.7f, 1.7f),  // moves
      Affine::translation(60, 5) * Affine::scaling(-0.6f, 0.45f),
      Affine{0, -1.5f, 1.5f, 0, 20, 70},  // exactly a quarter turn
      Affine::translation(70, 20) * Affine::rotation(90) * Affine::scaling(1.3f, 0.8f),
      Affine::translation(30, 60) * Affine::rotation(270) * Affine::scaling(0.7f, 2.2f),
      Affine::translation(40, 30) * Affine::rotation(180) * Affine::scaling(1.1f, 1.4f),
      Affine::translation(5.25f, 40.5f),
  };
  int i = 0;
  for (const Affine& m : maps) {
    Color4B tint = i % 2 ? Color4B{200, 120, 60, 220} : Color4B{255, 255, 255, 255};
    Quad q = testing::wholeQuad(sprite, m, i == 4 ? BlendFunc::additive() : BlendFunc::premultiplied(), tint);
    if (i == 1) q.texels = Rect(3, 2, 17, 11);
    if (i == 5) {
      r.enableScissor();
      r.setScissorBox(25, 10, 40, 30);
    }
    r.drawQuad(q);
    if (i == 5) r.disableScissor();
    ++i;
  }
  r.pushTarget(rt, true, 1);
  r.clear({0, 0, 0, 0});
  r.drawQuad(testing::wholeQuad(sprite, Affine{0, 1.25f, -1.25f, 0, 30, 2}));
  r.popTarget();
  r.drawQuad(testing::wholeQuad(rt, Affine::translation(50, 40) * Affine::scaling(0.9f, 0.9f)));
  r.endFrame();
}

TEST(RenderKernels, FastPathsGiveTheBytesOfTheGeneralPath) {
  Image sprite(24, 20);
  testing::fillPattern(sprite, 3);
  Image refBg(40, 30), refFb(97, 61), refRt(36, 32);
  testing::fillPattern(refBg, 4);
  Renderer reference;
  reference.setSimdLevel(Renderer::SimdLevel::Scalar);
  reference.setFastPaths(false);
  std::vector<std::vector<uint32_t>> expected;
  for (int frame = 0; frame < 9; ++frame) {
    drawGameFrame(reference, refFb, refRt, refBg, sprite, frame, false);
    expected.emplace_back(refFb.data(), refFb.data() + size_t(refFb.width()) * refFb.height());
  }
  for (auto level : testing::simdLevels())
    for (int threads : {1, 3}) {
      SCOPED_TRACE(::testing::Message() << "level " << int(level) << " threads " << threads);
      Image bg(40, 30), fb(97, 61), rt(36, 32);
      testing::fillPattern(bg, 4);
      Renderer r;
      r.setSimdLevel(level);
      r.setThreadCount(threads);
      for (int frame = 0; frame < 9; ++frame) {
        drawGameFrame(r, fb, rt, bg, sprite, frame, true);
        EXPECT_TRUE(std::equal(expected[size_t(frame)].begin(), expected[size_t(frame)].end(), fb.data()))
            << "frame " << frame;
      }
    }
}

}  // namespace
}  // namespace gd

namespace gd {
namespace {

// What changes in frame `frame` of a run of mostly still frames, each shown to the renderer a
// few times running; with a kept frame buffer it redraws only where a frame differs from the
// last one.
struct StillFrame {
  int first, count;
  const char* what;
};
constexpr StillFrame kStillFrames[] = {
    {0, 4, "the same frame again and again"},
    {4, 3, "a sprite's texels change under a kept quad"},
    {7, 3, "the last sprite moves"},
    {10, 2, "the frame ends after the first two quads"},
    {12, 3, "all of them again"},
    {15, 3, "a render target is drawn between the quads"},
    {18, 3, "another clear colour"},
    {21, 3, "a scissor box on the third quad"},
    {24, 3, "the scissor box gone again"},
    {27, 3, "a local image (no reference) among the kept quads"},
    {30, 3, "the background's texels change under the kept frame"},
    {33, 3, "a quad in the middle left out"},
    {36, 3, "two overlapping quads drawn the other way round"},
    {39, 3, "a rotated quad turns"},
    {42, 3, "a render target read by a quad, drawn again, then read again"},
    {45, 3, "a quad drawn before the clear"},
    {48, 3, "the frame buffer written by someone else"},
    {51, 4, "a render target drawn on in part before each frame shows it"},
    {55, 3, "a large picture with a clear border, still"},
    {58, 3, "the large picture moving and turning"},
    {61, 4, "an opaque picture over the others, still"},
    {65, 3, "the opaque picture moving and turning"},
    {68, 3, "a sprite moving under the opaque picture"},
    {71, 3, "the opaque picture tinted, under alpha blending"},
    {82, 3, "the opaque picture at half opacity"},
    {74, 4, "a mostly clear picture turning and moving"},
    {78, 4, "a large picture whose region reaches past its image, still, then moving"},
    {85, 4, "a picture clear but for one column of blocks, whose filter reaches a tile by a texel, gone"},
    {89, 6, "that picture still under a moving sprite, drawn from its pixels as worked out, moved, its texels changed"},
};
constexpr int kStillFrameCount = 95;

// Pictures that only some frames draw, held by reference as the game's are.
struct ExtraPictures {
  Ref<Image> opaque = makeRef<Image>(48, 48);  // every texel opaque but three
  Ref<Image> sparse = makeRef<Image>(64, 64);  // zero but for two corners
  Ref<Image> edged = makeRef<Image>(24, 20);   // drawn from a region larger than the image
  Ref<Image> column = makeRef<Image>(64, 16);  // zero but for texel columns 32 to 39
  ExtraPictures() {
    testing::fillPattern(*opaque, 9);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) opaque->set(x, y, opaque->at(x, y) | 0xff000000u);
    for (auto [x, y] : {std::pair{47, 0}, std::pair{23, 24}, std::pair{40, 39}})
      opaque->set(x, y, Image::pack(10, 10, 10, 10));
    Image blob(12, 10);
    testing::fillPattern(blob, 10);
    for (int y = 0; y < blob.height(); ++y)
      for (int x = 0; x < blob.width(); ++x) {
        sparse->set(3 + x, 2 + y, blob.at(x, y));
        sparse->set(49 + x, 51 + y, blob.at(x, y));
      }
    testing::fillPattern(*edged, 11);
    Image body(8, 16);
    testing::fillPattern(body, 12);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) column->set(32 + x, y, body.at(x, y) | 0xff000000u);
  }
};

void drawExtraPictures(Renderer& r, const ExtraPictures& p, int frame) {
  if ((frame >= 61 && frame < 74) || frame >= 82) {
    float t = frame >= 65 && frame < 68 ? float(frame - 64) : 0.0f;
    Affine m = Affine::translation(20 + 3.3f * t, 12 + 1.7f * t) * Affine::rotation(7 * t) *
               Affine::scaling(3.3f, 3.1f);
    if (frame >= 82)
      r.drawQuad(testing::wholeQuad(*p.opaque, m, BlendFunc::premultiplied(), {128, 128, 128, 128}));
    else if (frame >= 71)
      r.drawQuad(testing::wholeQuad(*p.opaque, m, BlendFunc::alpha(), {180, 200, 90, 255}));
    else
      r.drawQuad(testing::wholeQuad(*p.opaque, m));
  }
  if (frame >= 74 && frame < 78) {
    float t = frame >= 76 ? float(frame - 75) : 0.0f;
    r.drawQuad(testing::wholeQuad(*p.sparse, Affine::translation(230 + 4.5f * t, 20) *
                                                 Affine::rotation(12 * t) * Affine::scaling(2.9f, 2.6f)));
  }
  // Four pixels to a texel from a whole tile's offset: the pixels at the right end of the tile
  // before the column, and at the left end of the one after it, take a texel of it as the second
  // of their pair.
  if (frame == 93) p.column->set(36, 8, Image::pack(9, 80, 40, 255));
  if ((frame >= 85 && frame < 87) || frame >= 88)
    r.drawQuad(testing::wholeQuad(*p.column, Affine::translation(frame >= 92 ? 96 : 64, 170) * Affine::scaling(4, 4)));
  if (frame >= 89)
    r.drawQuad(testing::wholeQuad(*p.sparse, Affine::translation(100 + 9.0f * float(frame - 89), 165)));
  if (frame >= 78 && frame < 82) {
    float t = frame >= 80 ? float(frame - 79) : 0.0f;
    Quad q =
        testing::wholeQuad(*p.edged, Affine::translation(125 + 2.25f * t, 70) * Affine::scaling(4.1f, 3.9f));
    q.texels = Rect(-20, -12, 60, 40);
    r.drawQuad(q);
  }
}

// A background, quads that stand still on it (tinted, rotated, of a referenced and of a local
// image) and one that moves; `frame` picks what kStillFrames says.
void drawStillFrame(Renderer& r, Image& fb, Image& rt, Image& heldTarget, Image& background, Image& sprite,
                    const Image& local, const Image& bordered, const ExtraPictures& extra, int frame,
                    bool kept) {
  if (frame == 4) sprite.set(5, 6, Image::pack(1, 2, 3, 40));
  if (frame == 31) background.set(11, 9, Image::pack(50, 60, 70, 90));
  if (frame == 49) fb.set(390, 230, Image::pack(1, 1, 1, 1));  // where no quad draws
  r.beginFrame(fb, 1, kept);
  if (frame >= 45 && frame < 48) r.drawQuad(testing::wholeQuad(sprite, Affine::translation(float(frame), 3)));
  r.clear(frame >= 18 && frame < 21 ? Color4F{0.3f, 0.1f, 0, 1} : Color4F{0, 0, 0, 1});
  r.drawQuad(testing::wholeQuad(background, Affine::translation(-3, -2) * Affine::scaling(2.6f, 2.2f)));
  r.drawQuad(testing::wholeQuad(sprite, Affine::translation(12.5f, 9) * Affine::scaling(1.7f, 1.7f)));
  if (frame >= 10 && frame < 12) {
    r.endFrame();
    return;
  }
  if (frame >= 15 && frame < 18) {
    r.pushTarget(rt, true, 1);
    r.clear({0, 0, 0, 0});
    r.drawQuad(testing::wholeQuad(sprite, Affine::translation(3, 2)));
    r.popTarget();
  }
  if (frame >= 21 && frame < 24) {
    r.enableScissor();
    r.setScissorBox(20, 5, 50, 40);
  }
  float turn = frame >= 39 && frame < 42 ? 33.0f + 11.0f * float(frame - 38) : 33.0f;
  if (frame < 33 || frame >= 36)
    r.drawQuad(testing::wholeQuad(sprite, Affine::translation(60, 30) * Affine::rotation(turn),
                                  BlendFunc::premultiplied(), {200, 120, 60, 220}));
  r.disableScissor();
  if (frame >= 42 && frame < 45) {
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1) {
        r.pushTarget(heldTarget, true, 1);
        r.clear({0, 0, 0.5f, 0.5f});
        r.drawQuad(testing::wholeQuad(sprite, Affine::translation(float(frame - 40), 1)));
        r.popTarget();
      }
      r.drawQuad(testing::wholeQuad(heldTarget, Affine::translation(10.0f + 30.0f * float(pass), 12)));
    }
  }
  if (frame >= 51) {
    r.pushTarget(heldTarget, true, 1);
    r.drawQuad(testing::wholeQuad(
        sprite, Affine::translation(2.5f * float(frame - 50), 9) * Affine::scaling(0.3f, 0.4f),
        BlendFunc::additive()));
    r.popTarget();
    r.drawQuad(testing::wholeQuad(
        heldTarget, Affine::translation(150, 60) * Affine::rotation(20) * Affine::scaling(1.8f, 1.5f)));
  }
  if (frame >= 55) {
    float t = frame >= 58 ? float(frame - 57) : 0.0f;
    r.drawQuad(testing::wholeQuad(bordered, Affine::translation(30 + 0.37f * t, 10 - 0.6f * t) *
                                                Affine::rotation(2.5f * t) * Affine::scaling(5.5f, 4.5f)));
  }
  Quad over = testing::wholeQuad(sprite, Affine::translation(52, 8) * Affine::scaling(1.2f, 1.1f),
                                 BlendFunc::premultiplied(), {90, 200, 120, 230});
  Quad under = testing::wholeQuad(background, Affine::translation(58, 14), BlendFunc::additive());
  if (frame >= 36 && frame < 39) std::swap(over, under);
  r.drawQuad(over);
  r.drawQuad(under);
  if (frame >= 27 && frame < 30)
    r.drawQuad(testing::wholeQuad(local, Affine::translation(30, 35) * Affine::scaling(1.3f, 0.8f)));
  if ((frame >= 68 && frame < 71) || frame >= 82)
    r.drawQuad(testing::wholeQuad(sprite, Affine::translation(30 + 5.5f * float(frame % 4), 30)));
  drawExtraPictures(r, extra, frame);
  r.drawQuad(testing::wholeQuad(sprite, Affine::translation(40, 20) * Affine::scaling(-0.6f, 0.45f)));
  float x = frame >= 7 && frame < 10 ? 5.0f + 7.25f * float(frame) : 5;
  r.drawQuad(testing::wholeQuad(sprite, Affine::translation(x, 40), BlendFunc::additive()));
  r.endFrame();
}

TEST(RenderKernels, FramesRedrawnWhereTheyChangedGiveTheBytesOfDrawingThemWhole) {
  auto run = [](Renderer& r, bool kept, std::vector<std::vector<uint32_t>>& frames) {
    Ref<Image> background = makeRef<Image>(40, 30), sprite = makeRef<Image>(24, 20);
    testing::fillPattern(*background, 4);
    testing::fillPattern(*sprite, 3);
    Ref<Image> heldTarget = makeRef<Image>(36, 32);
    // Zero everywhere but a block off its middle: drawn large, only what that block reaches counts.
    Ref<Image> bordered = makeRef<Image>(64, 48);
    Image block(20, 14);
    testing::fillPattern(block, 6);
    for (int y = 0; y < block.height(); ++y)
      for (int x = 0; x < block.width(); ++x) bordered->set(25 + x, 9 + y, block.at(x, y));
    Image local(16, 16), fb(400, 240), rt(36, 32);  // wide enough for a change to touch only part of it
    testing::fillPattern(local, 8);
    ExtraPictures extra;
    for (int frame = 0; frame < kStillFrameCount; ++frame) {
      drawStillFrame(r, fb, rt, *heldTarget, *background, *sprite, local, *bordered, extra, frame, kept);
      const Image& shown = fb;  // read only, as a shell reads the frame
      frames.emplace_back(shown.data(), shown.data() + size_t(fb.width()) * fb.height());
    }
    EXPECT_EQ(sprite->refCount(), 1);  // nothing put off outlives its frame
  };
  Renderer reference;
  reference.setSimdLevel(Renderer::SimdLevel::Scalar);
  reference.setFastPaths(false);
  std::vector<std::vector<uint32_t>> expected;
  run(reference, false, expected);
  for (auto level : testing::simdLevels())
    for (int threads : {1, 3})
      for (bool kept : {false, true}) {
        SCOPED_TRACE(::testing::Message()
                     << "level " << int(level) << " threads " << threads << " kept " << kept);
        Renderer r;
        r.setSimdLevel(level);
        r.setThreadCount(threads);
        std::vector<std::vector<uint32_t>> frames;
        run(r, kept, frames);
        for (const StillFrame& f : kStillFrames)
          for (int frame = f.first; frame < f.first + f.count; ++frame)
            EXPECT_TRUE(frames[size_t(frame)] == expected[size_t(frame)]) << f.what << ", frame " << frame;
      }
}

// A large scaled picture still for frames (so that it draws from a pixel cache), then drawn a
// second time under a scissor box that shares its left and bottom edges: the same cache key for
// other pixels, which must not take the cache away from the first.
TEST(RenderKernels, APictureDrawnAgainUnderAScissorBoxKeepsTheBytesOfDrawingItWhole) {
  auto draw = [](Renderer& r, Image& fb, const Image& picture, const Image& sprite, int frame) {
    r.beginFrame(fb, 1, true);
    r.clear({0.2f, 0.3f, 0.4f, 1});
    r.drawQuad(testing::wholeQuad(picture, Affine::scaling(2, 2)));
    if (frame >= 4) {
      r.enableScissor();
      r.setScissorBox(0, 0, 256, 40);
      r.drawQuad(testing::wholeQuad(picture, Affine::scaling(2, 2), BlendFunc::premultiplied(),
                                    {128, 128, 128, 128}));
      r.disableScissor();
    }
    r.drawQuad(testing::wholeQuad(sprite, Affine::translation(float(20 + 9 * frame), 40)));
    r.endFrame();
  };
  Ref<Image> picture = makeRef<Image>(128, 128), sprite = makeRef<Image>(16, 16);
  testing::fillPattern(*picture, 2);
  testing::fillPattern(*sprite, 5);
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    Image fb(256, 256), whole(256, 256);
    Renderer r, reference;
    r.setThreadCount(threads);
    reference.setFastPaths(false);
    for (int frame = 0; frame < 8; ++frame) {
      draw(r, fb, *picture, *sprite, frame);
      draw(reference, whole, *picture, *sprite, frame);
      EXPECT_TRUE(testing::samePixels(fb, whole)) << "frame " << frame;
    }
  }
}

// A large still picture draws from a cache whose pixels are worked out as the frames' boxes
// first need them and a share a frame ahead: sprites that move over it, jump to parts not worked
// out yet and come back to parts that are, must find every pixel they uncover as drawn whole.
TEST(RenderKernels, PixelCachesWorkedOutPieceByPieceGiveTheBytesOfDrawingWhole) {
  struct Place {
    float x, y;
  };
  // Per frame, where the two sprites are: still while the cache is made, then small steps, a
  // jump to the bottom before the cache got there, back over worked-out tiles, and a stretch
  // across tile columns and rows at once.
  const Place places[][2] = {
      {{20, 20}, {200, 40}},  {{20, 20}, {200, 40}},  {{20, 20}, {200, 40}},   {{20, 20}, {200, 40}},
      {{29, 26}, {200, 40}},  {{38, 32}, {196, 47}},  {{210, 230}, {12, 236}}, {{203, 221}, {12, 236}},
      {{40, 35}, {130, 120}}, {{70, 35}, {131, 121}}, {{100, 160}, {5, 5}},    {{101, 161}, {6, 6}},
  };
  auto draw = [&places](Renderer& r, Image& fb, const Image& picture, const Image& sprite, int frame) {
    r.beginFrame(fb, 1, true);
    r.clear({0.1f, 0.2f, 0.3f, 1});
    r.drawQuad(testing::wholeQuad(picture, Affine::translation(-3, 2) * Affine::scaling(2.3f, 2.1f)));
    for (const Place& p : places[frame])
      r.drawQuad(testing::wholeQuad(sprite, Affine::translation(p.x, p.y) * Affine::scaling(1.5f, 1.5f)));
    r.endFrame();
  };
  Ref<Image> picture = makeRef<Image>(120, 128), sprite = makeRef<Image>(24, 24);
  testing::fillPattern(*picture, 7);
  testing::fillPattern(*sprite, 3);
  for (auto level : testing::simdLevels())
    for (int threads : {1, 3}) {
      SCOPED_TRACE(::testing::Message() << "level " << int(level) << " threads " << threads);
      Image fb(256, 288), whole(256, 288);
      Renderer r, reference;
      r.setSimdLevel(level);
      r.setThreadCount(threads);
      reference.setFastPaths(false);
      for (int frame = 0; frame < int(std::size(places)); ++frame) {
        draw(r, fb, *picture, *sprite, frame);
        draw(reference, whole, *picture, *sprite, frame);
        EXPECT_TRUE(testing::samePixels(fb, whole)) << "frame " << frame;
      }
    }
}

}  // namespace
}  // namespace gd

namespace gd {
namespace {

// A picture as game art has it: a transparent margin, an opaque body with a few translucent
// holes, and a soft rim between, in runs long enough that whole vectors of a span are
// transparent or opaque while others are mixed.
void fillSprite(Image& img) {
  int w = img.width(), h = img.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      uint32_t a = edge < 6 ? 0 : edge < 9 ? uint32_t(60 * (edge - 5)) : 255;
      if (a == 255 && (x * 7 + y * 3) % 23 == 0) a = 90;
      auto ch = [&](int k) { return uint8_t((uint32_t(x * k + y * (9 - k)) & 255) * a / 255); };
      img.set(x, y, Image::pack(ch(5), ch(3), ch(7), uint8_t(a)));
    }
}

TEST(RenderKernels, TransparentAndOpaqueRunsGiveTheBytesOfTheGeneralPath) {
  Image sprite(48, 40), background(30, 20);
  fillSprite(sprite);
  testing::fillPattern(background, 6);
  const BlendFunc blends[] = {BlendFunc::premultiplied(), BlendFunc::alpha(), BlendFunc::additive(),
                              BlendFunc::erase()};
  const Color4B tints[] = {{255, 255, 255, 255}, {128, 128, 128, 128}, {200, 90, 30, 220}};
  // Magnified (starting at every phase of an eight-pixel vector), minified, flipped, turned and
  // rotated; the frame is wider than one 256-pixel chunk, and the widest quads cross it.
  const Affine maps[] = {
      Affine::translation(-3, -4) * Affine::scaling(7.1f, 2.3f),
      Affine::translation(1.3f, 2) * Affine::scaling(3.2f, 1.7f),
      Affine::translation(5.6f, 9) * Affine::scaling(2.05f, 2.5f),
      Affine::translation(12, 3) * Affine::scaling(0.55f, 0.8f),
      Affine::translation(290, 5) * Affine::scaling(-2.9f, 1.9f),
      Affine{0, 2.2f, -2.6f, 0, 200, 1},
      Affine::translation(150, -20) * Affine::rotation(33) * Affine::scaling(2.7f, 2.4f),
      Affine::translation(60, 10) * Affine::rotation(200) * Affine::scaling(0.7f, 0.9f),
      // Turned rows longer than a chunk, and small turned quads whose rows end mid-vector.
      Affine::translation(4, 2) * Affine::rotation(4) * Affine::scaling(6.1f, 1.3f),
      Affine::translation(200.3f, 40.7f) * Affine::rotation(127) * Affine::scaling(0.45f, 0.5f),
      Affine::translation(250.6f, 70.2f) * Affine::rotation(301) * Affine::scaling(0.9f, 0.7f),
      // Minified by about three: without the shortcuts, rows too steep for the row kernel.
      Affine::translation(100.2f, 50.6f) * Affine::scaling(0.35f, 0.4f),
  };
  auto draw = [&](Renderer& r, Image& fb, const BlendFunc& blend) {
    r.beginFrame(fb, 1);
    r.clear({0, 0, 0, 0});
    r.drawQuad(testing::wholeQuad(background, Affine::scaling(10.4f, 4.6f)));
    int i = 0;
    for (const Affine& m : maps) {
      Quad q = testing::wholeQuad(sprite, m, blend, tints[i++ % 3]);
      if (i == 4) q.texels = Rect(5, 4, 30, 20);      // a region starting in the margin
      if (i == 11) q.texels = Rect(7.5f, 3, 13, 12);  // a turned region clamped on every side
      r.drawQuad(q);
    }
    // Axis-aligned rows and turned ones of every length from 17 to 32 pixels, which leave every
    // count of pixels after whole vectors of eight or sixteen.
    for (int w = 17; w <= 32; ++w) {
      float x = float(w - 17) * 18.7f, y = 52.3f + float(w % 2) * 19;
      Quad q = testing::wholeQuad(sprite, Affine::translation(x, y) * Affine::scaling(float(w) / 12, 1.3f),
                                  blend, tints[w % 3]);
      q.texels = Rect(2, 3, 12, 10);
      r.drawQuad(q);
      q.texelToTarget =
          Affine::translation(x + 3, y - 30) * Affine::rotation(3) * Affine::scaling(float(w) / 12, 0.8f);
      r.drawQuad(q);
    }
    r.endFrame();
  };
  for (const BlendFunc& blend : blends) {
    Image expected(301, 90);
    Renderer reference;
    reference.setSimdLevel(Renderer::SimdLevel::Scalar);
    reference.setFastPaths(false);
    draw(reference, expected, blend);
    for (auto level : testing::simdLevels())
      for (int threads : {1, 3})
        for (bool fastPaths : {true, false}) {
          SCOPED_TRACE(::testing::Message()
                       << "blend " << int(blend.src) << "," << int(blend.dst) << " level " << int(level)
                       << " threads " << threads << " fast paths " << fastPaths);
          Image fb(301, 90);
          Renderer r;
          r.setSimdLevel(level);
          r.setThreadCount(threads);
          r.setFastPaths(fastPaths);
          draw(r, fb, blend);
          EXPECT_TRUE(testing::samePixels(fb, expected));
        }
  }
}

}  // namespace
}  // namespace gd

namespace gd::raster {
namespace {

// The turned-picture kernels of every level against the scalar ones, straight on spans: rows
// stepping across the region and out of it on every side, coordinates that wrap past the 32-bit
// range, and every count of pixels after whole vectors. The texels are exactly as large as the
// regions reach, so a load past them shows under the sanitizers.
TEST(RenderKernels, TurnedSpansGiveTheBytesOfTheScalarKernel) {
  constexpr int kWidth = 29, kHeight = 17;
  std::vector<uint32_t> texels(size_t(kWidth) * kHeight);
  uint32_t seed = 11;
  for (size_t i = 0; i < texels.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    int x = int(i % kWidth), y = int(i / kWidth);
    // Transparent margins, so that whole groups of pixels fetch nothing, then mixed alphas.
    uint32_t a = x < 5 || y < 4 ? 0u : (seed >> 9) % 3 ? 255u : (seed >> 12) & 255u;
    uint32_t p = a << 24;
    for (int shift = 0; shift < 24; shift += 8) p |= ((seed >> (shift / 2)) & 255u) * a / 255u << shift;
    texels[i] = p;
  }
  auto region = [&](int left, int top, int right, int bottom) {
    Sampler s;
    s.texels = texels.data();
    s.stride = kWidth;
    s.left = left, s.top = top, s.right = right, s.bottom = bottom;
    s.minU = left << kFixedShift, s.maxU = right << kFixedShift;
    s.minV = top << kFixedShift, s.maxV = bottom << kFixedShift;
    return s;
  };
  const Sampler samplers[] = {region(0, 0, kWidth - 1, kHeight - 1), region(3, 2, 20, 11), region(7, 5, 8, 6)};
  struct Walk {
    const char* name;
    int32_t u, v, du, dv;
  };
  const Walk walks[] = {
      {"turned", 6 << 16 | 0x3a41, 9 << 16 | 0x9013, 0xd51c, 0x69a2},
      {"turned the other way, minified", 27 << 16 | 0x1234, 1 << 16 | 0x8000, -0x2b8f3, 0x1c0e1},
      {"from outside the region across it", -(9 << 16), 20 << 16, 0x1f3a7, -0x11c40},
      {"still", 12 << 16 | 0x7fff, 8 << 16 | 0x4000, 0, 0},
      {"inside the whole texture throughout", 2 << 16 | 0x1111, 3 << 16 | 0xfedc, 0x3f1d, 0x1e07},
      {"up and to the left, leaving by the top", 26 << 16 | 0x0123, 15 << 16 | 0xabcd, -0x5a31, -0x4c2e},
      {"wrapping past the largest coordinate", INT32_MAX - 0x2ffff, INT32_MIN + 0x1000, 0x10111, -0x8123},
  };
  const uint32_t colors[] = {0xffffffffu, 0xc0806040u};
  const char* const names[] = {"sse2", "avx2", "avx512", "neon", "wasm"};
  const Kernels* const levels[] = {sse2Kernels(), avx2Kernels(), avx512Kernels(), neonKernels(), wasmKernels()};
  const Kernels& scalar = scalarKernels();
  for (int level = 0; level < 5; ++level)
    for (const Sampler& s : samplers) {
      const Kernels* k = levels[level];
      if (!k) continue;
      for (const Walk& w : walks)
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 40}) {
          SCOPED_TRACE(::testing::Message() << names[level] << " region " << s.left << ","
                                            << s.top << " " << w.name << " n " << n);
          int room = (n + 7) & ~7;
          std::vector<uint32_t> expected(static_cast<size_t>(room)), got(static_cast<size_t>(room));
          scalar.bilinear(s, w.u, w.v, w.du, w.dv, n, expected.data());
          k->bilinear(s, w.u, w.v, w.du, w.dv, n, got.data());
          EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + n, got.begin())) << "bilinear";
          for (BlendMode mode : {BlendMode::Over, BlendMode::Add})
            for (uint32_t color : colors) {
              // A target of opaque, translucent and empty pixels, with guards past n.
              std::vector<uint32_t> target(size_t(n) + 4);
              for (size_t i = 0; i < target.size(); ++i)
                target[i] = i % 3 == 0 ? 0xff204080u : i % 3 == 1 ? 0x80402010u : 0u;
              std::vector<uint32_t> want = target;
              scalar.bilinearBlend(s, w.u, w.v, w.du, w.dv, n, color, mode, want.data());
              k->bilinearBlend(s, w.u, w.v, w.du, w.dv, n, color, mode, target.data());
              EXPECT_EQ(target, want) << "blend " << int(mode) << " color " << std::hex << color;
            }
        }
    }
}

// The pixels the vector kernels filter without clamping: every one of them is within the texel
// pairs (the left or top texel never the last one) with its coordinates unwrapped, and none is
// left out, stepping either way, from outside the region, still, and where a step would wrap.
TEST(RenderKernels, UnclampedPixelsAreExactlyThoseWithinTheTexelPairs) {
  Sampler s;
  s.left = 3, s.top = 2, s.right = 20, s.bottom = 11;
  s.minU = s.left << kFixedShift, s.maxU = s.right << kFixedShift;
  s.minV = s.top << kFixedShift, s.maxV = s.bottom << kFixedShift;
  struct Walk {
    int32_t u, v, du, dv;
    int n;
  };
  const Walk walks[] = {
      {4 << 16, 3 << 16, 0x8000, 0x4000, 50},       {-(9 << 16), 20 << 16, 0x1f3a7, -0x11c40, 40},
      {25 << 16, 1 << 16 | 0xffff, -0x10000, 0x1, 64}, {20 << 16, 5 << 16, 0x100, 0, 30},
      {19 << 16 | 0xffff, 5 << 16, 0, 0, 9},         {20 << 16, 5 << 16, 0, 0, 9},
      {INT32_MAX - 0x2ffff, 5 << 16, 0x10111, 0, 20}, {3 << 16, 2 << 16, 0x10000, 0x10000, 12},
  };
  for (const Walk& w : walks) {
    int first = -1, last = -1;
    unclampedPixels(s, w.u, w.v, w.du, w.dv, w.n, &first, &last);
    for (int i = 0; i < w.n; ++i) {
      int64_t u = int64_t(w.u) + int64_t(i) * w.du, v = int64_t(w.v) + int64_t(i) * w.dv;
      bool within = u >= s.minU && u < int64_t(s.right) << kFixedShift && v >= s.minV &&
                    v < int64_t(s.bottom) << kFixedShift;
      EXPECT_EQ(i >= first && i < last, within) << "walk from " << w.u << "," << w.v << " pixel " << i;
    }
  }
}

}  // namespace
}  // namespace gd::raster

namespace gd::raster {
namespace {

// A row blended onto a clear that the kernel never reads gives the bytes of filling the row with
// the clear and blending onto that, for every level that has such a kernel: combined rows of
// opaque, translucent and clear texels, every weight between them and at its ends, tints, clears
// opaque or not, and every count of pixels after whole vectors.
TEST(RenderKernels, RowsBlendedOntoTheirClearGiveTheBytesOfFillingItFirst) {
  constexpr int kTexels = 24, kLongest = 300, kPadded = kLongest + 8;
  uint32_t seed = 5;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  std::vector<uint32_t> texels[2];
  for (auto& row : texels)
    for (int i = 0; i < kTexels; ++i) {
      uint32_t a = i < 4 ? 0u : i % 3 ? 255u : next() & 255u;
      uint32_t p = a << 24;
      for (int shift = 0; shift < 24; shift += 8) p |= (next() % (a + 1)) << shift;
      row.push_back(p);
    }
  // The renderer's tables for a magnification across the texels, then the two filtered rows.
  std::vector<int32_t> index(kPadded);
  std::vector<uint32_t> weight(kPadded);
  for (int i = 0; i < kPadded; ++i) {
    int32_t t = std::min(i, kLongest - 1) * ((kTexels - 1) << kFixedShift) / kLongest;
    uint32_t f = uint32_t(t & 0xffff) >> 9;
    index[size_t(i)] = std::min(t >> kFixedShift, kTexels - 2);
    weight[size_t(i)] = (128 - f) | (f << 16);
  }
  std::vector<uint16_t> rows[2];
  for (int r = 0; r < 2; ++r) {
    rows[r].resize(size_t(kPadded) * 4);
    filterRowScalar(texels[r].data(), index.data(), weight.data(), kPadded, rows[r].data());
  }
  const int weights[] = {0, 1, 63, 127, 128};
  const uint32_t colors[] = {0xffffffffu, 0xffc878c8u, 0x80808080u};
  const uint32_t clears[] = {0xff000000u, 0x80402010u, 0u};
  const char* const names[] = {"sse2", "avx2", "avx512", "neon"};
  const Kernels* const levels[] = {sse2Kernels(), avx2Kernels(), avx512Kernels(), neonKernels()};
  std::vector<int> lengths{37, 80, kLongest};
  for (int n = 1; n < 20; ++n) lengths.push_back(n);
  for (size_t l = 0; l < std::size(levels); ++l) {
    if (!levels[l] || !levels[l]->combineRowsOverPixel) continue;
    for (int n : lengths)
      for (int fy : weights)
        for (uint32_t color : colors)
          for (uint32_t clear : clears) {
            SCOPED_TRACE(::testing::Message() << names[l] << " n " << n << " fy " << fy << " colour "
                                              << std::hex << color << " clear " << clear);
            std::vector<uint32_t> expected(size_t(n) + 1, 0x12345678u), got(expected);
            std::fill(expected.begin(), expected.begin() + n, clear);
            combineRowsOverScalar(rows[0].data(), rows[1].data(), fy, n, color, expected.data());
            levels[l]->combineRowsOverPixel(rows[0].data(), rows[1].data(), fy, n, color, clear, got.data());
            EXPECT_EQ(got, expected);
          }
  }
}

// A picture's cached pixels tinted and put over the target in one pass, against tinting a copy
// and then blending it: runs of empty, opaque and translucent pixels, tints that keep opaque
// pixels opaque, halve them or clear them, and every count of pixels after whole vectors.
TEST(RenderKernels, TintedPixelsPutOverGiveTheBytesOfTintingACopyFirst) {
  constexpr int kLongest = 300;
  uint32_t seed = 9;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  std::vector<uint32_t> src;
  for (int i = 0; i < kLongest; ++i) {
    int run = (i / 6) % 4;  // runs longer than a vector of four
    uint32_t a = run == 0 ? 0u : run == 1 ? 255u : next() & 255u;
    uint32_t p = a << 24;
    for (int shift = 0; shift < 24; shift += 8) p |= (next() % (a + 1)) << shift;
    src.push_back(run == 3 && i % 5 == 0 ? 0u : p);
  }
  const uint32_t colors[] = {0xffffffffu, 0xff80c040u, 0x63636363u, 0x80ff8000u, 0u};
  const char* const names[] = {"scalar", "sse2", "avx2", "avx512", "neon", "wasm"};
  const Kernels* const levels[] = {&scalarKernels(), sse2Kernels(),  avx2Kernels(),
                                   avx512Kernels(),  neonKernels(), wasmKernels()};
  std::vector<int> lengths{37, 80, kLongest};
  for (int n = 1; n < 20; ++n) lengths.push_back(n);
  for (size_t l = 0; l < std::size(levels); ++l) {
    if (!levels[l] || !levels[l]->modulateOver) continue;
    for (int n : lengths)
      for (int start : {0, 3})
        for (uint32_t color : colors) {
          if (start + n > kLongest) continue;
          SCOPED_TRACE(::testing::Message() << names[l] << " n " << n << " from " << start << " colour "
                                            << std::hex << color);
          // Opaque, translucent and empty target pixels, and a guard past n.
          std::vector<uint32_t> expected(size_t(n) + 1);
          for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = i % 3 == 0 ? 0xff204080u : i % 3 == 1 ? 0x80402010u : 0u;
          std::vector<uint32_t> got = expected, tinted(src.begin() + start, src.begin() + start + n);
          modulateScalar(tinted.data(), n, color);
          overScalar(tinted.data(), expected.data(), n);
          levels[l]->modulateOver(src.data() + start, got.data(), n, color);
          EXPECT_EQ(got, expected);
        }
  }
}

}  // namespace
}  // namespace gd::raster
