#include "JniPlatform.h"

#include <cstdio>
#include <string>

namespace gumdrop::jvm {

void JniPlatform::log(std::string_view line) {
  std::string out(line);
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stderr);
}

bool JniPlatform::activity(JNIEnv** env, jclass* cls, bool* local) const {
  *env = nullptr;
  if (!vm_ || vm_->GetEnv(reinterpret_cast<void**>(env), JNI_VERSION_1_4) != JNI_OK || !*env) return false;
  *cls = activityClass_;
  *local = false;
  if (!*cls) {
    *cls = (*env)->FindClass("org/gumdrop/GameActivity");
    if (!*cls) {
      (*env)->ExceptionClear();
      return false;
    }
    *local = true;
  }
  return true;
}

bool JniPlatform::keepsPictures() const {
  JNIEnv* env;
  jclass cls;
  bool local;
  if (!activity(&env, &cls, &local)) return false;
  jmethodID method = env->GetStaticMethodID(cls, "savePicture", "([B)V");
  if (!method) env->ExceptionClear();
  if (local) env->DeleteLocalRef(cls);
  return method != nullptr;
}

void JniPlatform::keepPicture(const std::vector<unsigned char>& png) {
  JNIEnv* env;
  jclass cls;
  bool local;
  if (!activity(&env, &cls, &local)) return;
  jmethodID method = env->GetStaticMethodID(cls, "savePicture", "([B)V");
  if (!method) {
    env->ExceptionClear();
  } else if (jbyteArray bytes = env->NewByteArray(static_cast<jsize>(png.size()))) {
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(png.size()), reinterpret_cast<const jbyte*>(png.data()));
    env->CallStaticVoidMethod(cls, method, bytes);
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
      log("candy picture: savePicture failed; the game goes on");
    }
    env->DeleteLocalRef(bytes);
  } else {
    env->ExceptionClear();
    log("candy picture: no memory for its bytes; the game goes on");
  }
  if (local) env->DeleteLocalRef(cls);
}

double JniPlatform::now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void JniPlatform::openURL(const std::string& url) {
  JNIEnv* env = nullptr;
  if (!vm_ || vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK || !env) return;
  jclass cls = activityClass_;
  bool localClass = false;
  if (!cls) {
    cls = env->FindClass("org/gumdrop/GameActivity");
    if (!cls) {
      env->ExceptionClear();
      return;
    }
    localClass = true;
  }
  jmethodID method = env->GetStaticMethodID(cls, "openURL", "(Ljava/lang/String;)V");
  if (!method) {
    env->ExceptionClear();
  } else if (jstring text = env->NewStringUTF(url.c_str())) {
    env->CallStaticVoidMethod(cls, method, text);
    // What the activity does with a link it cannot open is its own affair.
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(text);
  } else {
    env->ExceptionClear();
  }
  if (localClass) env->DeleteLocalRef(cls);
}

}  // namespace gumdrop::jvm
