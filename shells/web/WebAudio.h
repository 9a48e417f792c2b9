// Sound through the page's Web Audio graph (page/library.js): one music track and any number
// of effects, decoded from the package's MP3 files. The browser lets sound start only after the
// first touch, click or key; music asked for before then starts at that moment, effects asked
// for before then are not played. A file that cannot be fetched or decoded logs one line, once,
// and plays nothing.
#pragma once

#include "gd/audio/AudioEngine.h"

namespace gumdrop::web {

class WebAudio : public gd::AudioEngine {
 public:
  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;
  float backgroundMusicVolume() const override { return volume_; }
  bool isBackgroundMusicPlaying() const override { return playing_ && !paused_; }

  void preloadEffect(const std::string& file) override;
  gd::EffectId playEffect(const std::string& file, bool loop = false) override;
  void stopEffect(gd::EffectId id) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;

  // The page reports that music played once (not looping) has come to its end.
  void musicEnded() { playing_ = false; }

 private:
  float volume_ = 1;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace gumdrop::web
