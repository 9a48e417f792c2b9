// What the script runner needs from the shell that hosts the game. The headless shell and the
// desktop shell each implement Host; ScriptRunner then runs the same commands on both, the
// headless one as fast as it can, the desktop one with every frame shown in its window.
#pragma once

#include <string>
#include <vector>

namespace gd {
class RecordingAudio;
}

namespace gumdrop::script {

class Host {
 public:
  virtual ~Host() = default;

  // Runs one frame of exactly 1/60 s (director().mainLoop) and presents it where there is a
  // screen. Input was already delivered to the director.
  virtual void runFrame() = 0;
  // Keeps the last frame on screen for `seconds` of real time without running frames; the
  // headless shell does nothing.
  virtual void hold(double seconds) = 0;
  // Calls the game's start entry again with the surface size in pixels, as after a lost
  // graphics context.
  virtual void recreateSurface() = 0;

  // Log lines and opened links since the previous call, oldest first.
  virtual std::vector<std::string> takeLog() = 0;
  virtual std::vector<std::string> takeLinks() = 0;
  // The record of audio calls for the `sounds` query; nullptr when the shell keeps none.
  virtual gd::RecordingAudio* audioRecord() = 0;

  // Whether restartGame() works here.
  virtual bool canRestart() const { return false; }
  // Shuts the game down (settings flushed, every scene and the application object freed) and
  // starts it afresh, as a new process would. Returns the number of objects the old game left
  // alive (0 when it leaked nothing), or -1 when this host cannot restart.
  virtual long restartGame() { return -1; }
};

}  // namespace gumdrop::script
