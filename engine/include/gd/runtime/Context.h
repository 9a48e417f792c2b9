// The one engine context: every service the engine and the game reach without being handed
// it. A shell fills it in (platform, audio, settings, package root) before the game starts
// and calls shutdown() when it is done; nothing else in the engine is global.
#pragma once

#include <cstdint>
#include <memory>

#include "gd/assets/Assets.h"
#include "gd/audio/AudioEngine.h"
#include "gd/platform/Platform.h"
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

  // Stand-ins used when the shell installs no audio, settings or platform: silence, an
  // in-memory store and SeededRandom(1).
  std::unique_ptr<AudioEngine> fallbackAudio;
  std::unique_ptr<SettingsStore> fallbackSettings;
  std::unique_ptr<SeededRandom> fallbackRandom;

  // Creates assets, renderer and director when missing.
  void init();
  // Ends the running scenes and frees everything the context owns.
  void shutdown();
};

Context& context();

// Shorthands.
Assets& assets();
Director& director();
AudioEngine& audio();
SettingsStore& settings();
Renderer& renderer();
// The platform's random source (arc4random contract).
uint32_t arc4random();

}  // namespace gd
