#include <string>
#include <utility>

#include "game_fixture.h"

namespace gumdrop {
namespace {

using NativeEntry = test::GameTest;

// A shell may report any surface size: one that no frame buffer can have is logged and changes
// nothing, before the game started and after.
TEST_F(NativeEntry, SurfaceSizesOutsideTheLimitsAreIgnored) {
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
}

}  // namespace
}  // namespace gumdrop
