// The headless shell: hosts the game without a window or sound card and drives it with a
// script. Its session starts the game with its platform, a recording audio engine and the
// settings store of the data folder; then it runs frames of exactly 1/60 s as the script says.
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
#include "shells/script/Host.h"
#include "shells/session/Session.h"

namespace gumdrop::headless {

using shell::StartEntry;
using shell::StopEntry;

class HeadlessShell : public script::Host {
 public:
  // `options.data` must name an existing folder.
  HeadlessShell(const HeadlessOptions& options, StartEntry start, std::ostream& err, StopEntry stop = {});
  // Flushes the settings store and shuts the engine context down.
  ~HeadlessShell() override = default;
  HeadlessShell(const HeadlessShell&) = delete;
  HeadlessShell& operator=(const HeadlessShell&) = delete;

  // Installs everything in the engine context and calls the start entry.
  void start() { session_.start(options_.pixelsWide(), options_.pixelsHigh()); }

  void runFrame() override;
  void hold(double) override {}
  void recreateSurface() override;
  std::vector<std::string> takeLog() override { return platform_.record().takeLog(); }
  std::vector<std::string> takeLinks() override { return platform_.record().takeLinks(); }
  gd::RecordingAudio* audioRecord() override { return &audio_; }
  bool canRestart() const override { return session_.canRestart(); }
  long restartGame() override { return session_.restart(); }

 private:
  HeadlessOptions options_;
  HeadlessPlatform platform_;
  gd::RecordingAudio audio_;
  shell::Session session_;
};

// The whole headless program: options (without --headless), the script from its file or from
// `in`, answers on `out`, diagnostics on `err`. Returns the exit status: 0, or 2 after a bad
// option or script line.
int headlessMain(const std::vector<std::string>& args, const StartEntry& start, std::istream& in,
                 std::ostream& out, std::ostream& err, const StopEntry& stop = {});

}  // namespace gumdrop::headless
