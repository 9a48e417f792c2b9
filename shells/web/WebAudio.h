// Sound through the page's Web Audio graph (page/library.js): one music track and any number
// of effects, decoded from the package's MP3 files. The browser lets sound start only after the
// first touch, click or key; music asked for before then starts at that moment, effects asked
// for before then are not played. A file that cannot be fetched or decoded logs one line, once,
// and plays nothing.
#pragma once

#include "gd/audio/ForwardingAudio.h"

namespace gumdrop::web {

class WebAudio : public gd::ForwardingAudio {
 public:
  void preloadEffect(const std::string& file) override;
  gd::EffectId playEffect(const std::string& file, bool loop = false) override;
  void playVoice(const std::string& file, const std::string& language) override;

  using ForwardingAudio::musicEnded;

 private:
  void hostPlayMusic(const std::string& file, bool loop) override;
  void hostStopMusic() override;
  void hostPauseMusic() override;
  void hostResumeMusic() override;
  void hostSetMusicVolume(float volume) override;
  void hostStopEffect(gd::EffectId id) override;
  void hostPauseEffects() override;
  void hostResumeEffects() override;
};

}  // namespace gumdrop::web
