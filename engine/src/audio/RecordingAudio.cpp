#include "gd/audio/RecordingAudio.h"

namespace gd {

namespace {

RecordingAudio::Event event(const char* op, const std::string& file = {}, bool loop = false, EffectId id = 0,
                            float value = 0) {
  RecordingAudio::Event e;
  e.op = op;
  e.file = file;
  e.loop = loop;
  e.id = id;
  e.value = value;
  return e;
}

}  // namespace

void RecordingAudio::record(Event e) {
  e.frame = frameSource_ ? frameSource_() : 0;
  events_.push_back(std::move(e));
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
  musicFile_ = file;
  playing_ = true;
  paused_ = false;
  record(event("music", file, loop));
}

void RecordingAudio::stopBackgroundMusic() {
  playing_ = false;
  paused_ = false;
  record(event("music-stop"));
}

void RecordingAudio::pauseBackgroundMusic() {
  if (!playing_ || paused_) return;
  paused_ = true;
  record(event("music-pause"));
}

void RecordingAudio::resumeBackgroundMusic() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  record(event("music-resume"));
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
  // NaN fails both comparisons and ends up silent rather than poisoning later mixing.
  if (!(volume > 0)) volume = 0;
  if (volume > 1) volume = 1;
  volume_ = volume;
  record(event("volume", {}, false, 0, volume));
}

void RecordingAudio::preloadEffect(const std::string& file) { record(event("preload", file)); }

EffectId RecordingAudio::playEffect(const std::string& file, bool loop) {
  EffectId id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;  // 0 means "nothing played", so it is never handed out
  record(event("effect", file, loop, id));
  return id;
}

void RecordingAudio::stopEffect(EffectId id) { record(event("stop", {}, false, id)); }

void RecordingAudio::playVoice(const std::string& file, const std::string& language) {
  Event e = event("voice", file, false, 0);
  e.lang = language;
  record(std::move(e));
}

void RecordingAudio::pauseAllEffects() {
  if (effectsPaused_) return;
  effectsPaused_ = true;
  record(event("effects-pause"));
}

void RecordingAudio::resumeAllEffects() {
  if (!effectsPaused_) return;
  effectsPaused_ = false;
  record(event("effects-resume"));
}

std::vector<RecordingAudio::Event> RecordingAudio::takeEvents() {
  std::vector<Event> fresh(events_.begin() + static_cast<long>(taken_), events_.end());
  taken_ = events_.size();
  return fresh;
}

}  // namespace gd
