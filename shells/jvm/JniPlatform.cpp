#include "JniPlatform.h"

#include <cstdio>
#include <string>

namespace gumdrop::jvm {

void JniPlatform::log(std::string_view line) {
  std::string out(line);
  out += '\n';
  std::fwrite(out.data(), 1, out.size(), stderr);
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
