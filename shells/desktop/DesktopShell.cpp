/*
 * Pumps SDL events into the director and advances it frame by frame, from the interactive loop or
 * one call at a time for a script. Both ways empty the event queue first and then go through
 * frame(), which steps the game, presents its buffer and sleeps until the next due time. A close
 * request merely sets closed_, which the callers test after pumping. The touch maps and mouseDown_
 * remember which touches the game believes are down, so a trip to the background can cancel them.
 */
#include "DesktopShell.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "gd/runtime/Application.h"
#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"

namespace gumdrop::desktop {
namespace {

// A frame after a long stall (a debugger, a dragged window) must not jump the game ahead.
constexpr double kMaxFrameTime = 0.25;

// From /proc/self/stat, in clock ticks: coarse, but it counts the loader and SDL's start too.
double secondsSinceProcessStart() {
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return 0;
  char buf[1024] = {};
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  // Fields after the command name, which is in parentheses and may hold spaces.
  const char* p = std::strrchr(buf, ')');
  if (!p) return 0;
  // Skipping two characters lands on the state, field 3; the starred items pass over fields 3 to
  // 21, and field 22 is the start time in ticks since boot.
  unsigned long long start = 0;
  if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                  &start) != 1)
    return 0;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  // CLOCK_BOOTTIME counts suspended time, as the start field does. With 100 ticks a second, a
  // start of 50000 and a clock of 500.4 s give 0.4 s.
  return now.tv_sec + now.tv_nsec * 1e-9 - static_cast<double>(start) / sysconf(_SC_CLK_TCK);
}

bool isBackKey(SDL_Scancode s) {
  return s == SDL_SCANCODE_ESCAPE || s == SDL_SCANCODE_BACKSPACE || s == SDL_SCANCODE_AC_BACK;
}

}  // namespace

void DesktopShell::start() {
  const char* exitAfter = std::getenv("GUMDROP_EXIT_AFTER_FIRST_FRAME");
  reportFirstFrame_ = exitAfter && std::string(exitAfter) == "1";
  session_.start(presenter_.frameWidth(), presenter_.frameHeight());
}

bool DesktopShell::finished() const { return closed_ || gd::director().isEnded(); }

void DesktopShell::runInteractive() {
  while (!finished()) {
    pumpEvents(true, true);
    // The events just pumped may have closed the window, so no further frame runs.
    if (finished()) break;
    if (background_) {
      // No frames run in the background. The null pointer leaves a waiting event in the queue for
      // pumpEvents(), and the timeout keeps the loop from spinning.
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    double now = platform_.now();
    // The first frame has no predecessor to measure from, so it takes the nominal interval.
    double dt = lastFrame_ < 0 ? gd::director().animationInterval() : now - lastFrame_;
    lastFrame_ = now;
    frame(static_cast<float>(std::clamp(dt, 0.0, kMaxFrameTime)));
  }
}

void DesktopShell::frame(float dt) {
  gd::director().mainLoop(dt);
  // A game that ended during this step has no new frame to show or pace.
  if (gd::director().isEnded()) return;
  presenter_.present(gd::director().frameBuffer());
  platform_.links().reap();
  if (reportFirstFrame_) {
    std::fprintf(stderr, "first frame presented %.0f ms after the process started\n",
                 secondsSinceProcessStart() * 1000);
    if (exit_) exit_(0);
    std::exit(0);
  }
  double interval = gd::director().animationInterval();
  double now = platform_.now();
  // The due time advances from the previous due time, so small delays do not add up. More than one
  // interval late, the schedule restarts from now instead of rushing to catch up: with 16 ms
  // frames due at 100, a present done at 105 makes the next due at 116, but one done at 120 makes
  // it 136.
  nextFrame_ = nextFrame_ < 0 || now - nextFrame_ > interval ? now + interval : nextFrame_ + interval;
  waitUntil(nextFrame_);
}

void DesktopShell::waitUntil(double t) {
  // SDL_Delay counts whole milliseconds, which would put up to a millisecond of jitter into
  // every frame; a sleep to the microsecond keeps the frames evenly spaced.
  double left = t - platform_.now();
  if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

void DesktopShell::pumpEvents(bool deliverInput, bool lifecycle) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, deliverInput, lifecycle);
}

int DesktopShell::touchId(int64_t fingerId) {
  // A known finger keeps its id. The caller must enter a new id in fingerAt_, because that map
  // decides which ids are free: with 1 and 2 down, lifting 1 gives the next finger 1 again.
  if (auto it = fingers_.find(fingerId); it != fingers_.end()) return it->second;
  // Id 0 is the mouse; fingers take the smallest free id above it.
  int id = 1;
  while (fingerAt_.count(id)) ++id;
  fingers_[fingerId] = id;
  return id;
}

void DesktopShell::handle(const SDL_Event& e, bool deliverInput, bool lifecycle) {
  auto& d = gd::director();
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          presenter_.updateLayout();
          presenter_.presentAgain();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          presenter_.presentAgain();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (lifecycle) enterBackground();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (lifecycle) enterForeground();
          break;
      }
      return;
    default:
      break;
  }
  // Closing and window events are dealt with above, so they work even when input is withheld;
  // touches and keys stop here.
  if (!deliverInput || background_) return;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events marked SDL_TOUCH_MOUSEID; taking them would
      // deliver one finger twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
      mouseDown_ = true;
      mouseAt_ = presenter_.windowToView(e.button.x, e.button.y);
      d.touchBegan(0, mouseAt_);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      mouseAt_ = presenter_.windowToView(e.motion.x, e.motion.y);
      d.touchMoved(0, mouseAt_);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      mouseAt_ = presenter_.windowToView(e.button.x, e.button.y);
      d.touchEnded(0, mouseAt_);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      int w = 0, h = 0;
      SDL_GetWindowSize(presenter_.window(), &w, &h);
      // SDL gives finger positions as fractions of the window, so 0.5 across a window 640 wide
      // becomes 320 before mapping.
      gd::Vec2 at = presenter_.windowToView(e.tfinger.x * w, e.tfinger.y * h);
      bool known = fingers_.count(e.tfinger.fingerId) > 0;
      if (e.type == SDL_FINGERDOWN) {
        if (known) break;
        int id = touchId(e.tfinger.fingerId);
        fingerAt_[id] = at;
        d.touchBegan(id, at);
      } else if (known) {
        int id = fingers_[e.tfinger.fingerId];
        fingerAt_[id] = at;
        if (e.type == SDL_FINGERMOTION) {
          d.touchMoved(id, at);
        } else {
          d.touchEnded(id, at);
          fingers_.erase(e.tfinger.fingerId);
          fingerAt_.erase(id);
        }
      }
      break;
    }
    case SDL_KEYDOWN:
      if (!e.key.repeat && isBackKey(e.key.keysym.scancode)) d.keyBack();
      break;
    default:
      break;
  }
}

// Cancels what the game holds as down and forgets it, so a later release of the same button or
// finger is ignored.
void DesktopShell::cancelTouches() {
  auto& d = gd::director();
  if (mouseDown_) d.touchCancelled(0, mouseAt_);
  mouseDown_ = false;
  for (auto& [id, at] : fingerAt_) d.touchCancelled(id, at);
  fingers_.clear();
  fingerAt_.clear();
}

void DesktopShell::enterBackground() {
  // Minimising and losing focus can both arrive for one trip; the flag lets the game hear of it
  // once.
  if (background_) return;
  cancelTouches();
  background_ = true;
  if (auto* app = gd::Application::instance()) app->applicationDidEnterBackground();
}

void DesktopShell::enterForeground() {
  if (!background_) return;
  background_ = false;
  // The time away is not part of the next frame.
  lastFrame_ = platform_.now();
  // Restarts the pacing too, as the old due time lies in the past.
  nextFrame_ = -1;
  if (auto* app = gd::Application::instance()) app->applicationWillEnterForeground();
}

// A script's step lasts 1/60 s of game time however long it really took, which keeps runs
// repeatable. Focus changes are ignored here.
void DesktopShell::runFrame() {
  pumpEvents(scriptPlayerInput_, false);
  if (closed_ && exit_) exit_(0);
  frame(static_cast<float>(1.0 / 60));
}

// Keeps the window painted and responsive while game time stands still; input arriving meanwhile
// is discarded.
void DesktopShell::hold(double seconds) {
  double until = platform_.now() + seconds;
  while (!closed_ && platform_.now() < until) {
    presenter_.presentAgain();
    pumpEvents(false, false);
    SDL_Delay(16);
  }
  // The handler does not return, so a closed window ends the run here.
  if (closed_ && exit_) exit_(0);
  nextFrame_ = -1;
}

void DesktopShell::recreateSurface() { session_.surfaceCreated(presenter_.frameWidth(), presenter_.frameHeight()); }

std::vector<std::string> DesktopShell::takeLog() {
  return shellRecord_ ? shellRecord_->takeLog() : std::vector<std::string>{};
}

std::vector<std::string> DesktopShell::takeLinks() {
  return shellRecord_ ? shellRecord_->takeLinks() : std::vector<std::string>{};
}

}  // namespace gumdrop::desktop
