/*
 * Forwards audio calls to static Java methods whose ids are looked up once, in the constructor.
 * Each later call asks env() for the current thread's environment, which is null if the method is
 * absent or the thread is not attached, and the call is then skipped. File names become Java
 * strings that are released after the call. Exceptions are cleared at once, because most JNI
 * functions must not be called while one is pending.
 */
#include "JniAudio.h"

#include "gd/runtime/Context.h"

namespace gumdrop::jvm {

namespace {

// Returns null for a missing method. The error has to be cleared before the next lookup can run.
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
  // The signature must match the Java declaration exactly: (Ljava/lang/String;Z)V takes a String
  // and a boolean and returns nothing.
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
  playVoice_ = lookUp(env, cls, "playVoice", "(Ljava/lang/String;)V");
}

JNIEnv* JniAudio::env(jmethodID method) const {
  JNIEnv* env = nullptr;
  // A JNIEnv is valid only on its own thread, so it is fetched for each call and not kept.
  if (!method || !cls_ || !vm_ || vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK)
    return nullptr;
  return env;
}

void JniAudio::call(jmethodID method, jvalue arg) {
  if (JNIEnv* e = env(method)) {
    // Methods without parameters can share this path, since JNI reads only as many arguments as
    // the signature names.
    e->CallStaticVoidMethodA(cls_, method, &arg);
    threw(e);
  }
}

jint JniAudio::callWithFile(jmethodID method, const std::string& file, bool loop, bool returnsHandle) {
  JNIEnv* e = env(method);
  if (!e) return 0;
  jstring name = e->NewStringUTF(file.c_str());
  // Null means the string could not be created and an exception is pending.
  if (!name) {
    threw(e);
    return 0;
  }
  jvalue args[2];
  args[0].l = name;
  // preloadEffect takes only the String, so this second argument is not read for it.
  args[1].z = loop ? JNI_TRUE : JNI_FALSE;
  jint handle = 0;
  if (returnsHandle) {
    handle = e->CallStaticIntMethodA(cls_, method, args);
  } else {
    e->CallStaticVoidMethodA(cls_, method, args);
  }
  // After an exception the returned int has no meaning, so the caller gets 0, "nothing plays".
  if (threw(e)) handle = 0;
  // On a thread that does not return to Java between calls, local references would pile up until
  // the table is full.
  e->DeleteLocalRef(name);
  return handle;
}

void JniAudio::hostSetMusicVolume(float volume) {
  jvalue arg;
  arg.f = volume;
  call(setVolume_, arg);
}

void JniAudio::preloadEffect(const std::string& file) { callWithFile(preload_, file, false, false); }

gd::EffectId JniAudio::playEffect(const std::string& file, bool loop) {
  return static_cast<gd::EffectId>(callWithFile(play_, file, loop, true));
}

void JniAudio::hostStopEffect(gd::EffectId id) {
  jvalue arg;
  arg.i = static_cast<jint>(id);
  call(stop_, arg);
}

void JniAudio::playVoice(const std::string& file, const std::string&) {
  JNIEnv* e = env(playVoice_);
  if (!e) return;
  // The name is resolved through the assets first, whereas callWithFile() passes its name on
  // unchanged.
  jstring name = e->NewStringUTF(gd::assets().resolvedName(file).c_str());
  if (!name) {
    threw(e);
    return;
  }
  jvalue arg;
  arg.l = name;
  e->CallStaticVoidMethodA(cls_, playVoice_, &arg);
  threw(e);
  e->DeleteLocalRef(name);
}

}  // namespace gumdrop::jvm
