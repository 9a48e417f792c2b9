// One run of the game in a shell: the start-up every shell shares. It installs the shell's
// platform and audio, the settings store of the data folder and the package in the engine
// context, seeds the random source, sets the window metrics, calls the game's start entry and,
// once the game has started, writes `retina` as the shell contract asks; then it tears all of
// it down again. A shell keeps what only it has (its window, its own input and frame pacing).
//
//   Session session({&platform, &audio, dataDir, packageDir, seed, csf}, nativeInit, nativeStop);
//   session.start(pixelsWide, pixelsHigh);
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gd/audio/AudioEngine.h"
#include "gd/platform/Platform.h"
#include "gd/storage/SettingsStore.h"

namespace gumdrop::shell {

// The game's start entry, called with the drawing surface's size in pixels each time a surface
// has been created.
using StartEntry = std::function<void(int widthPixels, int heightPixels)>;
// Frees what the start entry made (its application object) once the engine context has been shut
// down, so that the game can be started afresh in the same process; empty when it cannot.
using StopEntry = std::function<void()>;

struct SessionSetup {
  gd::Platform* platform = nullptr;  // the shell's, kept by it
  gd::AudioEngine* audio = nullptr;  // the shell's; null: the engine's silence
  std::filesystem::path dataDir;     // holds settings.txt; made when missing
  std::filesystem::path packageDir;  // the application package
  uint64_t seed = 1;                 // of the game's random source
  float csf = 1;                     // pixels per point
  bool parentalGate = false;         // a player's shell: the gate before the store links is on
                                     // for a new player
};

class Session {
 public:
  Session(SessionSetup setup, StartEntry start, StopEntry stop = {});
  // stop()
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Fills the engine context in; start() does it when it has not been done. A shell that sets
  // the engine up further before the game starts (the renderer's threads) calls it first.
  void install();
  // Before install(): the language the shell was asked for (--lang, ?lang=; empty: none) and
  // the system's locales, most wanted first (none from the headless shell, which never reads
  // them), among which the game chooses when it launches.
  void setLanguages(std::string option, std::vector<std::string> system);
  // The audio engine, for a shell that opens its sound once the context (and so its log) is up.
  void setAudio(gd::AudioEngine* audio);
  // Installs, sets the frame size and calls the start entry; then writes `retina` (true at two
  // pixels per point) and flushes the store.
  void start(int pixelsWide, int pixelsHigh);
  // A new drawing surface: the start entry again, which keeps the running game; once the game
  // has ended and the session can restart it, a new game instead.
  void surfaceCreated(int pixelsWide, int pixelsHigh);
  // Ends the game and starts a new one on the last surface; the new game draws on from the same
  // random sequence. Returns how many objects the old game left alive (0 when it freed
  // everything), or -1 when there is no stop entry to free it with.
  long restart();
  bool canRestart() const { return bool(stop_); }
  // Flushes the store, shuts the engine context down, frees the game and takes the shell's
  // services out of the context. Nothing happens when it is not installed.
  void stop();

  bool installed() const { return installed_; }
  bool started() const { return started_; }
  // The store of the data folder; there once installed.
  gd::SettingsStore& settings() { return *settings_; }

 private:
  void startGame();

  SessionSetup setup_;
  StartEntry start_;
  StopEntry stop_;
  std::unique_ptr<gd::SettingsStore> settings_;
  bool installed_ = false;
  bool started_ = false;
  int width_ = 0, height_ = 0;
  long liveBeforeStart_ = 0;
  std::string languageOption_;
  std::vector<std::string> systemLanguages_;  // objects alive before the game was first started
};

}  // namespace gumdrop::shell
