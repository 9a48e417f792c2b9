#include "WebAudio.h"

#include "WebBridge.h"
#include "gd/runtime/Context.h"

namespace gumdrop::web {

void WebAudio::hostPlayMusic(const std::string& file, bool loop) { gd_page_music_play(file.c_str(), loop ? 1 : 0); }

void WebAudio::hostStopMusic() { gd_page_music_stop(); }

void WebAudio::hostPauseMusic() { gd_page_music_pause(); }

void WebAudio::hostResumeMusic() { gd_page_music_resume(); }

void WebAudio::hostSetMusicVolume(float volume) { gd_page_music_volume(volume); }

void WebAudio::preloadEffect(const std::string& file) { gd_page_effect_preload(file.c_str()); }

gd::EffectId WebAudio::playEffect(const std::string& file, bool loop) {
  return gd_page_effect_play(file.c_str(), loop ? 1 : 0);
}

void WebAudio::hostStopEffect(gd::EffectId id) { gd_page_effect_stop(id); }

void WebAudio::hostPauseEffects() { gd_page_effects_pause(); }

void WebAudio::hostResumeEffects() { gd_page_effects_resume(); }

// The page fetches the file itself, from the language's folder where the clips are.
void WebAudio::playVoice(const std::string& file, const std::string& language) {
  std::string path = language.empty() ? file : language + "/" + file;
  gd_page_voice_play(path.c_str());
}

}  // namespace gumdrop::web
