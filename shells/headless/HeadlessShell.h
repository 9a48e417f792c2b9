// The headless shell: hosts the game without a window or sound card and drives it with a
// script. It installs its platform, a recording audio engine and the settings store of the
// data folder in the engine context, sets the window metrics, calls the game's start entry
// with the surface size in pixels, writes `retina` into the store (true at two pixels per
// point) and then runs frames of exactly 1/60 s as the script says.
//
//   return headlessMain(args, gumdrop::nativeInit, std::cin, std::cout, std::cerr);
//
// The start entry is a parameter so that tests can host a small scene of their own.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "HeadlessOptions.h"
#include "HeadlessPlatform.h"
#include "gd/audio/RecordingAudio.h"
#include "gd/storage/SettingsStore.h"
#include "shells/script/Host.h"

namespace gumdrop::headless {

using StartEntry = std::function<void(int widthPixels, int heightPixels)>;
// Frees what the start entry made (its application object) once the engine context has been shut
// down, so that the game can be started afresh in the same process; empty when it cannot.
using StopEntry = std::function<void()>;

class HeadlessShell : public script::Host {
 public:
  // `options.data` must name an existing folder.
  HeadlessShell(const HeadlessOptions& options, StartEntry start, std::ostream& err, StopEntry stop = {});
  // Flushes the settings store and shuts the engine context down.
  ~HeadlessShell() override;
  HeadlessShell(const HeadlessShell&) = delete;
  HeadlessShell& operator=(const HeadlessShell&) = delete;

  // Installs everything in the engine context and calls the start entry.
  void start();

  void runFrame() override;
  void hold(double) override {}
  void recreateSurface() override;
  std::vector<std::string> takeLog() override { return platform_.record().takeLog(); }
  std::vector<std::string> takeLinks() override { return platform_.record().takeLinks(); }
  gd::RecordingAudio* audioRecord() override { return &audio_; }
  bool canRestart() const override { return bool(stop_); }
  long restartGame() override;

 private:
  HeadlessOptions options_;
  StartEntry start_;
  StopEntry stop_;
  HeadlessPlatform platform_;
  gd::RecordingAudio audio_;
  gd::SettingsStore settings_;
  bool started_ = false;
  long liveBeforeStart_ = 0;  // objects alive before the game was first started
};

// The whole headless program: options (without --headless), the script from its file or from
// `in`, answers on `out`, diagnostics on `err`. Returns the exit status: 0, or 2 after a bad
// option or script line.
int headlessMain(const std::vector<std::string>& args, const StartEntry& start, std::istream& in,
                 std::ostream& out, std::ostream& err, const StopEntry& stop = {});

}  // namespace gumdrop::headless
