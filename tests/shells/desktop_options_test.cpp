/*
 * Checks the desktop command line, both what it accepts and what it refuses, and the size chosen
 * for the default window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/desktop/DesktopOptions.h"

using gumdrop::desktop::DesktopOptions;

namespace {

// Adds the program name in front and passes the arguments as main() would. The result is empty on
// success and holds the message on failure. args must not change once its pointers are taken.
std::optional<std::string> parse(std::vector<std::string> args, DesktopOptions* o) {
  args.insert(args.begin(), "gumdrop");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return DesktopOptions::parse(static_cast<int>(argv.size()), argv.data(), o);
}

}  // namespace

TEST(DesktopOptions, ReadsEveryOption) {
  DesktopOptions o;
  ASSERT_FALSE(parse({"--size", "720x1280", "--fullscreen", "--data", "/tmp/d", "--assets", "pkg", "--seed",
                      "42", "--script", "-", "--player-input", "--verbose", "--no-quit",
                      "--lang", "de", "--no-voice"},
                     &o));
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.assetsDir, "pkg");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.script, "-");
  EXPECT_TRUE(o.playerInput);
  EXPECT_TRUE(o.verbose);
  EXPECT_TRUE(o.noQuit);
  EXPECT_FALSE(o.help || o.version);
  DesktopOptions asks;
  ASSERT_FALSE(parse({"--help", "--version"}, &asks));
  EXPECT_TRUE(asks.help && asks.version);
  EXPECT_EQ(o.language, "de");
  EXPECT_TRUE(o.noVoice);

  DesktopOptions defaults;
  ASSERT_FALSE(parse({}, &defaults));
  EXPECT_EQ(defaults.width, 0);
  EXPECT_FALSE(defaults.seed);
  EXPECT_FALSE(defaults.script);
  EXPECT_FALSE(defaults.playerInput);
  EXPECT_FALSE(defaults.verbose || defaults.noQuit);
  EXPECT_EQ(defaults.language, "");
  EXPECT_FALSE(defaults.noVoice);
}

TEST(DesktopOptions, RejectsBadInputWithAMessage) {
  // --player-input is refused here without a script, though it passes beside --script above.
  const std::vector<std::vector<std::string>> bad = {
      {"--size"},
      {"--size", "640"},
      {"--size", "0x960"},
      {"--size", "640x-1"},
      {"--size", "64ox9"},
      {"--size", "640x960x"},
      {"--seed", "-3"},
      {"--seed", "12abc"},
      {"--data", ""},
      {"--script", ""},
      {"--csf", "2"},
      {"--bogus"},
      {"--size", "99999x2"},
      {"--player-input"},
      {"--lang"},
      {"--lang", ""},
  };
  for (const auto& args : bad) {
    DesktopOptions o;
    // A value no argument here asks for, so a half-applied parse would show.
    o.width = 7;
    auto error = parse(args, &o);
    ASSERT_TRUE(error) << args[0];
    EXPECT_FALSE(error->empty());
    EXPECT_EQ(o.width, 7) << "a failed parse leaves the options alone";
  }
}

TEST(DesktopOptions, DefaultWindowIsTheLargestTwoByThreeThatFits) {
  struct Case {
    // The window is at most 640 x 960 and keeps 2:3 exactly, so it shrinks in steps of 2 x 3. With
    // 721 points of height, 721 / 3 gives 240 whole steps: 480 x 720.
    int availW, availH, w, h;
  } cases[] = {
      {1920, 1032, 640, 960}, {3840, 2160, 640, 960}, {1280, 720, 480, 720},
      {400, 1000, 400, 600},  {1280, 721, 480, 720},  {401, 1000, 400, 600},
  };
  for (auto c : cases) {
    int w = 0, h = 0;
    gumdrop::desktop::fitDefaultWindow(c.availW, c.availH, &w, &h);
    EXPECT_EQ(w, c.w) << c.availW << "x" << c.availH;
    EXPECT_EQ(h, c.h) << c.availW << "x" << c.availH;
    EXPECT_EQ(w * 3, h * 2);
  }
}
