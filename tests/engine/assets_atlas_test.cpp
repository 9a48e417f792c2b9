#include <gtest/gtest.h>

#include "assets_test_support.h"
#include "gd/assets/Assets.h"

namespace gd {
namespace {

using testing::LogCapture;
using testing::ScratchDir;

std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
         "</dict></plist>\n";
}

const std::string kFormat2 = plist(R"(
  <key>frames</key><dict>
    <key>plain.png</key><dict>
      <key>frame</key><string>{{0,0},{2,3}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{2,3}}</string>
      <key>sourceSize</key><string>{2,3}</string>
    </dict>
    <key>trimmed.png</key><dict>
      <key>frame</key><string>{{2,0},{3,2}}</string>
      <key>offset</key><string>{ 0.5, -1 }</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{1,3},{3,2}}</string>
      <key>sourceSize</key><string>{4,6}</string>
    </dict>
    <key>rotated.png</key><dict>
      <key>frame</key><string>{{5,2},{4,3}}</string>
      <key>offset</key><string>{1,0}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{6,3}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string>
  </dict>)");

void expectFrame(const SpriteFrame* f, Rect rect, bool rotated, Vec2 offset, Size original) {
  ASSERT_TRUE(f);
  EXPECT_EQ(f->rect, rect) << f->name;
  EXPECT_EQ(f->rotated, rotated) << f->name;
  EXPECT_EQ(f->offset, offset) << f->name;
  EXPECT_EQ(f->originalSize, original) << f->name;
}

class Atlas : public ::testing::Test {
 protected:
  Atlas() {
    dir.copyData("atlas.png", "sheet.png");
    assets.setRoot(dir.path());
  }
  ScratchDir dir;
  Assets assets;
  LogCapture log;
};

TEST_F(Atlas, TrimmedAndRotatedFramesKeepTheirGeometry) {
  dir.write("a.plist", kFormat2);
  ASSERT_TRUE(assets.addSpriteFrames("a.plist"));
  expectFrame(assets.spriteFrame("plain.png"), {0, 0, 2, 3}, false, {0, 0}, {2, 3});
  expectFrame(assets.spriteFrame("trimmed.png"), {2, 0, 3, 2}, false, {0.5f, -1}, {4, 6});
  // Stored turned, the 4x3 picture covers 3x4 texels from (5,2): exactly to the sheet's edge.
  expectFrame(assets.spriteFrame("rotated.png"), {5, 2, 4, 3}, true, {1, 0}, {6, 3});
  EXPECT_EQ(assets.spriteFrame("plain.png")->texture.get(), assets.texture("sheet.png").get());
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(Atlas, OlderAndNewerKeySetsLoad) {
  dir.write("old.plist", plist(R"(
    <key>frames</key><dict>
      <key>o.png</key><dict>
        <key>x</key><integer>1</integer><key>y</key><integer>2</integer>
        <key>width</key><integer>3</integer><key>height</key><real>4</real>
        <key>offsetX</key><real>-0.5</real><key>offsetY</key><real>1</real>
        <key>originalWidth</key><integer>-6</integer>
      </dict>
    </dict>
    <key>metadata</key><dict><key>format</key><integer>0</integer></dict>)"));
  // No metadata texture name: the plist's own name with .png.
  dir.copyData("atlas.png", "old.png");
  dir.write("sub/new.plist", plist(R"(
    <key>frames</key><dict>
      <key>n.png</key><dict>
        <key>aliases</key><array><string>n-alias.png</string></array>
        <key>spriteOffset</key><string>{1,1}</string>
        <key>spriteSize</key><string>{2,5}</string>
        <key>spriteSourceSize</key><string>{4,7}</string>
        <key>textureRect</key><string>{{3,1},{2,5}}</string>
        <key>textureRotated</key><true/>
      </dict>
    </dict>
    <key>metadata</key><dict><key>realTextureFileName</key><string>sheet.png</string></dict>)"));
  dir.copyData("atlas.png", "sub/sheet.png");

  ASSERT_TRUE(assets.addSpriteFrames("old.plist"));
  expectFrame(assets.spriteFrame("o.png"), {1, 2, 3, 4}, false, {-0.5f, 1}, {6, 4});
  ASSERT_TRUE(assets.addSpriteFrames("sub/new.plist"));
  expectFrame(assets.spriteFrame("n.png"), {3, 1, 2, 5}, true, {1, 1}, {4, 7});
  EXPECT_EQ(assets.spriteFrame("n-alias.png").get(), assets.spriteFrame("n.png").get());
  EXPECT_EQ(assets.spriteFrame("n.png")->texture.get(), assets.texture("sub/sheet.png").get());
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(Atlas, MissingTextureAddsNothing) {
  std::string text = kFormat2;
  text.replace(text.find("sheet.png"), 9, "gone.png");
  dir.write("a.plist", text);
  EXPECT_FALSE(assets.addSpriteFrames("a.plist"));
  EXPECT_EQ(log.count("gone.png"), 1);
  log.lines.clear();
  EXPECT_FALSE(assets.spriteFrame("plain.png"));
}

TEST_F(Atlas, MalformedFilesAreRejectedWhole) {
  dir.write("good.plist", kFormat2);
  ASSERT_TRUE(assets.addSpriteFrames("good.plist"));
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = kFormat2;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  const std::pair<const char*, std::string> cases[] = {
      {"not XML", "<plist><dict><key>frames</key>"},
      {"no frames", plist("<key>metadata</key><dict/>")},
      {"bad rect", replaced("{{0,0},{2,3}}", "{{0,0},{2}}")},
      {"bad number", replaced("{{2,0},{3,2}}", "{{2,0},{x,2}}")},
      {"key without value", replaced("<key>rotated</key><true/>", "<key>rotated</key>")},
      {"outside the sheet", replaced("{{5,2},{4,3}}", "{{6,2},{4,3}}")},
      {"negative size", replaced("{{0,0},{2,3}}", "{{0,0},{-2,3}}")},
      {"binary junk", std::string("bplist00\xff\x01\x02", 11)},
      // Numbers a float cannot hold would become infinities: an untouchable, undrawable frame.
      {"offset beyond float", replaced("{ 0.5, -1 }", "{ 0.5, -1e39 }")},
      {"size beyond float", replaced("<string>{4,6}</string>", "<string>{4e40,6}</string>")},
      {"far out of range", replaced("<string>{6,3}</string>", "<string>{6,1e7}</string>")},
      {"not a number", replaced("{1,0}", "{nan,0}")},
      {"infinite", replaced("{1,0}", "{inf,0}")},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    log.lines.clear();
    dir.write("bad.plist", text);
    Assets fresh;
    fresh.setRoot(dir.path());
    EXPECT_FALSE(fresh.addSpriteFrames("bad.plist"));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.count("bad.plist"), 1);
    EXPECT_TRUE(fresh.spriteFrame("plain.png") == nullptr);
  }
  // A failed load leaves earlier frames alone.
  EXPECT_FALSE(assets.addSpriteFrames("bad.plist"));
  EXPECT_TRUE(assets.spriteFrame("plain.png"));
}

TEST_F(Atlas, MissingFrameLogsOnce) {
  EXPECT_FALSE(assets.spriteFrame("nope.png"));
  EXPECT_FALSE(assets.spriteFrame("nope.png"));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "missing sprite frame nope.png");
}

TEST_F(Atlas, WholeTextureFrameCoversTheTexture) {
  Ref<SpriteFrame> f = SpriteFrame::wholeTexture(assets.texture("sheet.png"), "sheet.png");
  expectFrame(f, {0, 0, 8, 8}, false, {0, 0}, {8, 8});
  EXPECT_FALSE(SpriteFrame::wholeTexture(nullptr, "none")->texture);
}

}  // namespace
}  // namespace gd
