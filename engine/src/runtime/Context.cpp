#include "gd/runtime/Context.h"

#include "gd/render/Renderer.h"
#include "gd/runtime/Director.h"

namespace gd {

namespace {

class SilentAudio : public AudioEngine {
 public:
  void playBackgroundMusic(const std::string&, bool) override { playing_ = true; }
  void stopBackgroundMusic() override { playing_ = false; }
  void pauseBackgroundMusic() override {}
  void resumeBackgroundMusic() override {}
  void setBackgroundMusicVolume(float volume) override { volume_ = volume; }
  float backgroundMusicVolume() const override { return volume_; }
  bool isBackgroundMusicPlaying() const override { return playing_; }
  void preloadEffect(const std::string&) override {}
  EffectId playEffect(const std::string&, bool) override { return 0; }
  void stopEffect(EffectId) override {}

 private:
  float volume_ = 1;
  bool playing_ = false;
};

}  // namespace

Context& context() {
  static Context c;
  return c;
}

void Context::init() {
  if (!assets) assets = std::make_unique<Assets>();
  if (!renderer) renderer = std::make_unique<Renderer>();
  if (!director) director = std::make_unique<Director>();
}

void Context::shutdown() {
  // Scenes first, while the director they report to still exists; then whatever they held.
  if (director) director->purge();
  director.reset();
  if (assets) assets->clear();
  assets.reset();
  renderer.reset();
  fallbackAudio.reset();
  fallbackSettings.reset();
  random.reseed(1);
}

Assets& assets() {
  Context& c = context();
  if (!c.assets) c.init();
  return *c.assets;
}

Director& director() {
  Context& c = context();
  if (!c.director) c.init();
  return *c.director;
}

Renderer& renderer() {
  Context& c = context();
  if (!c.renderer) c.init();
  return *c.renderer;
}

AudioEngine& audio() {
  Context& c = context();
  if (c.audio) return *c.audio;
  if (!c.fallbackAudio) c.fallbackAudio = std::make_unique<SilentAudio>();
  return *c.fallbackAudio;
}

SettingsStore& settings() {
  Context& c = context();
  if (c.settings) return *c.settings;
  if (!c.fallbackSettings) c.fallbackSettings = std::make_unique<SettingsStore>();
  return *c.fallbackSettings;
}

uint32_t arc4random() { return context().random.next(); }

}  // namespace gd
