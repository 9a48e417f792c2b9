// Timers for the frame loop: per-frame callbacks (interval 0), interval timers that receive the
// time since their last run, and one-shot timers (repeat 0, with a delay). Each belongs to a
// target (usually a node) under a key, so a target can cancel one or all of its timers and
// pause or resume them as it leaves or enters the stage. The director calls tick() once per
// frame: the action manager first, then per-frame callbacks, then the other timers, each in
// order of scheduling. A timer scheduled during a tick first runs in the next one; a callback
// may unschedule itself or any other timer, and its target is kept alive while it runs.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gd/base/RefCounted.h"

namespace gd {

class ActionManager;

class Scheduler {
 public:
  using Callback = std::function<void(float dt)>;
  static constexpr unsigned kForever = 0xffffffffu;

  Scheduler();
  ~Scheduler();

  // Actions are ticked first in every tick.
  void setActionManager(ActionManager* actions) { actions_ = actions; }

  // Scheduling an existing (target, key) replaces its callback and timing.
  void schedule(RefCounted* target, std::string key, Callback fn, float interval, unsigned repeat,
                float delay, bool paused);
  void unschedule(RefCounted* target, std::string_view key);
  void unscheduleAllForTarget(RefCounted* target);
  void unscheduleAll();
  bool isScheduled(RefCounted* target, std::string_view key) const;
  size_t timerCount() const;

  void pauseTarget(RefCounted* target);
  void resumeTarget(RefCounted* target);
  bool isTargetPaused(RefCounted* target) const;

  void tick(float dt);

 private:
  struct Timer {
    RefCounted* target;
    std::string key;
    Callback fn;
    double interval;
    double delay;
    double elapsed;
    unsigned repeat;  // runs left after the next one (kForever: never ends)
    bool paused;
    bool dead;
    bool waitingDelay;
    bool perFrame() const { return interval == 0 && !waitingDelay; }
  };

  void run(Timer& t, float dt);
  Timer* find(RefCounted* target, std::string_view key);
  const Timer* find(RefCounted* target, std::string_view key) const;
  void compact();

  std::vector<Timer> timers_;
  std::vector<Timer> added_;
  std::vector<RefCounted*> pausedTargets_;
  ActionManager* actions_ = nullptr;
  bool ticking_ = false;
  bool anyDead_ = false;
};

}  // namespace gd
