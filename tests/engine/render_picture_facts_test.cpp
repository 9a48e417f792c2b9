// A picture's facts (its blocks' states and the box of its non-zero texels) worked out from all
// of its pixels when it loads, how the picture keeps them while its pixels stay the same, and
// that frames drawn with them give the bytes of frames drawn without.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/PngDecoder.h"
#include "gd/render/PngWriter.h"
#include "render/PictureContent.h"
#include "render_support.h"

namespace gd {
namespace {

using render::BlockState;

// Each block's state texel by texel, as a reference.
BlockState referenceState(const Image& img, int bx, int by) {
  bool any = false, opaque = true;
  for (int y = by * 8; y < std::min(img.height(), by * 8 + 8); ++y)
    for (int x = bx * 8; x < std::min(img.width(), bx * 8 + 8); ++x) {
      any = any || img.at(x, y) != 0;
      opaque = opaque && (img.at(x, y) >> 24) == 255;
    }
  return !any ? render::BlockZero : opaque ? render::BlockOpaque : render::BlockMixed;
}

TEST(PictureFacts, BlocksAndContentBoxMatchTheTexels) {
  struct Case {
    const char* what;
    int width, height;
    int x0, y0, x1, y1;  // the texels set, opaque inside a translucent rim of one texel
  };
  const Case cases[] = {
      {"all zero", 37, 21, 0, 0, 0, 0},
      {"all set", 24, 16, 0, 0, 24, 16},
      {"a body off the middle, sizes not blocks", 61, 45, 13, 9, 50, 30},
      {"one texel in the last partial block", 43, 27, 42, 26, 43, 27},
      {"narrower than a block", 5, 70, 1, 60, 4, 66},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image img(c.width, c.height);
    for (int y = c.y0; y < c.y1; ++y)
      for (int x = c.x0; x < c.x1; ++x) {
        bool rim = x == c.x0 || y == c.y0 || x == c.x1 - 1 || y == c.y1 - 1;
        img.set(x, y, rim && c.x1 - c.x0 > 2 ? Image::pack(40, 30, 20, 90) : Image::pack(200, 100, 50, 255));
      }
    auto facts = render::factsOf(img);
    ASSERT_TRUE(facts && facts->blocks);
    const render::BlockStates& b = *facts->blocks;
    ASSERT_EQ(b.cols, (c.width + 7) / 8);
    ASSERT_EQ(b.rows, (c.height + 7) / 8);
    for (int by = 0; by < b.rows; ++by)
      for (int bx = 0; bx < b.cols; ++bx)
        EXPECT_EQ(b.states[size_t(by * b.cols + bx)], referenceState(img, bx, by)) << bx << "," << by;
    bool empty = c.x0 == c.x1;
    EXPECT_EQ(facts->box.x0 < facts->box.x1, !empty);
    if (!empty) {
      EXPECT_EQ(facts->box.x0, c.x0);
      EXPECT_EQ(facts->box.y0, c.y0);
      EXPECT_EQ(facts->box.x1, c.x1);
      EXPECT_EQ(facts->box.y1, c.y1);
    }
  }
}

TEST(PictureFacts, HoldWhileThePixelsStayTheSame) {
  Image img(16, 16), other(8, 8);
  testing::fillPattern(img, 3);
  render::analysePicture(img);
  auto facts = img.facts();
  ASSERT_TRUE(facts);
  const Image& shown = img;
  EXPECT_EQ(shown.row(3)[2], img.at(2, 3));  // reading leaves them
  EXPECT_EQ(img.facts(), facts);
  // Traded pixels take their facts along; the other side had none.
  img.swap(other);
  EXPECT_FALSE(img.facts());
  EXPECT_EQ(other.facts(), facts);
  other.swap(img);
  EXPECT_EQ(img.facts(), facts);
  // Any access that can write the pixels lets them go.
  img.row(0);
  EXPECT_FALSE(img.facts());
  render::analysePicture(img);
  img.resize(16, 16);
  EXPECT_FALSE(img.facts());
}

TEST(PictureFacts, APictureDecodedFromItsFileKeepsThem) {
  Image picture(20, 12);
  testing::fillPattern(picture, 5);
  picture.set(0, 0, 0);
  std::vector<unsigned char> png = encodePNG(picture, false);
  ASSERT_FALSE(png.empty());
  std::string error;
  Ref<Image> decoded = decodePng(png.data(), png.size(), &error);
  ASSERT_TRUE(decoded) << error;
  auto facts = decoded->facts();
  ASSERT_TRUE(facts);
  auto fresh = render::factsOf(*decoded);
  EXPECT_EQ(facts->blocks->states, fresh->blocks->states);
}

// Pictures that keep their facts are looked through from their first frame, those without only
// once they stay the same: the frames must come out the same either way, the changed picture
// losing its facts on the way.
TEST(PictureFacts, FramesDrawnWithThemGiveTheBytesOfFramesDrawnWithout) {
  auto run = [](Renderer& r, bool analysed, std::vector<std::vector<uint32_t>>& frames) {
    Ref<Image> background = makeRef<Image>(100, 130), sprite = makeRef<Image>(30, 26);
    testing::fillPattern(*background, 4);
    // Transparent rows and columns around the sprite's body, opaque blocks within it.
    testing::fillPattern(*sprite, 6);
    for (int y = 0; y < sprite->height(); ++y)
      for (int x = 0; x < sprite->width(); ++x) {
        bool margin = x < 9 || y < 5 || x >= 26;
        sprite->set(x, y, margin ? 0 : sprite->at(x, y) | 0xff000000u);
      }
    if (analysed) {
      render::analysePicture(*background);
      render::analysePicture(*sprite);
    }
    Image fb(256, 288);
    for (int frame = 0; frame < 9; ++frame) {
      if (frame == 5) sprite->set(12, 8, Image::pack(10, 20, 30, 40));
      r.beginFrame(fb, 1, true);
      r.clear({0.1f, 0.2f, 0.3f, 1});
      r.drawQuad(testing::wholeQuad(*background, Affine::scaling(2.56f, 2.2f)));
      for (int i = 0; i < 3; ++i)
        r.drawQuad(testing::wholeQuad(
            *sprite, Affine::translation(float(20 + 60 * i + 3 * frame), float(40 + 70 * i)) *
                         Affine::scaling(2.5f, 2.5f)));
      r.endFrame();
      const Image& shown = fb;
      frames.emplace_back(shown.data(), shown.data() + size_t(fb.width()) * fb.height());
    }
  };
  Renderer reference;
  reference.setFastPaths(false);
  std::vector<std::vector<uint32_t>> expected;
  run(reference, false, expected);
  for (auto level : testing::simdLevels())
    for (int threads : {1, 3}) {
      SCOPED_TRACE(::testing::Message() << "level " << int(level) << " threads " << threads);
      Renderer r;
      r.setSimdLevel(level);
      r.setThreadCount(threads);
      std::vector<std::vector<uint32_t>> frames;
      run(r, true, frames);
      for (size_t f = 0; f < expected.size(); ++f) EXPECT_TRUE(frames[f] == expected[f]) << "frame " << f;
    }
}

// A changed picture is looked through on the first frame that draws it large and whole; one
// sampled only in part, or a render target this renderer draws on frame after frame, waits
// until it stays the same.
TEST(PictureFacts, AChangedPictureIsLookedThroughOnItsFirstFrameUnlessRedrawnFrameAfterFrame) {
  Image picture(96, 80);
  testing::fillPattern(picture, 2);
  auto blocksAt = [&picture](render::PictureContent& content, Rect texels, uint64_t frame) {
    Quad q = testing::wholeQuad(picture, Affine::scaling(3, 3));
    q.texels = texels;
    render::DrawCmd cmd;
    EXPECT_TRUE(render::prepare(q, {0, 0, 400, 400}, render::Passes::all(), cmd));
    content.limit(q, cmd, frame);
    return cmd.blocks != nullptr;
  };
  const Rect whole(0, 0, 96, 80), corner(0, 0, 40, 40);
  {
    SCOPED_TRACE("changed before every frame, sampled whole");
    render::PictureContent content;
    for (uint64_t frame = 1; frame <= 3; ++frame) {
      picture.set(0, 0, uint32_t(frame));
      EXPECT_TRUE(blocksAt(content, whole, frame)) << frame;
    }
  }
  {
    SCOPED_TRACE("changed, sampled in part");
    render::PictureContent content;
    picture.set(0, 0, 7);
    EXPECT_FALSE(blocksAt(content, corner, 1));
    EXPECT_TRUE(blocksAt(content, corner, 2));
  }
  {
    SCOPED_TRACE("a render target drawn on once, then on every frame");
    render::PictureContent content;
    content.noteDrawn(&picture, 1);
    picture.set(0, 0, 1);
    EXPECT_TRUE(blocksAt(content, whole, 1));
    for (uint64_t frame = 2; frame <= 4; ++frame) {
      content.noteDrawn(&picture, frame);
      picture.set(0, 0, uint32_t(frame));
      EXPECT_FALSE(blocksAt(content, whole, frame)) << frame;
    }
    // No longer drawn on: it is looked through once it stays the same, then, after a pause,
    // again from its first changed frame.
    EXPECT_TRUE(blocksAt(content, whole, 5));
    picture.set(0, 0, 9);
    EXPECT_TRUE(blocksAt(content, whole, 8));
  }
}

// Frames whose pictures all change before each one, with a render target painted on every
// frame and shown large: the bytes of frames drawn without any shortcut.
TEST(PictureFacts, PicturesChangedEveryFrameGiveTheBytesOfFramesDrawnWithout) {
  auto run = [](Renderer& r, std::vector<std::vector<uint32_t>>& frames) {
    Ref<Image> background = makeRef<Image>(90, 120), sprite = makeRef<Image>(40, 30);
    Ref<Image> paint = makeRef<Image>(64, 64), brush = makeRef<Image>(12, 12);
    testing::fillPattern(*background, 8);
    testing::fillPattern(*brush, 9);
    Image fb(240, 300);
    for (int frame = 0; frame < 6; ++frame) {
      // Opaque throughout, then with a clear margin and an opaque body.
      for (int y = 0; y < background->height(); ++y)
        for (int x = 0; x < background->width(); ++x)
          background->set(x, y, background->at(x, y) | 0xff000000u);
      background->set(frame * 7, frame * 3, Image::pack(0, 0, 0, 0));
      for (int y = 0; y < sprite->height(); ++y)
        for (int x = 0; x < sprite->width(); ++x) {
          bool margin = x < 6 + frame || y < 4 || x >= 34;
          sprite->set(x, y, margin ? 0 : Image::pack(uint8_t(9 * x), uint8_t(5 * y), 70, 255));
        }
      r.beginFrame(fb, 1, true);
      r.pushTarget(*paint, false, 1);
      if (frame == 0) r.clear({0, 0, 0, 0});
      r.drawQuad(testing::wholeQuad(*brush, Affine::translation(float(8 * frame), float(5 * frame))));
      r.popTarget();
      r.clear({0.3f, 0.2f, 0.1f, 1});
      r.drawQuad(testing::wholeQuad(*background, Affine::scaling(2.5f, 2.4f)));
      r.drawQuad(testing::wholeQuad(*paint, Affine::translation(10, 20) * Affine::scaling(3, 3)));
      r.drawQuad(testing::wholeQuad(*sprite, Affine::translation(float(30 + 4 * frame), 150) *
                                                 Affine::scaling(3.5f, 3.5f)));
      r.endFrame();
      const Image& shown = fb;
      frames.emplace_back(shown.data(), shown.data() + size_t(fb.width()) * fb.height());
    }
  };
  Renderer reference;
  reference.setFastPaths(false);
  std::vector<std::vector<uint32_t>> expected;
  run(reference, expected);
  for (auto level : testing::simdLevels())
    for (int threads : {1, 3}) {
      SCOPED_TRACE(::testing::Message() << "level " << int(level) << " threads " << threads);
      Renderer r;
      r.setSimdLevel(level);
      r.setThreadCount(threads);
      std::vector<std::vector<uint32_t>> frames;
      run(r, frames);
      for (size_t f = 0; f < expected.size(); ++f) EXPECT_TRUE(frames[f] == expected[f]) << "frame " << f;
    }
}

}  // namespace
}  // namespace gd
