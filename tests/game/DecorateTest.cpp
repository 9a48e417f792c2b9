#include <gd/gd.h>
#include <gtest/gtest.h>

#include "PlayThrough.h"
#include "app/NativeEntry.h"
#include "scenes/finish/LayerEat.h"

namespace gumdrop {
namespace {

using playthrough::frames;
using playthrough::running;
using playthrough::tap;

struct QuietPlatform : gd::Platform {
  void log(std::string_view) override {}
  void openURL(const std::string&) override {}
  double now() override { return 0; }
  uint32_t random() override { return rng.next(); }
  gd::SeededRandom rng;
};

class DecorateTest : public ::testing::Test {
 protected:
  void start(int width, int height, float csf) {
    gd::context().platform = &platform;
    gd::context().audio = &audio;
    gd::context().settings = &settings;
    gd::context().init();
    gd::assets().setRoot(GUMDROP_ASSETS_DIR);
    gd::director().setContentScaleFactor(csf);
    nativeInit(int(width * csf), int(height * csf));
    frames(1);
  }
  void TearDown() override {
    gd::context().shutdown();
    delete gd::Application::instance();
    gd::context().platform = nullptr;
    gd::context().audio = nullptr;
    gd::context().settings = nullptr;
  }

  QuietPlatform platform;
  gd::RecordingAudio audio;
  gd::SettingsStore settings;
};

// At two pixels per point the finished picture and the bite canvas are 2048 pixels a side.
TEST_F(DecorateTest, PicturesKeepTheWindowsPixelDensity) {
  start(320, 480, 2);
  settings.setInt("shape", 2);
  settings.setInt("flavor", 4);
  settings.setInt("stick", 5);
  gd::director().replaceScene(SceneCatalog::make("LayerLollipop"));
  frames(250);
  tap(560, 70);
  ASSERT_EQ(running(), "LayerEat");
  auto* canvas = dynamic_cast<gd::RenderTexture*>(gd::director()
                                                      .runningScene()
                                                      ->children()
                                                      .front()
                                                      ->getChildByName("innerLayer")
                                                      ->getChildByName("biteCanvas"));
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->texture()->pixelsWide(), 2048);
  EXPECT_EQ(canvas->texture()->pixelsHigh(), 2048);
}

// A hundred games in one process, on both paths, each ending with Home: the title is alone in
// the stack after each, and the objects and picture memory stay what the first games left.
// (Before the mend every game left a whole decorating screen under the title.)
TEST_F(DecorateTest, AHundredGamesLeaveNothingBehind) {
  // A small window: drawing is most of a frame's cost, and the layout is the same.
  start(160, 240, 1);
  long objects = 0;
  long long pixels = 0;
  for (int n = 0; n < 100; ++n) {
    ASSERT_EQ(playthrough::playGame(n), "PreMenu") << "game " << n;
    ASSERT_EQ(gd::director().sceneStack().size(), 1u) << "game " << n;
    // The first six games, one of each mold on both paths, fill the asset caches.
    if (n == 5) {
      objects = gd::RefCounted::liveObjects();
      pixels = gd::Image::liveBytes();
    }
  }
  EXPECT_EQ(gd::RefCounted::liveObjects(), objects);
  EXPECT_EQ(gd::Image::liveBytes(), pixels);
}

}  // namespace
}  // namespace gumdrop
