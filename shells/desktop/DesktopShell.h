// The desktop game's frame loop: SDL events become touches, the Back key and trips to the
// background; each frame runs with the measured time since the previous one (time in the
// background left out) and is presented paced at the game's frame interval. As a script Host
// it runs frames of exactly 1/60 s instead, shown in the window in real time, while the
// player's own input is ignored so the script alone drives the game, unless the player's input
// is let through (a test playing with real input and querying through the script); trips to
// the background stay the script's alone.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "DesktopPlatform.h"
#include "Presenter.h"
#include "shells/script/Host.h"
#include "shells/script/ShellRecord.h"
#include "shells/session/Session.h"

namespace gd {
class RecordingAudio;
}

union SDL_Event;

namespace gumdrop::desktop {

class DesktopShell : public script::Host {
 public:
  DesktopShell(Presenter& presenter, DesktopPlatform& platform, shell::Session& session,
               gd::RecordingAudio* record, script::ShellRecord* shellRecord)
      : presenter_(presenter), platform_(platform), session_(session), record_(record), shellRecord_(shellRecord) {}

  // Starts the session's game with the window's size in pixels.
  void start();
  // Plays until the window is closed or the game ends itself.
  void runInteractive();
  // True once the window was closed or the game ended.
  bool finished() const;
  // Called, instead of returning, when a scripted run's window is closed and after the first
  // frame when GUMDROP_EXIT_AFTER_FIRST_FRAME=1; it must not return.
  void setExitHandler(std::function<void(int)> handler) { exit_ = std::move(handler); }
  // Whether a script's frames deliver the mouse, fingers and Back key to the game.
  void setScriptPlayerInput(bool on) { scriptPlayerInput_ = on; }

  // script::Host
  void runFrame() override;
  void hold(double seconds) override;
  void recreateSurface() override;
  std::vector<std::string> takeLog() override;
  std::vector<std::string> takeLinks() override;
  gd::RecordingAudio* audioRecord() override { return record_; }

 private:
  void pumpEvents(bool deliverInput, bool lifecycle);
  void handle(const SDL_Event& e, bool deliverInput, bool lifecycle);
  void enterBackground();
  void enterForeground();
  void cancelTouches();
  void frame(float dt);
  void waitUntil(double t);
  int touchId(int64_t fingerId);

  Presenter& presenter_;
  DesktopPlatform& platform_;
  shell::Session& session_;
  gd::RecordingAudio* record_;
  script::ShellRecord* shellRecord_;
  bool closed_ = false;
  bool background_ = false;
  bool mouseDown_ = false;
  gd::Vec2 mouseAt_;
  std::map<int64_t, int> fingers_;  // SDL finger id -> the game's touch id
  std::map<int, gd::Vec2> fingerAt_;
  double lastFrame_ = -1;  // when the previous frame ran, for measured dt
  double nextFrame_ = -1;  // when the next frame is due, for pacing
  bool reportFirstFrame_ = false;
  bool scriptPlayerInput_ = false;
  std::function<void(int)> exit_;
};

}  // namespace gumdrop::desktop
