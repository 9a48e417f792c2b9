#include <gd/gd.h>
#include <gtest/gtest.h>

#include <string>

#include "app/NativeEntry.h"
#include "app/SceneCatalog.h"
#include "scenes/finish/LayerStick.h"

namespace gumdrop {
namespace {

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

// The stick list as the screen builds it: a point chooses the stick whose row it lies in, at
// any x; the rows are 80 points high around each stick, 40 apart, and the edges belong to the
// gap.
TEST_F(FinishTest, APointChoosesTheStickWhoseRowItIsIn) {
  chooser::Gesture gesture;
  gd::Ref<Picker> list = Picker::create(LayerStick::sticks(), gesture);
  ASSERT_EQ(list->items().size(), 37u);
  const struct {
    float x, y;
    int stick;  // 0: none
  } cases[] = {
      {140, 884, 1},    {140, 923.9f, 1}, {140, 924, 0},    {-500, 844.1f, 1}, {140, 844, 0},
      {140, 804, 0},    {900, 803.9f, 2}, {140, 764, 2},    {140, -3436, 37},  {140, -3475.9f, 37},
      {140, -3476, 0},  {140, 1000, 0},
  };
  for (const auto& c : cases) {
    gd::Sprite* hit = list->itemAt({c.x, c.y});
    EXPECT_EQ(hit ? hit->tag() : 0, c.stick) << "at " << c.x << ", " << c.y;
  }
  // Scrolled by 3500, sticks 30 to 37 stand in the design area.
  list->setPosition(0, 3500);
  EXPECT_EQ(list->itemAt({140, 904})->tag(), 30);
  EXPECT_EQ(list->itemAt({140, 64})->tag(), 37);
}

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
