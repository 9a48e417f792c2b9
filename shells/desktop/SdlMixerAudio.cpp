/*
 * Plays music, effects and spoken lines through SDL_mixer, with one music stream and one table of
 * loaded chunks that effects and voice share. A play request turns the package name into a path,
 * loads the sound and hands it to the mixer. Names that fail go into failed_, which limits the log
 * to one line a name and stops chunk() from trying them again. channelOwner_ holds the id last
 * started on each channel, so that stopEffect() can get from an id back to a channel.
 */
#include "SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "gd/base/Log.h"
#include "gd/runtime/Context.h"

namespace gumdrop::desktop {

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    gd::log("no sound device (%s): playing silently", SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    gd::log("no sound device (%s): playing silently", Mix_GetError());
    // No object exists yet whose destructor would do this, so the earlier steps are undone here in
    // reverse.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  // The voice's own channel: effects take any other, so neither cuts the other off.
  Mix_ReserveChannels(1);
  std::unique_ptr<SdlMixerAudio> audio(new SdlMixerAudio);
  Mix_VolumeMusic(MIX_MAX_VOLUME);
  return audio;
}

SdlMixerAudio::~SdlMixerAudio() {
  // Playback halts first, and the sounds are freed while the mixer is still open.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::logOnce(const std::string& file, const std::string& why) {
  if (failed_.insert(file).second) gd::log("sound %s: %s", file.c_str(), why.c_str());
}

std::string SdlMixerAudio::resolve(const std::string& file) {
  auto path = gd::assets().find(file);
  if (!path) {
    logOnce(file, "not found in the package");
    return {};
  }
  return path->string();
}

void SdlMixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
  // The old track stops before the new name is looked up, so a missing or unreadable file leaves
  // silence.
  stopBackgroundMusic();
  if (music_) {
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  std::string path = resolve(file);
  if (path.empty()) return;
  music_ = Mix_LoadMUS(path.c_str());
  if (!music_) {
    logOnce(file, Mix_GetError());
    return;
  }
  Mix_VolumeMusic(static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
  // For music the count is the number of plays, so 1 plays once; for channels it is the number of
  // extra repeats, so once is 0.
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) logOnce(file, Mix_GetError());
}

void SdlMixerAudio::stopBackgroundMusic() { Mix_HaltMusic(); }

void SdlMixerAudio::pauseBackgroundMusic() {
  if (Mix_PlayingMusic()) Mix_PauseMusic();
}

void SdlMixerAudio::resumeBackgroundMusic() {
  if (Mix_PausedMusic()) Mix_ResumeMusic();
}

void SdlMixerAudio::setBackgroundMusicVolume(float volume) {
  // NaN would pass through std::clamp unchanged, so it becomes 0 first. A volume of 0.3 gives the
  // mixer lround(0.3 * 128) = 38.
  volume = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
  if (volume == volume_) return;
  volume_ = volume;
  Mix_VolumeMusic(static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

// Mix_PlayingMusic() stays true while the music is paused, hence the second test.
bool SdlMixerAudio::isBackgroundMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

// The returned chunk belongs to chunks_ and lives until the destructor, so callers must not free
// it.
Mix_Chunk* SdlMixerAudio::chunk(const std::string& file) {
  if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
  if (failed_.count(file)) return nullptr;
  std::string path = resolve(file);
  if (path.empty()) return nullptr;
  Mix_Chunk* c = Mix_LoadWAV(path.c_str());
  if (!c) {
    logOnce(file, Mix_GetError());
    return nullptr;
  }
  chunks_[file] = c;
  return c;
}

void SdlMixerAudio::preloadEffect(const std::string& file) { chunk(file); }

gd::EffectId SdlMixerAudio::playEffect(const std::string& file, bool loop) {
  Mix_Chunk* c = chunk(file);
  if (!c) return 0;
  // With channel 0 reserved, -1 picks a free one of the other 31; when all are busy the effect is
  // dropped and the caller gets 0.
  int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return 0;
  gd::EffectId id = nextId_++;
  // 0 means "no effect" to callers and "no owner" in channelOwner_, so it is skipped when the
  // counter comes round.
  if (nextId_ == 0) nextId_ = 1;
  channelOwner_[channel] = id;
  return id;
}

void SdlMixerAudio::stopEffect(gd::EffectId id) {
  if (id == 0) return;
  // A finished effect keeps its slot until the channel is reused. If id 5 ran on channel 3 and id
  // 9 has replaced it, stopping 5 finds nothing and leaves 9 playing.
  auto it = std::find(channelOwner_.begin(), channelOwner_.end(), id);
  if (it == channelOwner_.end()) return;
  int channel = static_cast<int>(it - channelOwner_.begin());
  *it = 0;
  if (Mix_Playing(channel)) Mix_HaltChannel(channel);
}

// The mixer pauses and resumes only channels that are playing, so an effect halted while
// paused is not brought back, and a channel reused later starts unpaused.
void SdlMixerAudio::playVoice(const std::string& file, const std::string&) {
  // This comes before the lookup, so the previous line is cut off even when the new one cannot be
  // loaded.
  Mix_HaltChannel(kVoiceChannel);
  Mix_Chunk* c = chunk(file);
  if (!c) return;
  channelOwner_[kVoiceChannel] = 0;
  if (Mix_PlayChannel(kVoiceChannel, c, 0) < 0) logOnce(file, Mix_GetError());
}

void SdlMixerAudio::pauseAllEffects() { Mix_Pause(-1); }

void SdlMixerAudio::resumeAllEffects() { Mix_Resume(-1); }

}  // namespace gumdrop::desktop
