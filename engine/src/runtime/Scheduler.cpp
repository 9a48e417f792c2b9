#include "gd/runtime/Scheduler.h"

#include <algorithm>
#include <utility>

#include "gd/action/ActionManager.h"

namespace gd {

namespace {
// A whole number of fixed frames reaches an interval despite float rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Timer* Scheduler::find(RefCounted* target, std::string_view key) {
  for (auto* list : {&timers_, &added_}) {
    for (auto& t : *list) {
      if (!t.dead && t.target == target && t.key == key) return &t;
    }
  }
  return nullptr;
}

const Scheduler::Timer* Scheduler::find(RefCounted* target, std::string_view key) const {
  return const_cast<Scheduler*>(this)->find(target, key);
}

void Scheduler::schedule(RefCounted* target, std::string key, Callback fn, float interval, unsigned repeat,
                         float delay, bool paused) {
  if (!fn) return;
  if (Timer* old = find(target, key)) {
    // Never destroy a callback here: it may be the one running now.
    old->dead = true;
    anyDead_ = true;
  }
  if (paused) {
    if (std::find(pausedTargets_.begin(), pausedTargets_.end(), target) == pausedTargets_.end())
      pausedTargets_.push_back(target);
  } else {
    paused = isTargetPaused(target);
  }
  Timer t{target,
          std::move(key),
          std::move(fn),
          interval > 0 ? double(interval) : 0.0,
          delay > 0 ? double(delay) : 0.0,
          0.0,
          repeat,
          paused,
          false,
          delay > 0};
  (ticking_ ? added_ : timers_).push_back(std::move(t));
  if (!ticking_) compact();
}

void Scheduler::unschedule(RefCounted* target, std::string_view key) {
  if (Timer* t = find(target, key)) {
    t->dead = true;
    anyDead_ = true;
    if (!ticking_) compact();
  }
}

void Scheduler::unscheduleAllForTarget(RefCounted* target) {
  for (auto* list : {&timers_, &added_}) {
    for (auto& t : *list) {
      if (t.target == target && !t.dead) {
        t.dead = true;
        anyDead_ = true;
      }
    }
  }
  std::erase(pausedTargets_, target);
  if (!ticking_) compact();
}

void Scheduler::unscheduleAll() {
  for (auto* list : {&timers_, &added_}) {
    for (auto& t : *list) t.dead = true;
  }
  anyDead_ = true;
  pausedTargets_.clear();
  if (!ticking_) compact();
}

bool Scheduler::isScheduled(RefCounted* target, std::string_view key) const { return find(target, key); }

size_t Scheduler::timerCount() const {
  size_t n = 0;
  for (auto* list : {&timers_, &added_}) {
    for (auto& t : *list) n += !t.dead;
  }
  return n;
}

void Scheduler::pauseTarget(RefCounted* target) {
  if (std::find(pausedTargets_.begin(), pausedTargets_.end(), target) == pausedTargets_.end())
    pausedTargets_.push_back(target);
  for (auto* list : {&timers_, &added_}) {
    for (auto& t : *list) {
      if (t.target == target) t.paused = true;
    }
  }
}

void Scheduler::resumeTarget(RefCounted* target) {
  auto it = std::find(pausedTargets_.begin(), pausedTargets_.end(), target);
  if (it == pausedTargets_.end()) return;
  pausedTargets_.erase(it);
  for (auto* list : {&timers_, &added_}) {
    for (auto& t : *list) {
      if (t.target == target) t.paused = false;
    }
  }
}

bool Scheduler::isTargetPaused(RefCounted* target) const {
  return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

void Scheduler::run(Timer& t, float dt) {
  t.elapsed += dt;
  double due = t.waitingDelay ? t.delay : t.interval;
  if (due > 0 && t.elapsed + kTimeEpsilon < due) return;
  float arg = due > 0 ? float(t.elapsed) : dt;
  t.elapsed = 0;
  t.waitingDelay = false;
  if (t.repeat == 0) {
    t.dead = true;
    anyDead_ = true;
  } else if (t.repeat != kForever) {
    --t.repeat;
  }
  // The target (and so the callback's owner) stays alive while the callback runs, even if it
  // removes itself; the timers vector does not move during a tick.
  Ref<RefCounted> hold(t.target);
  t.fn(arg);
}

void Scheduler::tick(float dt) {
  ticking_ = true;
  if (actions_) actions_->update(dt);
  size_t n = timers_.size();
  for (size_t i = 0; i < n; ++i) {
    Timer& t = timers_[i];
    if (!t.dead && !t.paused && t.perFrame()) run(t, dt);
  }
  for (size_t i = 0; i < n; ++i) {
    Timer& t = timers_[i];
    if (!t.dead && !t.paused && !t.perFrame()) run(t, dt);
  }
  ticking_ = false;
  if (!added_.empty()) {
    for (auto& t : added_) timers_.push_back(std::move(t));
    added_.clear();
  }
  compact();
}

void Scheduler::compact() {
  if (!anyDead_ || ticking_) return;
  // A callback may hold the last reference to a node whose destructor unschedules its own
  // timers, so callbacks are destroyed only once both lists are consistent again.
  std::vector<Callback> released;
  for (auto* list : {&timers_, &added_}) {
    for (auto& t : *list) {
      if (t.dead && t.fn) released.push_back(std::exchange(t.fn, nullptr));
    }
    std::erase_if(*list, [](const Timer& t) { return t.dead; });
  }
  anyDead_ = false;
}

}  // namespace gd
