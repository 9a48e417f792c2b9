#include <gtest/gtest.h>

#include "assets_test_support.h"
#include "gd/assets/Assets.h"

namespace gd {
namespace {

using testing::LogCapture;
using testing::ScratchDir;

TEST(AssetsPackage, FindStaysInsideTheRoot) {
  ScratchDir dir;
  dir.write("a.txt", "x");
  dir.write("sub/b.txt", "y");
  dir.write("../outside.txt", "z");
  Assets assets;
  assets.setRoot(dir.path());
  EXPECT_EQ(assets.find("a.txt"), dir / "a.txt");
  EXPECT_EQ(assets.find("sub/b.txt"), dir / "sub/b.txt");
  const std::string absolute = (dir / "a.txt").string();
  for (const std::string& name :
       {std::string(), std::string("missing.txt"), std::string("sub"), std::string("../outside.txt"),
        std::string("sub/../../outside.txt"), absolute, std::string("/etc/passwd")})
    EXPECT_FALSE(assets.find(name)) << name;
  std::filesystem::remove(dir.path().parent_path() / "outside.txt");
}

TEST(AssetsPackage, TexturesAreSharedAndFailuresLogOnce) {
  ScratchDir dir;
  dir.copyData("rgba.png", "rgba.png");
  auto bytes = testing::readData("rgba.png");
  dir.write("cut.png", std::string(bytes.begin(), bytes.begin() + 40));
  Assets assets;
  assets.setRoot(dir.path());
  LogCapture log;

  Ref<Texture> a = assets.texture("rgba.png");
  ASSERT_TRUE(a);
  EXPECT_EQ(a.get(), assets.texture("./rgba.png").get());
  EXPECT_EQ(a->pixelsWide(), 2);
  EXPECT_TRUE(log.lines.empty());

  for (const char* name : {"cut.png", "nothing.png", "../rgba.png"}) {
    SCOPED_TRACE(name);
    expectFailsWithOneLine(log, name, [&](const std::string& n) { return assets.texture(n); });
  }
}

TEST(AssetsPackage, ReloadReplacesTexelsInPlace) {
  ScratchDir dir;
  dir.copyData("rgba.png", "t.png");
  Assets assets;
  assets.setRoot(dir.path());
  Ref<Texture> t = assets.texture("t.png");
  ASSERT_TRUE(t);
  dir.copyData("palette.png", "t.png");
  assets.reloadTextures();
  EXPECT_EQ(t->pixelsWide(), 3);
  EXPECT_EQ(t->image().at(1, 0), 0x80000080u);
}

}  // namespace
}  // namespace gd
