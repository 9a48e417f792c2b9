// An audio engine that records every call (for the `sounds` query) and passes it on to a real
// backend, so a shell with sound can still answer the driver. Effect handles given to the game
// are the recorder's; they are mapped to the backend's own.
#pragma once

#include <map>

#include "gd/audio/RecordingAudio.h"

namespace gumdrop::script {

class TeeAudio : public gd::RecordingAudio {
 public:
  explicit TeeAudio(gd::AudioEngine& out) : out_(out) {}

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;
  void preloadEffect(const std::string& file) override;
  gd::EffectId playEffect(const std::string& file, bool loop = false) override;
  void stopEffect(gd::EffectId id) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void playVoice(const std::string& file, const std::string& language) override;

 private:
  gd::AudioEngine& out_;
  std::map<gd::EffectId, gd::EffectId> ids_;
};

}  // namespace gumdrop::script
