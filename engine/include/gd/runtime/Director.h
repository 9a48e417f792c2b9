// The director: window metrics, the scene stack and the frame loop. One frame (mainLoop) is:
// the scheduler tick (actions, per-frame callbacks, timers), then a pending scene change
// (the old scene leaves the stage and, when replaced or popped, is cleaned up; the new one
// enters), then the running scene drawn into the frame buffer. Scene changes asked for during a
// frame or between frames all take effect at that boundary.
//
// Shells deliver input between frames through touchBegan/Moved/Ended/Cancelled and keyBack;
// each is dispatched at once, so events reach the game in the order given and before the
// next tick.
#pragma once

#include <memory>
#include <vector>

#include "gd/base/Geometry.h"
#include "gd/base/RefCounted.h"
#include "gd/render/Image.h"
#include "gd/runtime/Scheduler.h"
#include "gd/runtime/TouchDispatcher.h"

namespace gd {

class ActionManager;
class Node;
class Scene;

class Director {
 public:
  Director();
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // The largest drawing surface a shell may hand over, pixels a side: far beyond any screen,
  // small enough that a frame buffer of that size can be allocated.
  static constexpr int kMaxFrameSide = 16384;

  // The drawing surface in pixels; the window in points is that divided by the content scale
  // factor, and the frame buffer has the surface's size.
  void setFrameSize(int pixelsWide, int pixelsHigh);
  Size frameSize() const { return frame_; }
  void setContentScaleFactor(float csf);
  float contentScaleFactor() const { return csf_; }
  // Window size in points.
  Size winSize() const;
  Size winSizeInPixels() const { return frame_; }

  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double animationInterval() const { return interval_; }

  // The scene stack.
  void runWithScene(Ref<Scene> scene);
  void replaceScene(Ref<Scene> scene);
  void pushScene(Ref<Scene> scene);
  // Popping the last scene ends the director.
  void popScene();
  void end();
  bool isEnded() const { return ended_; }
  // Whether the game may end itself with end(); a shell that leaves quitting to its window
  // (a child's own device) refuses it, and the game stays where it is.
  void setEndAllowed(bool allowed) { endAllowed_ = allowed; }
  // The scene on stage; a change asked for this frame shows here after the frame boundary.
  Scene* runningScene() const { return running_.get(); }
  const std::vector<Ref<Scene>>& sceneStack() const { return stack_; }

  // Drawing, actions and timers stop (frames still count, scene changes still apply); the
  // first frame after resume() leaves the pause out.
  void pause();
  void resume();
  bool isPaused() const { return paused_; }

  // View point (origin top-left, points) to world point (origin bottom-left).
  Vec2 convertToGL(Vec2 viewPoint) const;
  Vec2 convertToUI(Vec2 worldPoint) const;

  // After a lost graphics context: textures decoded again, labels rendered again.
  void reloadGraphics();

  // One whole frame; dt in seconds.
  void mainLoop(float dt);
  // The last drawn frame, rows top-down.
  const Image& frameBuffer() const { return frameBuffer_; }
  long frameCount() const { return frames_; }
  // dt of the last tick.
  float deltaTime() const { return dt_; }
  // Wall-clock seconds the last mainLoop spent updating (tick and scene change) and drawing
  // (zero when it drew nothing), for benchmarks.
  struct FrameTiming {
    double update = 0, draw = 0;
  };
  const FrameTiming& lastFrameTiming() const { return timing_; }

  void touchBegan(int id, Vec2 viewPoint);
  void touchMoved(int id, Vec2 viewPoint);
  void touchEnded(int id, Vec2 viewPoint);
  void touchCancelled(int id, Vec2 viewPoint);
  // Delivered to the topmost on-stage layer of the running scene that enabled the Back key.
  void keyBack();

  Scheduler& scheduler() { return scheduler_; }
  ActionManager& actionManager() { return *actions_; }
  TouchDispatcher& touchDispatcher() { return touches_; }

  // Ends every scene at once (their exit and clean-up steps run) and drops timers, actions and
  // touch handlers; the context calls it on shutdown.
  void purge();

 private:
  void applySceneChange();
  void drawScene();

  Size frame_{640, 960};
  float csf_ = 1;
  double interval_ = 1.0 / 60;
  bool paused_ = false;
  bool resumed_ = false;
  bool ended_ = false;
  bool endPending_ = false;
  bool endAllowed_ = true;
  bool changePending_ = false;
  long frames_ = 0;
  float dt_ = 0;
  FrameTiming timing_;
  std::unique_ptr<ActionManager> actions_;
  Scheduler scheduler_;
  TouchDispatcher touches_;
  std::vector<Ref<Scene>> stack_;
  std::vector<Ref<Scene>> discarded_;
  Ref<Scene> running_;
  Image frameBuffer_;
  // The frame buffer for the next size, made when the size is set so that the first frame drawn
  // at it does not pay for its memory.
  Image nextFrameBuffer_;
};

}  // namespace gd
