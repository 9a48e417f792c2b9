// An audio backend that plays nothing and records every call: for tests and the headless
// driver's `sounds` query. Events carry the frame number at which they happened.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gd/audio/AudioEngine.h"

namespace gd {

class RecordingAudio : public AudioEngine {
 public:
  struct Event {
    long frame = 0;
    // preload, effect, stop, music, music-stop, music-pause, music-resume, volume,
    // effects-pause, effects-resume, voice
    std::string op;
    std::string file;
    bool loop = false;
    EffectId id = 0;
    float value = 0;
    std::string lang;  // voice: the clip's language
  };

  // Where event frame numbers come from (the director's frame counter).
  void setFrameSource(std::function<long()> source) { frameSource_ = std::move(source); }

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;
  float backgroundMusicVolume() const override { return volume_; }
  bool isBackgroundMusicPlaying() const override { return playing_ && !paused_; }
  void preloadEffect(const std::string& file) override;
  EffectId playEffect(const std::string& file, bool loop = false) override;
  void stopEffect(EffectId id) override;
  // Recorded only when they change something: a second pause before a resume is not.
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  bool effectsPaused() const { return effectsPaused_; }
  void playVoice(const std::string& file, const std::string& language) override;

  const std::vector<Event>& events() const { return events_; }
  // Returns the events recorded since the previous call.
  std::vector<Event> takeEvents();
  const std::string& musicFile() const { return musicFile_; }
  bool musicPlaying() const { return playing_ && !paused_; }

 private:
  void record(Event e);

  std::function<long()> frameSource_;
  std::vector<Event> events_;
  size_t taken_ = 0;
  std::string musicFile_;
  bool playing_ = false, paused_ = false, effectsPaused_ = false;
  float volume_ = 1;
  EffectId nextId_ = 1;
};

}  // namespace gd
