/*
 * Runs the same checks on a real SDL window once for each presentation mode. The fixture selects
 * the mode through an environment variable and starts SDL video; each test then creates its own
 * Presenter, which is destroyed at the end of the test body, before TearDown shuts video down. The
 * tests resize the window, present a frame and compare either the input mapping or the pixels read
 * back.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "shells/desktop/Presenter.h"

using gumdrop::desktop::Presenter;

namespace {

// Both ways of showing a frame must give the same picture and the same input mapping.
class PresenterTest : public ::testing::TestWithParam<Presenter::Mode> {
 protected:
  void SetUp() override {
    // Set before the test body calls Presenter::create; the tests assert mode() to see that the
    // choice took effect.
    setenv("GUMDROP_PRESENT", GetParam() == Presenter::Mode::Surface ? "surface" : "texture", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
  }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("GUMDROP_PRESENT");
  }

  static void resize(Presenter& p, int w, int h) {
    SDL_SetWindowSize(p.window(), w, h);
    // Lets SDL process the size change before the layout is worked out again.
    SDL_PumpEvents();
    p.updateLayout();
  }
};

}  // namespace

TEST_P(PresenterTest, InputLandsWhereTheLetterboxedPictureShowsIt) {
  std::string error;
  auto p = Presenter::create(320, 480, false, &error);
  ASSERT_TRUE(p) << error;
  ASSERT_EQ(p->mode(), GetParam());
  ASSERT_EQ(p->contentScale(), 1);
  EXPECT_EQ(p->frameWidth(), 320);
  EXPECT_EQ(p->frameHeight(), 480);

  // In a 640x480 window the 320x480 view fits at scale 1 with bars of (640 - 320) / 2 = 160, so
  // window x 320 becomes view x 160. At 640x960 the scale is 2 and there are no bars.
  struct Case {
    int winW, winH;
    float x, y;    // window point
    float vx, vy;  // view point of the game
  } cases[] = {
      {320, 480, 10, 20, 10, 20},                                      // same shape and size
      {640, 480, 320, 240, 160, 240},                                  // bars left and right
      {640, 480, 160, 0, 0, 0},       {320, 960, 160, 480, 160, 240},  // bars above and below
      {320, 960, 0, 240, 0, 0},       {640, 960, 320, 480, 160, 240},  // twice as large
      {640, 960, 640, 960, 320, 480},
  };
  for (auto c : cases) {
    resize(*p, c.winW, c.winH);
    gd::Vec2 v = p->windowToView(c.x, c.y);
    EXPECT_FLOAT_EQ(v.x, c.vx) << c.winW << "x" << c.winH << " at " << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(v.y, c.vy) << c.winW << "x" << c.winH << " at " << c.x << "," << c.y;
  }
}

TEST_P(PresenterTest, ShowsTheFrameUnchangedInsideBlackBars) {
  std::string error;
  auto p = Presenter::create(4, 6, false, &error);
  ASSERT_TRUE(p) << error;
  ASSERT_EQ(p->mode(), GetParam());
  resize(*p, 8, 6);
  gd::Image frame(4, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x) frame.set(x, y, gd::Image::pack(uint8_t(40 * x), uint8_t(40 * y), 200, 255));
  // A half-transparent premultiplied pixel is copied, not blended over the bars' black.
  frame.set(0, 0, gd::Image::pack(100, 50, 25, 128));
  p->present(frame);

  std::vector<uint32_t> shown;
  int w = 0, h = 0;
  ASSERT_TRUE(p->readBack(&shown, &w, &h)) << SDL_GetError();
  ASSERT_EQ(w, 8);
  ASSERT_EQ(h, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      uint32_t got = shown[static_cast<size_t>(y) * w + x] & 0xffffff;
      // Bars of (8 - 4) / 2 = 2 columns stand on each side, so window column x shows frame column
      // x - 2. The mask leaves the top eight bits out of the comparison.
      uint32_t want = (x < 2 || x >= 6) ? 0 : frame.at(x - 2, y) & 0xffffff;
      EXPECT_EQ(got, want) << x << "," << y;
    }
  }

  // Twice as large: scaled, never stretched; the bars stay black.
  resize(*p, 16, 12);
  // No frame is passed: the last one must be drawn again in the new layout. At scale 2 the bars
  // are four columns wide, so columns 3 and 12 are the bar columns that touch the picture.
  p->presentAgain();
  ASSERT_TRUE(p->readBack(&shown, &w, &h));
  ASSERT_EQ(w, 16);
  for (int y = 0; y < 12; ++y) {
    EXPECT_EQ(shown[static_cast<size_t>(y) * w + 3] & 0xffffff, 0u) << "left bar, row " << y;
    EXPECT_EQ(shown[static_cast<size_t>(y) * w + 12] & 0xffffff, 0u) << "right bar, row " << y;
  }
  // The picture's last pixel: (11 - 4) / 2 gives column 3 and 11 / 2 gives row 5.
  EXPECT_EQ(shown[static_cast<size_t>(11) * w + 11] & 0xffffff, frame.at(3, 5) & 0xffffff);
}

TEST_P(PresenterTest, IgnoresAFrameOfAnotherSize) {
  std::string error;
  auto p = Presenter::create(4, 6, false, &error);
  ASSERT_TRUE(p) << error;
  // A 6x4 frame has as many pixels as the 4x6 one, so comparing the pixel count alone would let it
  // through. The test passes if both calls simply return.
  gd::Image wrong(6, 4);
  p->present(wrong);
  p->present(gd::Image());
}

INSTANTIATE_TEST_SUITE_P(Modes, PresenterTest,
                         ::testing::Values(Presenter::Mode::Surface, Presenter::Mode::Texture),
                         [](const auto& info) {
                           return info.param == Presenter::Mode::Surface ? "Surface" : "Texture";
                         });
