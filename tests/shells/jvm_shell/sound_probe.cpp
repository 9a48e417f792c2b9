// A native test helper for the JVM tests: plays an effect through the library's sound glue,
// bound to the activity class it is given, and stops it by the handle it got, which no scene of
// the front end does. Returns that handle (0 when nothing played).
#include <jni.h>

#include "shells/jvm/JniAudio.h"

extern "C" JNIEXPORT jint JNICALL Java_SoundProbe_playThenStop(JNIEnv* env, jclass, jclass activity,
                                                               jstring file, jboolean loop) {
  JavaVM* vm = nullptr;
  env->GetJavaVM(&vm);
  gumdrop::jvm::JniAudio audio(vm, env, activity);
  const char* name = env->GetStringUTFChars(file, nullptr);
  if (!name) return 0;
  gd::EffectId id = audio.playEffect(name, loop == JNI_TRUE);
  env->ReleaseStringUTFChars(file, name);
  audio.stopEffect(id);
  return static_cast<jint>(id);
}
