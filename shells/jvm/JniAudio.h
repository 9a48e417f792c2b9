// The phone library's sound: every call of the audio engine goes to a static method of the
// activity class, with the package's file name ("music.mp3"), so the host plays it with its
// own player. A method the class lacks makes that call do nothing; an exception the host
// throws is cleared. Effect handles are the host's own (its playEffect returns them, 0 when
// nothing plays), and stopEffect hands them back.
//
//   static void playBackgroundMusic(String file, boolean loop)
//   static void stopBackgroundMusic()
//   static void pauseBackgroundMusic()
//   static void resumeBackgroundMusic()
//   static void setBackgroundMusicVolume(float volume)      // 0 to 1
//   static void preloadEffect(String file)
//   static int playEffect(String file, boolean loop)
//   static void stopEffect(int handle)
//   static void pauseAllEffects()
//   static void resumeAllEffects()
#pragma once

#include <jni.h>

#include "gd/audio/AudioEngine.h"

namespace gumdrop::jvm {

class JniAudio : public gd::AudioEngine {
 public:
  // Looks the methods up on cls, which must stay valid (a global reference); env belongs to
  // the calling thread, whose later calls are made through vm.
  JniAudio(JavaVM* vm, JNIEnv* env, jclass cls);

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

 private:
  // The calling thread's environment when method is there to call, else nullptr.
  JNIEnv* env(jmethodID method) const;
  void call(jmethodID method, jvalue arg = {});
  // Calls method(String file, boolean loop), or method(String file) when that is its shape;
  // returns the int it returned when returnsHandle, else 0.
  jint callWithFile(jmethodID method, const std::string& file, bool loop, bool returnsHandle);

  JavaVM* vm_;
  jclass cls_;
  jmethodID playMusic_, stopMusic_, pauseMusic_, resumeMusic_, setVolume_, preload_, play_, stop_,
      pauseEffects_, resumeEffects_;
  bool playing_ = false, paused_ = false, effectsPaused_ = false;
  float volume_ = 1;
};

}  // namespace gumdrop::jvm
