// An audio engine that plays through a host (a Java activity, a web page): it keeps the music's
// state itself and tells the host only what changes it, so the host's player is never paused
// while stopped, resumed while playing, or asked twice in a row to pause or resume the effects.
// A backend says how each call reaches its host; effects it plays and preloads as it likes.
#pragma once

#include "gd/audio/AudioEngine.h"

namespace gd {

class ForwardingAudio : public AudioEngine {
 public:
  void playBackgroundMusic(const std::string& file, bool loop) final;
  void stopBackgroundMusic() final;
  void pauseBackgroundMusic() final;
  void resumeBackgroundMusic() final;
  // Volumes outside 0 to 1 are brought into it; NaN is silence.
  void setBackgroundMusicVolume(float volume) final;
  float backgroundMusicVolume() const final { return volume_; }
  bool isBackgroundMusicPlaying() const final { return playing_ && !paused_; }
  // Handle 0 never played, so it is not sent.
  void stopEffect(EffectId id) final;
  void pauseAllEffects() final;
  void resumeAllEffects() final;

 protected:
  // The host reports that music played once (not looping) has come to its end.
  void musicEnded() { playing_ = false; }

  virtual void hostPlayMusic(const std::string& file, bool loop) = 0;
  virtual void hostStopMusic() = 0;
  virtual void hostPauseMusic() = 0;
  virtual void hostResumeMusic() = 0;
  virtual void hostSetMusicVolume(float volume) = 0;
  virtual void hostStopEffect(EffectId id) = 0;
  virtual void hostPauseEffects() = 0;
  virtual void hostResumeEffects() = 0;

 private:
  float volume_ = 1;
  bool playing_ = false, paused_ = false, effectsPaused_ = false;
};

}  // namespace gd
