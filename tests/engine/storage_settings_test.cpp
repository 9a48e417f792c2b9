#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "assets_test_support.h"
#include "gd/storage/SettingsStore.h"

namespace gd {
namespace {

using testing::LogCapture;
using testing::ScratchDir;

TEST(Settings, DefaultsThenPersistAcrossRestart) {
  ScratchDir dir;
  LogCapture log;
  auto file = dir / "deep/er/settings.txt";
  {
    SettingsStore s(file);
    EXPECT_FALSE(s.getBool("mute_music"));
    EXPECT_EQ(s.getInt("shape"), 0);
    s.setBool("mute_music", true);
    s.setInt("shape", 4);
    s.setInt("max", INT32_MAX);
    s.setInt("min", INT32_MIN);
    ASSERT_TRUE(s.flush());
  }
  SettingsStore again(file);
  EXPECT_TRUE(again.getBool("mute_music"));
  EXPECT_EQ(again.getInt("shape"), 4);
  EXPECT_EQ(again.getInt("max"), INT32_MAX);
  EXPECT_EQ(again.getInt("min"), INT32_MIN);
  // A key read as the other type gives that type's default.
  EXPECT_EQ(again.getInt("mute_music"), 0);
  EXPECT_FALSE(again.getBool("shape"));
  EXPECT_EQ(
      dir.read("deep/er/settings.txt"),
      "# gumdrop settings\nint max 2147483647\nint min -2147483648\nbool mute_music true\nint shape 4\n");
  // The temporary file was renamed into place: the folder holds the settings file alone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "deep/er"), {}), 1);
  EXPECT_TRUE(log.lines.empty());
}

// Any UTF-8 text survives a flush and a restart, and each value stays on its own line, so no
// value can forge another entry.
TEST(Settings, StringsOfAnyTextRoundTrip) {
  const std::pair<const char*, std::string> cases[] = {
      {"plain", "de"},
      {"empty", ""},
      {"blanks at both ends", "  two  words\t"},
      {"quotes and backslashes", "say \"hi\" \\ back\\"},
      {"a forged entry", "x\"\nint shape 6\nstring y \""},
      {"line ends", "a\r\nb\rc\n"},
      {"other controls and NUL", std::string("bell\a nul\0 del\x7f esc\x1b", 20)},
      {"a comment sign", "# not a comment"},
      {"non-ASCII", "\xc5\xbc\xc3\xb3\xc5\x82w \xe2\x80\xa8 \xf0\x9f\x8d\xad"},
      {"the longest", std::string(SettingsStore::kMaxStringSize, '\n')},
  };
  for (const auto& [what, value] : cases) {
    SCOPED_TRACE(what);
    ScratchDir dir;
    LogCapture log;
    {
      SettingsStore s(dir / "s.txt");
      s.setString("text", value);
      s.setInt("shape", 2);
      EXPECT_EQ(s.getString("text"), value);
      ASSERT_TRUE(s.flush());
    }
    SettingsStore again(dir / "s.txt");
    EXPECT_EQ(again.getString("text", "fallback"), value);
    EXPECT_EQ(again.getInt("shape"), 2);
    EXPECT_EQ(again.values().size(), 2u);
    EXPECT_TRUE(log.lines.empty());
  }
}

TEST(Settings, StringsBesideAnOlderFile) {
  ScratchDir dir;
  const std::string older = "# gumdrop settings\nint adHeight 0\nbool mute_music true\nint shape 4\n";
  dir.write("s.txt", older);
  SettingsStore s(dir / "s.txt");
  EXPECT_EQ(s.getString("language"), "");
  EXPECT_EQ(s.getString("language", "en"), "en");
  EXPECT_EQ(s.getString("shape", "en"), "en");  // another type reads as absent
  s.setString("language", "fr");
  EXPECT_EQ(s.getInt("language"), 0);
  EXPECT_FALSE(s.getBool("language"));
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(
      dir.read("s.txt"),
      "# gumdrop settings\nint adHeight 0\nstring language \"fr\"\nbool mute_music true\nint shape 4\n");

  // Hand-written lines: blanks around the quoted text, any case of hex digit, CRLF.
  dir.write("s.txt", "string  a   \"x y\"  \r\nstring b \"\\x1B\\x7f\"\n");
  SettingsStore edited(dir / "s.txt");
  EXPECT_EQ(edited.getString("a"), "x y");
  EXPECT_EQ(edited.getString("b"), "\x1b\x7f");
}

TEST(Settings, StringsThatCannotBeKeptAreRefused) {
  ScratchDir dir;
  LogCapture log;
  SettingsStore s(dir / "s.txt");
  s.setString("language", "es");
  for (const std::string& bad : {std::string("\xff"), std::string("\xc3"), std::string("\xed\xa0\x80"),
                                 std::string(SettingsStore::kMaxStringSize + 1, 'a')})
    s.setString("language", bad);
  s.setString("two words", "x");
  EXPECT_EQ(log.lines.size(), 5u);
  EXPECT_EQ(s.getString("language"), "es");
  EXPECT_EQ(s.values().size(), 1u);
}

TEST(Settings, FlushWritesOnlyWhenSomethingChangedOrTheFileIsMissing) {
  ScratchDir dir;
  auto file = dir / "s.txt";
  SettingsStore s(file);
  ASSERT_TRUE(s.flush());  // creates the file even with nothing set
  EXPECT_EQ(dir.read("s.txt"), "# gumdrop settings\n");
  s.setBool("setup_1", true);
  ASSERT_TRUE(s.flush());
  // Someone else's edit survives a flush that has nothing to write.
  dir.write("s.txt", "bool setup_1 true\nint adHeight 50\n");
  s.setBool("setup_1", true);
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(dir.read("s.txt"), "bool setup_1 true\nint adHeight 50\n");

  SettingsStore memory;
  memory.setInt("x", 1);
  EXPECT_TRUE(memory.flush());
  EXPECT_EQ(memory.getInt("x"), 1);
}

TEST(Settings, UnknownKeysAndCommentsAreKept) {
  ScratchDir dir;
  dir.write("s.txt",
            "# gumdrop settings\n\n# a note\nint shell.banner-height_2 7\r\nbool  retina   true  \n");
  SettingsStore s(dir / "s.txt");
  EXPECT_EQ(s.getInt("shell.banner-height_2"), 7);
  EXPECT_TRUE(s.getBool("retina"));
  s.setInt("flavor", 3);
  ASSERT_TRUE(s.flush());
  SettingsStore again(dir / "s.txt");
  EXPECT_EQ(again.getInt("shell.banner-height_2"), 7);
  EXPECT_TRUE(again.getBool("retina"));
  EXPECT_EQ(again.getInt("flavor"), 3);
}

// The temporary file is a new one of the writer's own: whatever stands under the names such files
// take is never opened, followed or truncated, and only a stale file of a game that died in the
// middle of a flush is cleared away.
TEST(Settings, TemporaryFilesAreNeverOpenedInPlace) {
  using std::filesystem::path;
  struct Case {
    const char* what;
    const char* name;  // what stands in the folder beside s.txt
    std::function<void(const path& at, const path& victim)> make;
    bool removed;  // cleared away by the flush
  };
  auto regular = [](std::filesystem::file_time_type::duration age) {
    return [age](const path& at, const path&) {
      std::ofstream(at) << "# gumdrop settings\nint stick 9\nint half";
      std::filesystem::last_write_time(at, std::filesystem::file_time_type::clock::now() - age);
    };
  };
  const Case cases[] = {
      {"a stale file from a crash", "s.txt.tmp", regular(std::chrono::hours(1)), true},
      {"a stale file of this store's naming", "s.txt.1-00000000deadbeef.tmp", regular(std::chrono::hours(1)),
       true},
      {"another game's file, being written", "s.txt.1-00000000deadbeef.tmp", regular({}), false},
      {"a link to another file of the user's", "s.txt.tmp",
       [](const path& at, const path& victim) { std::filesystem::create_symlink(victim, at); }, false},
      {"a dangling link", "s.txt.tmp",
       [](const path& at, const path& victim) {
         std::filesystem::remove(victim);
         std::filesystem::create_symlink(victim, at);
       },
       false},
      {"a FIFO", "s.txt.tmp", [](const path& at, const path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
       false},
      {"a folder", "s.txt.tmp", [](const path& at, const path&) { std::filesystem::create_directory(at); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    LogCapture log;
    dir.write("s.txt", "# gumdrop settings\nint stick 12\n");
    dir.write("victim.txt", "the user's own words\n");
    bool victimExisted = true;
    c.make(dir / c.name, dir / "victim.txt");
    victimExisted = std::filesystem::exists(dir / "victim.txt");
    SettingsStore s(dir / "s.txt");
    EXPECT_EQ(s.getInt("stick"), 12);
    s.setInt("stick", 13);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(SettingsStore(dir / "s.txt").getInt("stick"), 13);
    EXPECT_TRUE(log.lines.empty());
    if (victimExisted)
      EXPECT_EQ(dir.read("victim.txt"), "the user's own words\n");
    else
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "victim.txt")));
    EXPECT_EQ(std::filesystem::symlink_status(dir / c.name).type() == std::filesystem::file_type::not_found,
              c.removed);
    // Nothing of the flush's own is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "s.txt" || name == "victim.txt" || name == c.name) << name;
    }
  }
}

TEST(Settings, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
  const std::pair<const char*, std::string> cases[] = {
      {"bad bool", "bool mute_music maybe\n"},
      {"too big", "int shape 2147483648\n"},
      {"too small", "int shape -2147483649\n"},
      {"not a number", "int shape 12x\n"},
      {"plus sign", "int shape +3\n"},
      {"unknown type", "float shape 1.5\n"},
      {"missing value", "bool mute_music\n"},
      {"extra field", "bool mute music true\n"},
      {"bad key", "int sh@pe 1\n"},
      {"not UTF-8", "int shape 1\n\xff\xfe\x80garbage\n"},
      {"NUL byte", std::string("int shape 1\n\0\n", 14)},
      {"string without quotes", "string language de\n"},
      {"string without a value", "string language\n"},
      {"unterminated string", "string language \"de\n"},
      {"escaped last quote", "string language \"de\\\"\n"},
      {"quote inside", "string language \"d\"e\"\n"},
      {"text after the quote", "string language \"de\" x\n"},
      {"unknown escape", "string language \"\\q\"\n"},
      {"short hex escape", "string language \"\\x7\"\n"},
      {"hex escape past ASCII", "string language \"\\xc3\\xa9\"\n"},
      {"raw control in a string", "string language \"a\tb\"\n"},
      {"bad key of a string", "string l@ng \"de\"\n"},
      {"string too long",
       "string language \"" + std::string(SettingsStore::kMaxStringSize + 1, 'a') + "\"\n"},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    ScratchDir dir;
    LogCapture log;
    std::string damaged = "int flavor 5\n" + text;
    dir.write("s.txt", damaged);
    dir.write("s.txt.damaged-1", "older damage");
    SettingsStore s(dir / "s.txt");
    EXPECT_EQ(s.getInt("flavor"), 0);
    EXPECT_TRUE(s.values().empty());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.count((dir / "s.txt").string()), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "s.txt"));
    EXPECT_EQ(dir.read("s.txt.damaged-1"), "older damage");
    EXPECT_EQ(dir.read("s.txt.damaged-2"), damaged);
    // The next flush starts a fresh file beside the one set aside.
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(dir.read("s.txt"), "# gumdrop settings\n");
  }
}

// Whatever stands where the file should be, start-up neither throws, blocks nor fills memory.
TEST(Settings, AnythingButASaneRegularFileIsSetAside) {
  const std::pair<const char*, std::function<void(const std::filesystem::path&)>> cases[] = {
      {"folder", [](const auto& p) { std::filesystem::create_directories(p / "inside"); }},
      {"FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"link to an endless device", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"too large",
       [](const auto& p) {
         std::string big = "# gumdrop settings\n";
         while (big.size() <= SettingsStore::kMaxFileSize) big += "int flavor 5\n";
         std::ofstream(p) << big;
       }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    ScratchDir dir;
    LogCapture log;
    make(dir / "s.txt");
    SettingsStore s(dir / "s.txt");
    EXPECT_TRUE(s.values().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.count((dir / "s.txt").string()), 1);
    EXPECT_EQ(log.count("s.txt.damaged-1"), 1);
    EXPECT_NE(std::filesystem::symlink_status(dir / "s.txt.damaged-1").type(),
              std::filesystem::file_type::not_found);
    s.setInt("flavor", 2);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(SettingsStore(dir / "s.txt").getInt("flavor"), 2);
  }
}

TEST(Settings, KeysThatCannotBeWrittenBackAreRefused) {
  ScratchDir dir;
  LogCapture log;
  SettingsStore s(dir / "s.txt");
  for (const char* key : {"", "two words", "line\nbreak", "int x 1"}) {
    s.setInt(key, 1);
    s.setBool(key, true);
  }
  EXPECT_TRUE(s.values().empty());
  EXPECT_EQ(log.lines.size(), 8u);
  EXPECT_TRUE(SettingsStore::isValidKey("shell.banner-height_2"));
  EXPECT_FALSE(SettingsStore::isValidKey("two words"));
  ASSERT_TRUE(s.flush());
  EXPECT_TRUE(SettingsStore(dir / "s.txt").values().empty());
}

TEST(Settings, UnwritableLocationFailsAndKeepsTheChange) {
  ScratchDir dir;
  dir.write("blocker", "a file where a folder should be");
  LogCapture log;
  SettingsStore s(dir / "blocker/s.txt");
  s.setInt("shape", 2);
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(s.getInt("shape"), 2);
  // Once the way is clear the pending change is written.
  std::filesystem::remove(dir / "blocker");
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(SettingsStore(dir / "blocker/s.txt").getInt("shape"), 2);
}

}  // namespace
}  // namespace gd
