// A small stand-in for the game that the shell tests host: one scene whose layer reports every
// touch (in window and design points) to the log, plays sounds, opens a link from its button,
// ends the program on Back, and holds one node of each kind the driver describes.
#pragma once

#include <memory>
#include <string>

#include "shells/headless/HeadlessShell.h"

namespace gumdrop::testing {

struct TestGameOptions {
  // Without an innerLayer the driver must fall back to the game's fitting rule.
  bool innerLayer = true;
};

class TestGame {
 public:
  explicit TestGame(TestGameOptions options = {});
  ~TestGame();

  // The start entry to hand to the headless shell.
  headless::StartEntry startEntry();
  // Frees the application object, so that the next start makes the game afresh.
  headless::StopEntry stopEntry();

 private:
  void start(int widthPixels, int heightPixels);

  TestGameOptions options_;
  struct App;
  std::unique_ptr<App> app_;
};

}  // namespace gumdrop::testing
