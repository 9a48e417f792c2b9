// The audio engine the game plays through: one background music track and any number of
// short effects. A shell installs a real backend; tests and the headless driver use
// RecordingAudio. File names are package names ("music.mp3").
#pragma once

#include <string>

namespace gd {

using EffectId = unsigned int;

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
  virtual void stopBackgroundMusic() = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  virtual void setBackgroundMusicVolume(float volume) = 0;
  virtual float backgroundMusicVolume() const = 0;
  virtual bool isBackgroundMusicPlaying() const = 0;

  virtual void preloadEffect(const std::string& file) = 0;
  // Returns a handle that stops this playing; 0 when nothing could be played.
  virtual EffectId playEffect(const std::string& file, bool loop = false) = 0;
  virtual void stopEffect(EffectId id) = 0;
  // Every effect playing now holds its place until resumeAllEffects (the game in the
  // background); an effect stopped meanwhile stays stopped. A backend that cannot pause keeps
  // these defaults and plays on.
  virtual void pauseAllEffects() {}
  virtual void resumeAllEffects() {}

  // A spoken caption, on a channel of its own, so that it never cuts an effect off and no
  // effect cuts it off; a new one stops the one before. It pauses and resumes with the effects.
  // `language` is the clip's language, for the record. A backend without one says nothing.
  virtual void playVoice(const std::string& file, const std::string& language) {
    (void)file;
    (void)language;
  }
};

}  // namespace gd
