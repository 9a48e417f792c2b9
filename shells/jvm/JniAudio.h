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
//   static void playVoice(String file)                      // a spoken caption, "de/say-....mp3"
#pragma once

#include <jni.h>

#include "gd/audio/ForwardingAudio.h"

namespace gumdrop::jvm {

class JniAudio : public gd::ForwardingAudio {
 public:
  // Looks the methods up on cls, which must stay valid (a global reference); env belongs to
  // the calling thread, whose later calls are made through vm.
  JniAudio(JavaVM* vm, JNIEnv* env, jclass cls);

  void preloadEffect(const std::string& file) override;
  gd::EffectId playEffect(const std::string& file, bool loop = false) override;
  void playVoice(const std::string& file, const std::string& language) override;

 private:
  void hostPlayMusic(const std::string& file, bool loop) override { callWithFile(playMusic_, file, loop, false); }
  void hostStopMusic() override { call(stopMusic_); }
  void hostPauseMusic() override { call(pauseMusic_); }
  void hostResumeMusic() override { call(resumeMusic_); }
  void hostSetMusicVolume(float volume) override;
  void hostStopEffect(gd::EffectId id) override;
  void hostPauseEffects() override { call(pauseEffects_); }
  void hostResumeEffects() override { call(resumeEffects_); }

  // The calling thread's environment when method is there to call, else nullptr.
  JNIEnv* env(jmethodID method) const;
  void call(jmethodID method, jvalue arg = {});
  // Calls method(String file, boolean loop), or method(String file) when that is its shape;
  // returns the int it returned when returnsHandle, else 0.
  jint callWithFile(jmethodID method, const std::string& file, bool loop, bool returnsHandle);

  JavaVM* vm_;
  jclass cls_;
  jmethodID playMusic_, stopMusic_, pauseMusic_, resumeMusic_, setVolume_, preload_, play_, stop_,
      pauseEffects_, resumeEffects_, playVoice_ = nullptr;
};

}  // namespace gumdrop::jvm
