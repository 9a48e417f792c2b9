#include "gd/audio/ForwardingAudio.h"

namespace gd {

void ForwardingAudio::playBackgroundMusic(const std::string& file, bool loop) {
  playing_ = true;
  paused_ = false;
  hostPlayMusic(file, loop);
}

void ForwardingAudio::stopBackgroundMusic() {
  playing_ = false;
  paused_ = false;
  hostStopMusic();
}

void ForwardingAudio::pauseBackgroundMusic() {
  if (!playing_ || paused_) return;
  paused_ = true;
  hostPauseMusic();
}

void ForwardingAudio::resumeBackgroundMusic() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  hostResumeMusic();
}

void ForwardingAudio::setBackgroundMusicVolume(float volume) {
  // NaN fails both comparisons and ends up silent.
  if (!(volume > 0)) volume = 0;
  if (volume > 1) volume = 1;
  volume_ = volume;
  hostSetMusicVolume(volume);
}

void ForwardingAudio::stopEffect(EffectId id) {
  if (id != 0) hostStopEffect(id);
}

void ForwardingAudio::pauseAllEffects() {
  if (effectsPaused_) return;
  effectsPaused_ = true;
  hostPauseEffects();
}

void ForwardingAudio::resumeAllEffects() {
  if (!effectsPaused_) return;
  effectsPaused_ = false;
  hostResumeEffects();
}

}  // namespace gd
