// The native side of org.gumdrop.GameActivity: library load, the start entry, frames and their
// pixels, input, pause and resume, and read-only queries the Java side uses to watch the game.
#include <dlfcn.h>
#include <jni.h>
#include <sys/random.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "FrameCopy.h"
#include "JniAudio.h"
#include "JniPlatform.h"
#include "app/NativeEntry.h"
#include "gd/runtime/Application.h"
#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"
#include "gd/scene/Scene.h"
#include "gd/storage/SettingsStore.h"
#include "shells/script/ShellPaths.h"

namespace {

// What the library owns once the activity has started it. It lives, like the game's application
// object, until the process ends.
struct Shell {
  JavaVM* vm = nullptr;
  jclass activityClass = nullptr;
  std::unique_ptr<gumdrop::jvm::JniPlatform> platform;
  std::unique_ptr<gumdrop::jvm::JniAudio> audio;
  std::unique_ptr<gd::SettingsStore> settings;
  bool started = false;
  bool paused = false;
  bool fixedStep = false;
  double lastFrame = -1;
};

Shell& shell() {
  static Shell s;
  return s;
}

std::filesystem::path envPath(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::filesystem::path(v) : std::filesystem::path();
}

// $GUMDROP_CSF: the display's pixels per point, as a phone reports its density; 1 when unset or
// not a positive number.
float displayDensity() {
  const char* v = std::getenv("GUMDROP_CSF");
  if (!v || !*v) return 1;
  char* end = nullptr;
  float csf = std::strtof(v, &end);
  return *end == '\0' && csf > 0 && csf <= 8 ? csf : 1;
}

// The package lies next to the library unless $GUMDROP_ASSETS names another folder.
std::filesystem::path packageDir() {
  if (auto p = envPath("GUMDROP_ASSETS"); !p.empty()) return p;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&shell), &info) && info.dli_fname)
    return std::filesystem::path(info.dli_fname).parent_path() / "assets";
  return "assets";
}

// $GUMDROP_SEED fixes the random source, so a run can be compared with the headless driver's.
uint64_t randomSeed() {
  if (const char* fixed = std::getenv("GUMDROP_SEED"); fixed && *fixed) {
    char* end = nullptr;
    unsigned long long seed = std::strtoull(fixed, &end, 10);
    if (*end == '\0') return seed;
  }
  uint64_t seed = 1;
  if (getrandom(&seed, sizeof seed, 0) != static_cast<ssize_t>(sizeof seed)) seed = 1;
  return seed;
}

void startContext(JNIEnv* env, jclass cls) {
  Shell& s = shell();
  if (!s.vm) env->GetJavaVM(&s.vm);
  s.activityClass = static_cast<jclass>(env->NewGlobalRef(cls));
  s.platform = std::make_unique<gumdrop::jvm::JniPlatform>(s.vm, s.activityClass);
  s.audio = std::make_unique<gumdrop::jvm::JniAudio>(s.vm, env, s.activityClass);
  auto data = envPath("GUMDROP_DATA");
  if (data.empty()) data = gumdrop::script::defaultDataDir();
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  s.settings = std::make_unique<gd::SettingsStore>(data / "settings.txt");
  const char* fixed = std::getenv("GUMDROP_FIXED_STEP");
  s.fixedStep = fixed && std::string(fixed) == "1";

  auto& ctx = gd::context();
  ctx.random.reseed(randomSeed());
  ctx.platform = s.platform.get();
  ctx.audio = s.audio.get();
  ctx.settings = s.settings.get();
  ctx.init();
  ctx.assets->setRoot(packageDir());
  s.started = true;
}

gd::Vec2 viewPoint(jfloat x, jfloat y) {
  float csf = gd::director().contentScaleFactor();
  if (csf <= 0) csf = 1;
  return {x / csf, y / csf};
}

bool running() { return shell().started && !gd::director().isEnded(); }

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  shell().vm = vm;
  return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeInit(JNIEnv* env, jclass cls, jint width,
                                                                jint height) {
  if (!shell().started) {
    startContext(env, cls);
    gd::director().setContentScaleFactor(displayDensity());
  }
  gumdrop::nativeInit(width, height);
}

JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeRender(JNIEnv*, jclass) {
  Shell& s = shell();
  if (!running() || s.paused) return;
  double interval = gd::director().animationInterval();
  double dt = interval;
  if (!s.fixedStep) {
    double now = s.platform->now();
    if (s.lastFrame >= 0) dt = now - s.lastFrame;
    s.lastFrame = now;
    // A long stall (a debugger, a slow surface) must not jump the game ahead.
    if (dt > 0.25) dt = 0.25;
    if (dt < 0) dt = 0;
  }
  gd::director().mainLoop(static_cast<float>(dt));
}

JNIEXPORT jboolean JNICALL Java_org_gumdrop_GameActivity_nativeCopyFrame(JNIEnv* env, jclass, jobject pixels,
                                                                         jint rowBytes) {
  if (!shell().started || !pixels || rowBytes < 0) return JNI_FALSE;
  auto* dst = static_cast<uint8_t*>(env->GetDirectBufferAddress(pixels));
  jlong capacity = env->GetDirectBufferCapacity(pixels);
  if (!dst || capacity <= 0) return JNI_FALSE;
  return gumdrop::jvm::copyFrameRGBA(gd::director().frameBuffer(), dst, static_cast<size_t>(capacity),
                                     static_cast<size_t>(rowBytes))
             ? JNI_TRUE
             : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_org_gumdrop_GameActivity_nativeFrameWidth(JNIEnv*, jclass) {
  return shell().started ? gd::director().frameBuffer().width() : 0;
}

JNIEXPORT jint JNICALL Java_org_gumdrop_GameActivity_nativeFrameHeight(JNIEnv*, jclass) {
  return shell().started ? gd::director().frameBuffer().height() : 0;
}

JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x,
                                                                        jfloat y) {
  if (running()) gd::director().touchBegan(id, viewPoint(x, y));
}

JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeTouchesMove(JNIEnv*, jclass, jint id, jfloat x,
                                                                       jfloat y) {
  if (running()) gd::director().touchMoved(id, viewPoint(x, y));
}

JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                      jfloat y) {
  if (running()) gd::director().touchEnded(id, viewPoint(x, y));
}

JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeTouchesCancel(JNIEnv*, jclass, jint id, jfloat x,
                                                                         jfloat y) {
  if (running()) gd::director().touchCancelled(id, viewPoint(x, y));
}

JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeKeyBack(JNIEnv*, jclass) {
  if (running()) gd::director().keyBack();
}

JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeOnPause(JNIEnv*, jclass) {
  Shell& s = shell();
  if (!running() || s.paused) return;
  s.paused = true;
  if (auto* app = gd::Application::instance()) app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeOnResume(JNIEnv*, jclass) {
  Shell& s = shell();
  if (!running() || !s.paused) return;
  s.paused = false;
  // The time away is not part of the next frame.
  s.lastFrame = s.platform->now();
  if (auto* app = gd::Application::instance()) app->applicationWillEnterForeground();
}

// The class of the running scene's layer ("PreMenu"), "" before the game runs or once it ended.
JNIEXPORT jstring JNICALL Java_org_gumdrop_GameActivity_nativeSceneName(JNIEnv* env, jclass) {
  std::string name;
  if (running()) {
    if (gd::Scene* scene = gd::director().runningScene()) {
      for (const auto& child : scene->children()) {
        if (*child->className()) {
          name = child->className();
          break;
        }
      }
    }
  }
  return env->NewStringUTF(name.c_str());
}

JNIEXPORT jlong JNICALL Java_org_gumdrop_GameActivity_nativeFrameCount(JNIEnv*, jclass) {
  return shell().started ? static_cast<jlong>(gd::director().frameCount()) : 0;
}

JNIEXPORT jboolean JNICALL Java_org_gumdrop_GameActivity_nativeIsEnded(JNIEnv*, jclass) {
  return shell().started && gd::director().isEnded() ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
