#include <gd/gd.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/NativeEntry.h"

namespace gumdrop {
namespace {

struct LinePlatform : gd::Platform {
  void log(std::string_view line) override { lines.emplace_back(line); }
  void openURL(const std::string&) override {}
  double now() override { return 0; }
  uint32_t random() override { return rng.next(); }
  std::vector<std::string> lines;
  gd::SeededRandom rng;
};

// A shell may report any surface size: one that no frame buffer can have is logged and changes
// nothing, before the game started and after.
TEST(NativeEntry, SurfaceSizesOutsideTheLimitsAreIgnored) {
  long baseline = gd::RefCounted::liveObjects();
  LinePlatform platform;
  gd::RecordingAudio audio;
  gd::SettingsStore settings;
  gd::context().platform = &platform;
  gd::context().audio = &audio;
  gd::context().settings = &settings;
  gd::context().init();
  gd::assets().setRoot(GUMDROP_ASSETS_DIR);

  const std::pair<int, int> bad[] = {{0, 0}, {-640, 960}, {640, -1}, {100000, 100000}, {16385, 960}};
  for (const auto& [w, h] : bad) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    platform.lines.clear();
    nativeInit(w, h);
    EXPECT_EQ(gd::Application::instance(), nullptr);
    ASSERT_EQ(platform.lines.size(), 1u);
    EXPECT_NE(platform.lines[0].find("ignoring a surface of " + std::to_string(w) + "x"), std::string::npos);
  }
  nativeInit(640, 960);
  ASSERT_NE(gd::Application::instance(), nullptr);
  nativeInit(0, 960);
  EXPECT_EQ(gd::director().frameSize(), (gd::Size{640, 960}));
  gd::director().mainLoop(1.0f / 60);
  EXPECT_EQ(gd::director().frameBuffer().width(), 640);

  gd::context().shutdown();
  delete gd::Application::instance();
  gd::context().platform = nullptr;
  gd::context().audio = nullptr;
  gd::context().settings = nullptr;
  EXPECT_EQ(gd::RefCounted::liveObjects(), baseline) << "objects leaked";
}

}  // namespace
}  // namespace gumdrop
