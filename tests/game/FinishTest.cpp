#include <gd/gd.h>
#include <gtest/gtest.h>

#include <string>

#include "app/NativeEntry.h"
#include "app/SceneCatalog.h"
#include "scenes/finish/LayerStick.h"

namespace gumdrop {
namespace {

TEST(StickRowTest, AReleaseChoosesTheStickWhoseRowItIsIn) {
  struct Case {
    float y;
    int stick;  // 0: none
  };
  // Rows are 80 points high around each stick, 40 points apart; the edges belong to the gap.
  const Case cases[] = {
      {884, 1},    {923.9f, 1}, {924, 0},    {844.1f, 1},    {844, 0},   {804, 0},
      {803.9f, 2}, {764, 2},    {-3436, 37}, {-3475.9f, 37}, {-3476, 0}, {1000, 0},
  };
  for (const Case& c : cases) {
    int hit = 0;
    for (int i = 1; i <= LayerStick::kSticks; ++i) {
      if (LayerStick::inRow(c.y, LayerStick::stickY(i))) {
        EXPECT_EQ(hit, 0) << "two rows at y " << c.y;
        hit = i;
      }
    }
    EXPECT_EQ(hit, c.stick) << "at y " << c.y;
  }
}

struct QuietPlatform : gd::Platform {
  void log(std::string_view) override {}
  void openURL(const std::string&) override {}
  double now() override { return 0; }
  uint32_t random() override { return rng.next(); }
  gd::SeededRandom rng;
};

// The finishing screens started from the catalog, as the driver's `start` does.
class FinishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gd::context().platform = &platform;
    gd::context().audio = &audio;
    gd::context().settings = &settings;
    gd::context().init();
    gd::assets().setRoot(GUMDROP_ASSETS_DIR);
    settings.setInt("shape", 3);
    settings.setInt("flavor", 4);
    // A small window: drawing is most of a frame's cost, and the layout is the same.
    nativeInit(160, 240);
    frames(1);
  }
  void TearDown() override {
    gd::context().shutdown();
    delete gd::Application::instance();
    gd::context().platform = nullptr;
    gd::context().audio = nullptr;
    gd::context().settings = nullptr;
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) gd::director().mainLoop(1.0f / 60);
  }
  static std::string running() {
    gd::Scene* scene = gd::director().runningScene();
    if (!scene || scene->children().empty()) return "";
    return scene->children().front()->className();
  }
  // A tap at a design point of the running screen.
  static void tap(float x, float y) {
    gd::Node* inner = gd::director().runningScene()->children().front()->getChildByName("innerLayer");
    gd::Vec2 view = gd::director().convertToUI(inner->convertToWorldSpace({x, y}));
    gd::director().touchBegan(1, view);
    frames(1);
    gd::director().touchEnded(1, view);
    frames(1);
  }

  QuietPlatform platform;
  gd::RecordingAudio audio;
  gd::SettingsStore settings;
};

// Back at any finishing screen lets the filled mold go: however many games end there, the
// objects and the picture memory are what one game left behind.
TEST_F(FinishTest, BackFromEachScreenGivesUpTheMold) {
  for (const char* leaveAt : {"LayerStick", "LayerTimer", "LayerPopout"}) {
    SCOPED_TRACE(leaveAt);
    auto game = [&] {
      gd::director().replaceScene(SceneCatalog::make("LayerStick"));
      frames(1);
      ASSERT_EQ(running(), "LayerStick");
      tap(100, 764);  // stick 2
      if (running() != leaveAt) {
        tap(560, 70);  // Next
        ASSERT_EQ(running(), "LayerTimer");
        frames(120);
      }
      if (running() != leaveAt) {
        frames(540);
        ASSERT_EQ(running(), "LayerPopout");
        frames(200);  // mid-jump
      }
      ASSERT_EQ(running(), leaveAt);
      gd::director().keyBack();
      frames(2);
      ASSERT_EQ(running(), "PreMenu");
    };
    game();
    const long objects = gd::RefCounted::liveObjects();
    const long long pixels = gd::Image::liveBytes();
    for (int i = 1; i < 20; ++i) game();
    EXPECT_EQ(gd::RefCounted::liveObjects(), objects);
    EXPECT_EQ(gd::Image::liveBytes(), pixels);
  }
}

}  // namespace
}  // namespace gumdrop
