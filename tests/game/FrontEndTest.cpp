#include <gd/gd.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/NativeEntry.h"

namespace gumdrop {
namespace {

struct TestPlatform : gd::Platform {
  void log(std::string_view line) override { lines.emplace_back(line); }
  void openURL(const std::string& url) override { links.push_back(url); }
  double now() override { return 0; }
  uint32_t random() override { return rng.next(); }
  std::vector<std::string> lines, links;
  gd::SeededRandom rng;
};

// The game started the way a shell starts it, on the baked package, with an in-memory store.
class FrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    baseline = gd::RefCounted::liveObjects();
    gd::context().platform = &platform;
    gd::context().audio = &audio;
    gd::context().settings = &settings;
    gd::context().init();
    gd::assets().setRoot(GUMDROP_ASSETS_DIR);
    nativeInit(640, 960);
  }
  void TearDown() override {
    gd::context().shutdown();
    delete gd::Application::instance();
    gd::context().platform = nullptr;
    gd::context().audio = nullptr;
    gd::context().settings = nullptr;
    EXPECT_EQ(gd::RefCounted::liveObjects(), baseline) << "objects leaked";
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) gd::director().mainLoop(1.0f / 60);
  }
  static std::string running() {
    gd::Scene* scene = gd::director().runningScene();
    if (!scene || scene->children().empty()) return "";
    return scene->children().front()->className();
  }
  // A tap at a design point of a screen fitted to a 640 x 960 window.
  static void tap(float x, float y) {
    gd::director().touchBegan(1, {x, 960 - y});
    frames(1);
    gd::director().touchEnded(1, {x, 960 - y});
    frames(1);
  }

  TestPlatform platform;
  gd::RecordingAudio audio;
  gd::SettingsStore settings;
  long baseline = 0;
};

TEST_F(FrontEndTest, PlaysToTheMoldChooserAndFreesEverything) {
  frames(360);
  ASSERT_EQ(running(), "PreMenu");
  // Title -> path choice -> mold chooser (a mold chosen, its star burst still flying) -> Back.
  auto roundTrip = [this] {
    tap(320, 420);  // Start
    ASSERT_EQ(running(), "LayerType");
    frames(60);
    tap(320, 335);  // from scratch
    ASSERT_EQ(running(), "LayerShape");
    tap(475, 460);
    EXPECT_EQ(settings.getInt("shape"), 4);
    gd::director().keyBack();
    frames(1);
    EXPECT_EQ(running(), "PreMenu");
    EXPECT_EQ(gd::director().sceneStack().size(), 1u);
    frames(60);
  };
  roundTrip();
  // The first trip fills the asset caches; after that, replaced screens are freed as the game
  // goes, not only when the engine shuts down.
  const long settled = gd::RefCounted::liveObjects();
  roundTrip();
  EXPECT_EQ(gd::RefCounted::liveObjects(), settled);
}

TEST_F(FrontEndTest, ANewSurfaceOnlyReloadsGraphics) {
  frames(320);
  gd::Application* app = gd::Application::instance();
  gd::Scene* title = gd::director().runningScene();
  nativeInit(640, 960);
  frames(2);
  EXPECT_EQ(gd::Application::instance(), app);
  EXPECT_EQ(gd::director().runningScene(), title);
  EXPECT_EQ(gd::director().sceneStack().size(), 1u);
}

}  // namespace
}  // namespace gumdrop
