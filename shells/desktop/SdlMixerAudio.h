// The desktop's real audio backend: SDL_mixer plays the background music as a stream and the
// effects as preloaded chunks. Files are package names resolved through gd::assets(). Create it
// with SdlMixerAudio::open(), which returns nothing when no sound device can be opened, so the
// caller can fall back to a silent backend.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gd/audio/AudioEngine.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace gumdrop::desktop {

class SdlMixerAudio : public gd::AudioEngine {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kVoiceChannel = 0;  // reserved: effects never play on it

  // Opens the sound device; logs one line and returns nullptr when that fails.
  static std::unique_ptr<SdlMixerAudio> open();
  ~SdlMixerAudio() override;

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;
  float backgroundMusicVolume() const override { return volume_; }
  bool isBackgroundMusicPlaying() const override;

  void preloadEffect(const std::string& file) override;
  gd::EffectId playEffect(const std::string& file, bool loop = false) override;
  void stopEffect(gd::EffectId id) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void playVoice(const std::string& file, const std::string& language) override;

 private:
  SdlMixerAudio() = default;
  // The full path of a package file, or empty after logging (once per name) that it is missing.
  std::string resolve(const std::string& file);
  Mix_Chunk* chunk(const std::string& file);
  void logOnce(const std::string& file, const std::string& why);

  _Mix_Music* music_ = nullptr;
  float volume_ = 1;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::set<std::string> failed_;
  // Which effect id each channel plays now; a channel's old id is forgotten when it is reused.
  std::vector<gd::EffectId> channelOwner_ = std::vector<gd::EffectId>(kChannels, 0);
  gd::EffectId nextId_ = 1;
};

}  // namespace gumdrop::desktop
