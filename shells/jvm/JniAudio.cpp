#include "JniAudio.h"

namespace gumdrop::jvm {

namespace {

jmethodID lookUp(JNIEnv* env, jclass cls, const char* name, const char* signature) {
  jmethodID method = env->GetStaticMethodID(cls, name, signature);
  if (!method) env->ExceptionClear();  // NoSuchMethodError: the host has no such sound
  return method;
}

// True when the host threw: it played nothing this time, and the game goes on.
bool threw(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

}  // namespace

JniAudio::JniAudio(JavaVM* vm, JNIEnv* env, jclass cls) : vm_(vm), cls_(cls) {
  playMusic_ = lookUp(env, cls, "playBackgroundMusic", "(Ljava/lang/String;Z)V");
  stopMusic_ = lookUp(env, cls, "stopBackgroundMusic", "()V");
  pauseMusic_ = lookUp(env, cls, "pauseBackgroundMusic", "()V");
  resumeMusic_ = lookUp(env, cls, "resumeBackgroundMusic", "()V");
  setVolume_ = lookUp(env, cls, "setBackgroundMusicVolume", "(F)V");
  preload_ = lookUp(env, cls, "preloadEffect", "(Ljava/lang/String;)V");
  play_ = lookUp(env, cls, "playEffect", "(Ljava/lang/String;Z)I");
  stop_ = lookUp(env, cls, "stopEffect", "(I)V");
  pauseEffects_ = lookUp(env, cls, "pauseAllEffects", "()V");
  resumeEffects_ = lookUp(env, cls, "resumeAllEffects", "()V");
}

JNIEnv* JniAudio::env(jmethodID method) const {
  JNIEnv* env = nullptr;
  if (!method || !cls_ || !vm_ || vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK)
    return nullptr;
  return env;
}

void JniAudio::call(jmethodID method, jvalue arg) {
  if (JNIEnv* e = env(method)) {
    e->CallStaticVoidMethodA(cls_, method, &arg);
    threw(e);
  }
}

jint JniAudio::callWithFile(jmethodID method, const std::string& file, bool loop, bool returnsHandle) {
  JNIEnv* e = env(method);
  if (!e) return 0;
  jstring name = e->NewStringUTF(file.c_str());
  if (!name) {
    threw(e);
    return 0;
  }
  jvalue args[2];
  args[0].l = name;
  args[1].z = loop ? JNI_TRUE : JNI_FALSE;
  jint handle = 0;
  if (returnsHandle) {
    handle = e->CallStaticIntMethodA(cls_, method, args);
  } else {
    e->CallStaticVoidMethodA(cls_, method, args);
  }
  if (threw(e)) handle = 0;
  e->DeleteLocalRef(name);
  return handle;
}

void JniAudio::playBackgroundMusic(const std::string& file, bool loop) {
  playing_ = true;
  paused_ = false;
  callWithFile(playMusic_, file, loop, false);
}

void JniAudio::stopBackgroundMusic() {
  playing_ = false;
  paused_ = false;
  call(stopMusic_);
}

// Pause and resume reach the host only when they change something, so its player is never
// paused while stopped or resumed while playing.
void JniAudio::pauseBackgroundMusic() {
  if (!playing_ || paused_) return;
  paused_ = true;
  call(pauseMusic_);
}

void JniAudio::resumeBackgroundMusic() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  call(resumeMusic_);
}

void JniAudio::setBackgroundMusicVolume(float volume) {
  // NaN fails both comparisons and ends up silent.
  if (!(volume > 0)) volume = 0;
  if (volume > 1) volume = 1;
  volume_ = volume;
  jvalue arg;
  arg.f = volume;
  call(setVolume_, arg);
}

void JniAudio::preloadEffect(const std::string& file) { callWithFile(preload_, file, false, false); }

gd::EffectId JniAudio::playEffect(const std::string& file, bool loop) {
  return static_cast<gd::EffectId>(callWithFile(play_, file, loop, true));
}

void JniAudio::stopEffect(gd::EffectId id) {
  if (id == 0) return;  // nothing was played under it
  jvalue arg;
  arg.i = static_cast<jint>(id);
  call(stop_, arg);
}

// As with the music, the host hears a pause only when the effects play and a resume only when
// they are paused.
void JniAudio::pauseAllEffects() {
  if (effectsPaused_) return;
  effectsPaused_ = true;
  call(pauseEffects_);
}

void JniAudio::resumeAllEffects() {
  if (!effectsPaused_) return;
  effectsPaused_ = false;
  call(resumeEffects_);
}

}  // namespace gumdrop::jvm
