#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gd/runtime/Application.h"
#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"
#include "gd/scene/Layer.h"
#include "gd/scene/Scene.h"
#include "shells/desktop/DesktopShell.h"

using namespace gumdrop::desktop;

namespace {

std::vector<std::string>* journal = nullptr;

void note(const char* format, int id, gd::Vec2 p) {
  char line[128];
  std::snprintf(line, sizeof line, format, id, p.x, p.y);
  journal->push_back(line);
}

struct RecordingHandler : gd::TouchHandler {
  bool touchBegan(gd::Touch* t) override {
    note("began %d %.0f,%.0f", t->id(), t->locationInView());
    return true;
  }
  void touchMoved(gd::Touch* t) override { note("moved %d %.0f,%.0f", t->id(), t->locationInView()); }
  void touchEnded(gd::Touch* t) override { note("ended %d %.0f,%.0f", t->id(), t->locationInView()); }
  void touchCancelled(gd::Touch* t) override { note("cancelled %d %.0f,%.0f", t->id(), t->locationInView()); }
};

struct RecordingApp : gd::Application {
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override { journal->push_back("background"); }
  void applicationWillEnterForeground() override { journal->push_back("foreground"); }
};

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

void pushQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
}

// SDL's dummy video driver and the engine context around each test, the journal empty; a test
// makes its own window, which goes before the context is shut down.
class DesktopShellTest : public ::testing::Test {
 protected:
  static constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

  void SetUp() override {
    if (SDL_InitSubSystem(kSubsystems) != 0) GTEST_SKIP() << SDL_GetError();
    journal = &log_;
    gd::context().platform = &platform_;
    gd::context().init();
  }
  void TearDown() override {
    if (!journal) return;
    gd::context().shutdown();
    gd::context().platform = nullptr;
    SDL_QuitSubSystem(kSubsystems);
    journal = nullptr;
  }
  // A window of width x height points, the game's frame as large.
  std::unique_ptr<Presenter> window(int width, int height) {
    std::string error;
    auto presenter = Presenter::create(width, height, false, &error);
    EXPECT_TRUE(presenter) << error;
    gd::director().setFrameSize(width, height);
    return presenter;
  }

  std::vector<std::string> log_;
  DesktopPlatform platform_;
  // Not installed: the context is set up by hand above.
  gumdrop::shell::Session session_{{}, {}};
};

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 3) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

}  // namespace

// Events reach the game as touches in its view points, wherever the letterboxed picture sits;
// leaving the window cancels what is held and sends the game to the background.
TEST_F(DesktopShellTest, TurnsWindowEventsIntoTouchesAndTripsToTheBackground) {
  auto presenter = window(320, 480);
  ASSERT_TRUE(presenter);
  SDL_SetWindowSize(presenter->window(), 640, 480);  // bars 160 points wide on each side
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  presenter->updateLayout();
  RecordingHandler handler;
  gd::director().touchDispatcher().addHandler(&handler, 0, true);
  RecordingApp app;

  push(mouseButton(SDL_MOUSEBUTTONDOWN, 170, 10));
  push(mouseMotion(180, 20));
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 200, 20, SDL_BUTTON_RIGHT));  // not a finger
  push(mouseMotion(190, 30, SDL_TOUCH_MOUSEID));                      // SDL's copy of a touch
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  push(mouseButton(SDL_MOUSEBUTTONUP, 180, 20));  // already cancelled
  push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));   // already away
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  push(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
  push(finger(SDL_FINGERDOWN, 78, 0.25f, 0.0f));
  push(finger(SDL_FINGERMOTION, 77, 0.5f, 1.0f));
  push(finger(SDL_FINGERUP, 77, 0.5f, 1.0f));
  push(finger(SDL_FINGERDOWN, 79, 0.75f, 0.0f, SDL_MOUSE_TOUCHID));  // SDL's copy of the mouse
  push(finger(SDL_FINGERUP, 78, 0.25f, 0.0f));
  pushQuit();

  DesktopShell shell(*presenter, platform_, session_, nullptr, nullptr);
  shell.runInteractive();
  EXPECT_TRUE(shell.finished());
  gd::director().touchDispatcher().removeHandler(&handler);
  const std::vector<std::string> expected = {
      "began 0 10,10",   "moved 0 20,20", "cancelled 0 20,20", "background",      "foreground",
      "began 1 160,240", "began 2 0,0",   "moved 1 160,480",   "ended 1 160,480", "ended 2 0,0",
  };
  EXPECT_EQ(log_, expected);
}

namespace {

Uint32 pushLater(Uint32, void* param) {
  SDL_Event e{};
  auto what = static_cast<Uint8>(reinterpret_cast<uintptr_t>(param));
  if (what == 0) {
    e.type = SDL_QUIT;
  } else {
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
  }
  SDL_PushEvent(&e);
  return 0;
}

}  // namespace

// No frames run while the game is away, and the time away is not part of the next frame.
TEST_F(DesktopShellTest, LeavesTheTimeInTheBackgroundOut) {
  auto presenter = window(32, 48);
  ASSERT_TRUE(presenter);
  RecordingApp app;
  auto target = gd::makeRef<gd::Image>();
  gd::director().scheduler().schedule(
      target.get(), "dt",
      [](float dt) {
        char line[32];
        std::snprintf(line, sizeof line, "dt %.3f", dt);
        journal->push_back(line);
      },
      0, gd::Scheduler::kForever, 0, false);
  SDL_AddTimer(100, pushLater, reinterpret_cast<void*>(uintptr_t{SDL_WINDOWEVENT_FOCUS_LOST}));
  SDL_AddTimer(700, pushLater, reinterpret_cast<void*>(uintptr_t{SDL_WINDOWEVENT_FOCUS_GAINED}));
  SDL_AddTimer(800, pushLater, nullptr);

  DesktopShell shell(*presenter, platform_, session_, nullptr, nullptr);
  shell.runInteractive();
  gd::director().scheduler().unscheduleAllForTarget(target.get());
  auto away = std::find(log_.begin(), log_.end(), "background");
  auto back = std::find(log_.begin(), log_.end(), "foreground");
  ASSERT_NE(away, log_.end());
  ASSERT_NE(back, log_.end());
  EXPECT_GT(away - log_.begin(), 1) << "frames ran before the game went away";
  EXPECT_EQ(back - away, 1) << "no frame runs in the background";
  ASSERT_NE(back + 1, log_.end()) << "frames run again after coming back";
  float dt = std::stof((back + 1)->substr(3));
  EXPECT_LT(dt, 0.05f) << "the 0.6 s away must not reach the game";
}

namespace {

struct BackLayer : gd::Layer {
  GD_CREATE_FUNC(BackLayer)
  void keyBackClicked() override { journal->push_back("back"); }
};

SDL_Event key(SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

}  // namespace

// Escape, Backspace and the AC Back key are the Back key, once per press; other keys are not.
TEST_F(DesktopShellTest, EscapeBackspaceAndAcBackAreTheBackKey) {
  auto presenter = window(32, 48);
  ASSERT_TRUE(presenter);
  auto scene = gd::Scene::create();
  auto layer = BackLayer::create();
  layer->setBackKeyEnabled(true);
  scene->addChild(layer);
  gd::director().runWithScene(scene);
  gd::director().mainLoop(0);
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  const std::pair<SDL_Scancode, const char*> keys[] = {
      {SDL_SCANCODE_ESCAPE, "escape"},
      {SDL_SCANCODE_BACKSPACE, "backspace"},
      {SDL_SCANCODE_AC_BACK, "ac back"},
      {SDL_SCANCODE_RETURN, "return"},
      {SDL_SCANCODE_A, "a"},
  };
  for (auto [code, name] : keys) {
    push(key(code));
    push(key(code, 1));  // held down: the key repeats
    pushQuit();
    DesktopShell shell(*presenter, platform_, session_, nullptr, nullptr);
    shell.runInteractive();
    log_.push_back(std::string("after ") + name);
  }
  const std::vector<std::string> expected = {"back", "after escape",  "back",         "after backspace",
                                             "back", "after ac back", "after return", "after a"};
  EXPECT_EQ(log_, expected);
}
