// The native side of org.gumdrop.GameActivity: library load, the start entry, frames and their
// pixels, input, pause and resume, and read-only queries the Java side uses to watch the game.
#include <dlfcn.h>
#include <jni.h>
#include <sys/random.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "FrameCopy.h"
#include "InputQueue.h"
#include "JniAudio.h"
#include "JniPlatform.h"
#include "app/NativeEntry.h"
#include "gd/runtime/Application.h"
#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"
#include "gd/scene/Scene.h"
#include "shells/script/PlayerVoice.h"
#include "shells/script/ShellPaths.h"
#include "shells/session/Session.h"

namespace {

// What the library owns once the activity has started it. Like the process's JVM it is never
// torn down: nothing of it may run after the engine's own statics at exit.
struct Shell {
  JavaVM* vm = nullptr;
  jclass activityClass = nullptr;
  std::unique_ptr<gumdrop::jvm::JniPlatform> platform;
  std::unique_ptr<gumdrop::jvm::JniAudio> audio;
  std::unique_ptr<gumdrop::shell::Session> session;
  gumdrop::jvm::InputQueue input;
  // Rendering thread only.
  bool paused = false;
  bool fixedStep = false;
  // Negative until a frame has been timed, which tells nativeRender that there is no earlier time
  // to subtract.
  double lastFrame = -1;
};

Shell& shell() {
  static Shell* s = new Shell;
  return *s;
}

// A variable that is unset and one set to nothing both give an empty path.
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
  // Text after the number, as in "2x", stops the parse early and gives 1, as does a value above 8.
  return *end == '\0' && csf > 0 && csf <= 8 ? csf : 1;
}

// The package lies next to the library unless $GUMDROP_ASSETS names another folder.
std::filesystem::path packageDir() {
  if (auto p = envPath("GUMDROP_ASSETS"); !p.empty()) return p;
  Dl_info info{};
  // dladdr names the loaded library that contains shell(), so a library at /opt/game/lib.so gives
  // /opt/game/assets. If the lookup fails, the folder is relative to the working directory.
  if (dladdr(reinterpret_cast<void*>(&shell), &info) && info.dli_fname)
    return std::filesystem::path(info.dli_fname).parent_path() / "assets";
  return "assets";
}

// $GUMDROP_SEED fixes the random source, so a run can be compared with the headless driver's.
uint64_t randomSeed() {
  if (const char* fixed = std::getenv("GUMDROP_SEED"); fixed && *fixed) {
    char* end = nullptr;
    unsigned long long seed = std::strtoull(fixed, &end, 10);
    // A seed with trailing text is ignored as a whole, and a random one is drawn instead.
    if (*end == '\0') return seed;
  }
  uint64_t seed = 1;
  // A failed or short read could leave the seed half filled, so it is set back to 1.
  if (getrandom(&seed, sizeof seed, 0) != static_cast<ssize_t>(sizeof seed)) seed = 1;
  return seed;
}

// Through the shell contract: the host's locale, `static String hostLocale()` (a language tag
// such as "fr-FR"), and its voice setting, `static int hostVoice()` (1: on for a new player, 0:
// off, anything else leaves the store alone). A host without them gives neither.
std::vector<std::string> hostLocale(JNIEnv* env, jclass cls) {
  std::vector<std::string> locales;
  jmethodID method = env->GetStaticMethodID(cls, "hostLocale", "()Ljava/lang/String;");
  if (!method) {
    env->ExceptionClear();
    return locales;
  }
  auto tag = static_cast<jstring>(env->CallStaticObjectMethod(cls, method));
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (tag) {
    if (const char* chars = env->GetStringUTFChars(tag, nullptr)) {
      locales.push_back(chars);
      env->ReleaseStringUTFChars(tag, chars);
    }
    env->DeleteLocalRef(tag);
  }
  return locales;
}

int hostVoice(JNIEnv* env, jclass cls) {
  jmethodID method = env->GetStaticMethodID(cls, "hostVoice", "()I");
  if (!method) {
    env->ExceptionClear();
    return -1;
  }
  jint v = env->CallStaticIntMethod(cls, method);
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return -1;
  }
  return v;
}

// `static boolean hostParentalGate()`: true when a new player's store links are to wait behind
// the parental gate; a host without it keeps them open at once.
bool hostParentalGate(JNIEnv* env, jclass cls) {
  jmethodID method = env->GetStaticMethodID(cls, "hostParentalGate", "()Z");
  if (!method) {
    env->ExceptionClear();
    return false;
  }
  jboolean on = env->CallStaticBooleanMethod(cls, method);
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return false;
  }
  return on == JNI_TRUE;
}

void makeSession(JNIEnv* env, jclass cls) {
  Shell& s = shell();
  if (!s.vm) env->GetJavaVM(&s.vm);
  s.activityClass = static_cast<jclass>(env->NewGlobalRef(cls));
  s.platform = std::make_unique<gumdrop::jvm::JniPlatform>(s.vm, s.activityClass);
  s.audio = std::make_unique<gumdrop::jvm::JniAudio>(s.vm, env, s.activityClass);
  gumdrop::shell::SessionSetup setup;
  setup.platform = s.platform.get();
  setup.audio = s.audio.get();
  setup.dataDir = envPath("GUMDROP_DATA");
  if (setup.dataDir.empty()) setup.dataDir = gumdrop::script::defaultDataDir();
  setup.packageDir = packageDir();
  setup.seed = randomSeed();
  setup.csf = displayDensity();
  setup.parentalGate = hostParentalGate(env, cls);
  s.session = std::make_unique<gumdrop::shell::Session>(setup, gumdrop::nativeInit, gumdrop::nativeStop);
  s.session->setLanguages({}, hostLocale(env, cls));
  const char* fixed = std::getenv("GUMDROP_FIXED_STEP");
  s.fixedStep = fixed && std::string(fixed) == "1";
  int voice = hostVoice(env, cls);
  if (voice == 0 || voice == 1) {
    s.session->install();
    gumdrop::script::setUpPlayerVoice(s.session->settings(), voice == 0);
  }
}

bool started() { return shell().session && shell().session->started(); }

bool running() { return started() && !gd::director().isEnded(); }

// Touches arrive in pixels and the game works in points: at a scale of 2, pixel (300, 100) becomes
// point (150, 50). A scale of 0 or less counts as 1 to avoid dividing by zero.
gd::Vec2 viewPoint(jfloat x, jfloat y) {
  float csf = gd::director().contentScaleFactor();
  if (csf <= 0) csf = 1;
  return {x / csf, y / csf};
}

void touch(void (gd::Director::*phase)(int, gd::Vec2), jint id, jfloat x, jfloat y) {
  shell().input.post([=] {
    if (running()) (gd::director().*phase)(id, viewPoint(x, y));
  });
}

}  // namespace

extern "C" {

// Runs when the library is loaded, before the activity's native methods are called. The version
// returned is the one GetEnv asks for elsewhere.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  shell().vm = vm;
  return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeInit(JNIEnv* env, jclass cls, jint width,
                                                                jint height) {
  Shell& s = shell();
  s.input.attachRenderingThread();
  s.input.deliver();
  if (!s.session) {
    makeSession(env, cls);
    s.session->start(width, height);
    return;
  }
  // Once the game has ended (Back on the title screen) a new start is a new game.
  bool ended = !running();
  s.session->surfaceCreated(width, height);
  if (ended) {
    s.paused = false;
    s.lastFrame = -1;
  }
}

JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeRender(JNIEnv*, jclass) {
  Shell& s = shell();
  s.input.attachRenderingThread();
  s.input.deliver();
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
  gumdrop::jvm::InputQueue::Frame frame(s.input);
  gd::director().mainLoop(static_cast<float>(dt));
}

JNIEXPORT jboolean JNICALL Java_org_gumdrop_GameActivity_nativeCopyFrame(JNIEnv* env, jclass, jobject pixels,
                                                                         jint rowBytes) {
  if (!started() || !pixels || rowBytes < 0) return JNI_FALSE;
  auto* dst = static_cast<uint8_t*>(env->GetDirectBufferAddress(pixels));
  jlong capacity = env->GetDirectBufferCapacity(pixels);
  if (!dst || capacity <= 0) return JNI_FALSE;
  return gumdrop::jvm::copyFrameRGBA(gd::director().frameBuffer(), dst, static_cast<size_t>(capacity),
                                     static_cast<size_t>(rowBytes))
             ? JNI_TRUE
             : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_org_gumdrop_GameActivity_nativeFrameWidth(JNIEnv*, jclass) {
  return started() ? gd::director().frameBuffer().width() : 0;
}

JNIEXPORT jint JNICALL Java_org_gumdrop_GameActivity_nativeFrameHeight(JNIEnv*, jclass) {
  return started() ? gd::director().frameBuffer().height() : 0;
}

// Input from any thread: queued, and delivered in order on the rendering thread before its next
// frame (at once when the call comes on that thread between frames).
JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x,
                                                                        jfloat y) {
  touch(&gd::Director::touchBegan, id, x, y);
}

JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeTouchesMove(JNIEnv*, jclass, jint id, jfloat x,
                                                                       jfloat y) {
  touch(&gd::Director::touchMoved, id, x, y);
}

JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                      jfloat y) {
  touch(&gd::Director::touchEnded, id, x, y);
}

JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeTouchesCancel(JNIEnv*, jclass, jint id, jfloat x,
                                                                         jfloat y) {
  touch(&gd::Director::touchCancelled, id, x, y);
}

JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeKeyBack(JNIEnv*, jclass) {
  shell().input.post([] {
    if (running()) gd::director().keyBack();
  });
}

JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeOnPause(JNIEnv*, jclass) {
  shell().input.post([] {
    Shell& s = shell();
    if (!running() || s.paused) return;
    s.paused = true;
    if (auto* app = gd::Application::instance()) app->applicationDidEnterBackground();
  });
}

JNIEXPORT void JNICALL Java_org_gumdrop_GameActivity_nativeOnResume(JNIEnv*, jclass) {
  shell().input.post([] {
    Shell& s = shell();
    if (!running() || !s.paused) return;
    s.paused = false;
    // The time away is not part of the next frame.
    s.lastFrame = s.platform->now();
    if (auto* app = gd::Application::instance()) app->applicationWillEnterForeground();
  });
}

// The class of the running scene's layer ("PreMenu"), "" before the game runs or once it ended.
JNIEXPORT jstring JNICALL Java_org_gumdrop_GameActivity_nativeSceneName(JNIEnv* env, jclass) {
  std::string name;
  if (running()) {
    if (gd::Scene* scene = gd::director().runningScene()) {
      for (const auto& child : scene->children()) {
        // Children with an empty class name are passed over, and the first named one is the
        // answer.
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
  return started() ? static_cast<jlong>(gd::director().frameCount()) : 0;
}

JNIEXPORT jboolean JNICALL Java_org_gumdrop_GameActivity_nativeIsEnded(JNIEnv*, jclass) {
  return started() && gd::director().isEnded() ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
