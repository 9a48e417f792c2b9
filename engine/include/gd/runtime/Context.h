// The one engine context: every service the engine and the game reach without being handed
// it. A shell fills it in (platform, audio, settings, package root, the random seed) before the
// game starts and calls shutdown() when it is done; nothing else in the engine is global.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gd/assets/Assets.h"
#include "gd/audio/AudioEngine.h"
#include "gd/platform/Platform.h"
#include "gd/runtime/SeededRandom.h"
#include "gd/storage/SettingsStore.h"

namespace gd {

class Application;
class Director;
class Renderer;

struct Context {
  Platform* platform = nullptr;       // owned by the shell
  AudioEngine* audio = nullptr;       // owned by the shell
  SettingsStore* settings = nullptr;  // owned by the shell
  std::unique_ptr<Assets> assets;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Director> director;
  Application* application = nullptr;  // owned by the shell; set by Application's constructor
  // The game's one random source; a shell reseeds it before the game starts.
  SeededRandom random{1};
  // The language the shell was asked for (--lang, ?lang=), and the system's locales, most
  // wanted first; the game chooses among them and the stored choice when it launches.
  std::string languageOption;
  std::vector<std::string> systemLanguages;

  // Stand-ins used when the shell installs no audio or settings: silence and an in-memory store.
  std::unique_ptr<AudioEngine> fallbackAudio;
  std::unique_ptr<SettingsStore> fallbackSettings;

  // Creates assets, renderer and director when missing.
  void init();
  // Ends the running scenes, frees everything the context owns and seeds the random source
  // with 1 again.
  void shutdown();
};

Context& context();

// Shorthands.
Assets& assets();
Director& director();
AudioEngine& audio();
SettingsStore& settings();
Renderer& renderer();
// The context's random source (arc4random contract).
uint32_t arc4random();

}  // namespace gd
