// The platform services of the native library inside a Java virtual machine: diagnostic lines
// to standard error, links handed to the activity class's static openURL(String), the finished
// candy to its static savePicture(byte[]) when it has that method, a monotonic
// clock. The class is given as a global reference, taken while a native
// call from Java was running, because FindClass on other threads only sees the system loader.
#pragma once

#include <jni.h>

#include <chrono>

#include "gd/platform/Platform.h"

namespace gumdrop::jvm {

class JniPlatform : public gd::Platform {
 public:
  JniPlatform(JavaVM* vm, jclass activityClass) : vm_(vm), activityClass_(activityClass) {}

  void log(std::string_view line) override;
  void openURL(const std::string& url) override;
  double now() override;
  // Pictures go to the class's static savePicture(byte[]) when it has one.
  bool keepsPictures() const override;
  void keepPicture(const std::vector<unsigned char>& png) override;

 private:
  // The calling thread's environment and the activity class, or false; `local` says whether the
  // class is a local reference to delete after use.
  bool activity(JNIEnv** env, jclass* cls, bool* local) const;

  JavaVM* vm_;
  jclass activityClass_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace gumdrop::jvm
