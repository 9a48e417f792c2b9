#include "WebAudio.h"

#include <algorithm>
#include <cmath>

#include "WebBridge.h"

namespace gumdrop::web {

void WebAudio::playBackgroundMusic(const std::string& file, bool loop) {
  playing_ = true;
  paused_ = false;
  gd_page_music_play(file.c_str(), loop ? 1 : 0);
}

void WebAudio::stopBackgroundMusic() {
  playing_ = false;
  paused_ = false;
  gd_page_music_stop();
}

void WebAudio::pauseBackgroundMusic() {
  if (!playing_ || paused_) return;
  paused_ = true;
  gd_page_music_pause();
}

void WebAudio::resumeBackgroundMusic() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  gd_page_music_resume();
}

void WebAudio::setBackgroundMusicVolume(float volume) {
  volume_ = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
  gd_page_music_volume(volume_);
}

void WebAudio::preloadEffect(const std::string& file) { gd_page_effect_preload(file.c_str()); }

gd::EffectId WebAudio::playEffect(const std::string& file, bool loop) {
  return gd_page_effect_play(file.c_str(), loop ? 1 : 0);
}

void WebAudio::stopEffect(gd::EffectId id) {
  if (id != 0) gd_page_effect_stop(id);
}

void WebAudio::pauseAllEffects() { gd_page_effects_pause(); }

void WebAudio::resumeAllEffects() { gd_page_effects_resume(); }

}  // namespace gumdrop::web
