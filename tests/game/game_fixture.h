// A fresh engine context per game test, set up as a shell sets it up: a platform that records
// the log and the links, recorded audio, an in-memory settings store and the baked package. The
// game starts only when a test asks (startGame); a test of one node or screen gives itself a
// window (window) and builds its own stage. Tear-down ends the game and the context, and fails
// the test when anything it made is still alive or when the engine reported a problem (a
// missing or malformed file, a misused node) that the test did not say it expects.
#pragma once

#include <gd/gd.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/NativeEntry.h"
#include "play_through.h"

namespace gumdrop::test {

struct RecordingPlatform : gd::Platform {
  void log(std::string_view line) override { lines.emplace_back(line); }
  void openURL(const std::string& url) override { links.push_back(url); }
  double now() override { return 0; }

  std::vector<std::string> lines;
  std::vector<std::string> links;
};

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    baseline_ = gd::RefCounted::liveObjects();
    gd::context().platform = &platform;
    gd::context().audio = &audio;
    gd::context().settings = &settings;
    gd::context().init();
    gd::assets().setRoot(GUMDROP_ASSETS_DIR);
  }

  void TearDown() override {
    gd::context().shutdown();
    delete gd::Application::instance();
    gd::context().platform = nullptr;
    gd::context().audio = nullptr;
    gd::context().settings = nullptr;
    EXPECT_EQ(gd::RefCounted::liveObjects(), baseline_) << "objects leaked";
    for (const std::string& line : platform.lines) {
      if (!isEngineProblem(line)) continue;
      bool expected = false;
      for (const std::string& part : expected_) expected = expected || line.find(part) != std::string::npos;
      EXPECT_TRUE(expected) << "the engine reported: " << line;
    }
  }

  // The game as a shell starts it, on a window of width x height points at csf pixels each,
  // with its first frame run.
  static void startGame(int width, int height, float csf = 1) {
    gd::director().setContentScaleFactor(csf);
    nativeInit(int(width * csf), int(height * csf));
    frames(1);
  }
  // A window without the game, for a test that stages its own nodes.
  static void window(int width, int height, float csf = 1) {
    gd::director().setContentScaleFactor(csf);
    gd::director().setFrameSize(int(width * csf), int(height * csf));
  }
  // Engine lines that this test provokes on purpose: those holding `part`.
  void expectEngineLines(const std::string& part) { expected_.push_back(part); }

  // The engine's own reports of a problem, as the driver's tests read them.
  static bool isEngineProblem(std::string_view line) {
    for (std::string_view start :
         {"assets: ", "scene: ", "director: ", "settings: ", "ActionManager: ", "missing sprite frame "}) {
      if (line.starts_with(start)) return true;
    }
    return false;
  }

  static void frames(int n) { playthrough::frames(n); }
  static std::string running() { return playthrough::running(); }
  // A tap at a design point of the running screen, and one on the centre of its node `name`.
  static void tap(float x, float y) { playthrough::tap(x, y); }
  static void tapNode(const std::string& name) { playthrough::tapNode(name); }

  RecordingPlatform platform;
  gd::RecordingAudio audio;
  gd::SettingsStore settings;

 private:
  long baseline_ = 0;
  std::vector<std::string> expected_;
};

}  // namespace gumdrop::test
