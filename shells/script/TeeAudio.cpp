#include "TeeAudio.h"

namespace gumdrop::script {

void TeeAudio::playBackgroundMusic(const std::string& file, bool loop) {
  RecordingAudio::playBackgroundMusic(file, loop);
  out_.playBackgroundMusic(file, loop);
}

void TeeAudio::stopBackgroundMusic() {
  RecordingAudio::stopBackgroundMusic();
  out_.stopBackgroundMusic();
}

void TeeAudio::pauseBackgroundMusic() {
  RecordingAudio::pauseBackgroundMusic();
  out_.pauseBackgroundMusic();
}

void TeeAudio::resumeBackgroundMusic() {
  RecordingAudio::resumeBackgroundMusic();
  out_.resumeBackgroundMusic();
}

void TeeAudio::setBackgroundMusicVolume(float volume) {
  RecordingAudio::setBackgroundMusicVolume(volume);
  out_.setBackgroundMusicVolume(volume);
}

void TeeAudio::preloadEffect(const std::string& file) {
  RecordingAudio::preloadEffect(file);
  out_.preloadEffect(file);
}

gd::EffectId TeeAudio::playEffect(const std::string& file, bool loop) {
  gd::EffectId id = RecordingAudio::playEffect(file, loop);
  gd::EffectId real = out_.playEffect(file, loop);
  if (id != 0 && real != 0) ids_[id] = real;
  return id;
}

void TeeAudio::stopEffect(gd::EffectId id) {
  RecordingAudio::stopEffect(id);
  auto it = ids_.find(id);
  if (it == ids_.end()) return;
  out_.stopEffect(it->second);
  ids_.erase(it);
}

void TeeAudio::pauseAllEffects() {
  RecordingAudio::pauseAllEffects();
  out_.pauseAllEffects();
}

void TeeAudio::resumeAllEffects() {
  RecordingAudio::resumeAllEffects();
  out_.resumeAllEffects();
}

void TeeAudio::playVoice(const std::string& file, const std::string& language) {
  RecordingAudio::playVoice(file, language);
  out_.playVoice(file, language);
}

}  // namespace gumdrop::script
