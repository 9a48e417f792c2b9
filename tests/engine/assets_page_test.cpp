#include <gtest/gtest.h>

#include <cstring>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "assets/LoadingThread.h"
#include "assets_test_support.h"
#include "gd/assets/Assets.h"

namespace gd {
namespace {

using testing::LogCapture;
using testing::readData;
using testing::ScratchDir;

const std::string kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>corner.png</key><dict>
      <key>frame</key><string>{{240,240},{16,16}}</string>
      <key>sourceSize</key><string>{16,16}</string>
    </dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>page.png</string></dict>
</dict></plist>
)";

std::string text(const std::vector<unsigned char>& bytes) { return {bytes.begin(), bytes.end()}; }

bool samePixels(const Image& a, const Image& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.data(), b.data(), size_t(a.width()) * size_t(a.height()) * 4) == 0;
}

class AtlasPage : public ::testing::Test {
 protected:
  AtlasPage() {
    dir.write("a.plist", kAtlas);
    assets.setRoot(dir.path());
  }
  void writePage(const std::vector<unsigned char>& bytes) { dir.write("page.png", text(bytes)); }
  Ref<Image> eager(const char* dataFile) {
    auto bytes = readData(dataFile);
    return Assets::decodePNG(bytes.data(), bytes.size(), nullptr);
  }

  ScratchDir dir;
  Assets assets;
  LogCapture log;
};

TEST_F(AtlasPage, DecodesOnFirstUseToTheSamePixelsAsAnEagerDecode) {
  for (const char* file : {"ramp.png", "ramp-interlaced.png"}) {
    SCOPED_TRACE(file);
    Assets fresh;
    fresh.setRoot(dir.path());
    writePage(readData(file));
    ASSERT_TRUE(fresh.addSpriteFrames("a.plist"));
    Ref<Texture> page = fresh.spriteFrame("corner.png")->texture;
    EXPECT_EQ(page.get(), fresh.texture("page.png").get());
    EXPECT_FALSE(page->decoded());
    EXPECT_EQ(page->pixelsWide(), 256);
    EXPECT_EQ(page->contentSize(), Size(256, 256));
    EXPECT_TRUE(samePixels(page->image(), *eager(file)));
    EXPECT_TRUE(page->decoded());
  }
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(AtlasPage, ABrokenBodyLogsOneLineWhenFirstUsedAndDrawsNothing) {
  auto good = readData("ramp.png");
  auto flipped = good;
  flipped[flipped.size() - 30] ^= 0x5A;  // inside the compressed pixels
  const std::pair<const char*, std::vector<unsigned char>> cases[] = {
      {"cut after the header", std::vector<unsigned char>(good.begin(), good.begin() + 60)},
      {"corrupt pixels", flipped},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    log.lines.clear();
    writePage(bytes);
    Assets fresh;
    fresh.setRoot(dir.path());
    ASSERT_TRUE(fresh.addSpriteFrames("a.plist"));
    Ref<Texture> page = fresh.spriteFrame("corner.png")->texture;
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(page->image().empty());
    EXPECT_TRUE(page->image().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.count("page.png"), 1);
  }
}

TEST_F(AtlasPage, ABadHeaderIsReportedWhenTheAtlasIsAdded) {
  auto bytes = readData("ramp.png");
  bytes[12] = 'X';  // the IHDR chunk's name
  writePage(bytes);
  EXPECT_FALSE(assets.addSpriteFrames("a.plist"));
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.count("page.png"), 1);
  EXPECT_FALSE(assets.addSpriteFrames("a.plist"));
  EXPECT_FALSE(assets.texture("page.png"));
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(AtlasPage, PagesDroppedBeforeUseLeaveNothingBehind) {
  writePage(readData("ramp.png"));
  long before = RefCounted::liveObjects();
  for (int i = 0; i < 8; ++i) {
    Assets fresh;
    fresh.setRoot(dir.path());
    ASSERT_TRUE(fresh.addSpriteFrames("a.plist"));
  }
  EXPECT_EQ(RefCounted::liveObjects(), before);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(AtlasPage, ReloadReadsTheCurrentFileEvenBeforeFirstUse) {
  writePage(readData("ramp.png"));
  ASSERT_TRUE(assets.addSpriteFrames("a.plist"));
  Ref<Texture> page = assets.texture("page.png");
  writePage(readData("ramp-interlaced.png"));
  assets.reloadTextures();
  EXPECT_TRUE(samePixels(page->image(), *eager("ramp-interlaced.png")));

  // A file that no longer decodes leaves the texels as they were.
  writePage(std::vector<unsigned char>(40, 'x'));
  assets.reloadTextures();
  EXPECT_EQ(log.count("page.png"), 1);
  EXPECT_TRUE(samePixels(page->image(), *eager("ramp-interlaced.png")));
}

// A picture preloaded decodes as an atlas page does, to the bytes of an eager decode; a file
// that cannot be one is left to texture(), which reports it once.
TEST_F(AtlasPage, PreloadedPicturesDecodeInTheBackgroundAndLeaveFailuresToTheirUse) {
  dir.write("ramp.png", text(readData("ramp.png")));
  dir.write("junk.png", "not a picture");
  for (const char* name : {"ramp.png", "junk.png", "absent.png", "../outside.png"}) assets.preloadTexture(name);
  EXPECT_TRUE(log.lines.empty());
  Ref<Texture> ramp = assets.texture("ramp.png");
  ASSERT_TRUE(ramp);
  EXPECT_EQ(ramp->pixelsWide(), 256);
  EXPECT_TRUE(samePixels(ramp->image(), *eager("ramp.png")));
  assets.preloadTexture("ramp.png");
  EXPECT_EQ(ramp.get(), assets.texture("./ramp.png").get());
  for (const char* name : {"junk.png", "absent.png"}) {
    SCOPED_TRACE(name);
    testing::expectFailsWithOneLine(log, name, [&](const std::string& n) { return assets.texture(n); });
  }
}

#if defined(__linux__)
// A page decoded ahead of need must not compete with the frame's thread for its core; a reload,
// which its caller waits for, must not be held below the caller either.
TEST(LoadingThread, RunsBelowTheCallerOnlyAheadOfNeed) {
  auto niceOfThisThread = [] { return getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid))); };
  int caller = niceOfThisThread();
  for (auto [priority, expected] : {std::pair{LoadPriority::Background, 19}, std::pair{LoadPriority::Awaited, caller}}) {
    int seen = -100;
    startLoadingThread([&] { seen = niceOfThisThread(); }, priority).join();
    EXPECT_EQ(seen, expected);
  }
  EXPECT_EQ(niceOfThisThread(), caller);
}
#endif

}  // namespace
}  // namespace gd
