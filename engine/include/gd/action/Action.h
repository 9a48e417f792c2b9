// Timed actions: objects that change a node's properties over time. An action is started on a
// target node, then advanced by step(dt) each frame (by the ActionManager) until isDone(); it may
// also be driven directly through update(t), t running from 0 at the start to 1 at the end.
// A finished action leaves its exact end value. The first step after the start counts in full, so
// an action of d seconds started before frame n finishes in frame n - 1 + d * 60 at 60 frames a
// second, as timers do.
#pragma once

#include "gd/base/RefCounted.h"

namespace gd {

class Node;

class Action : public RefCounted {
 public:
  static constexpr int kInvalidTag = -1;

  // Captures the target's starting values; an action may be started again after it stopped.
  virtual void startWithTarget(Node* target);
  // Detaches from the target; the action no longer changes it. Safe to call more than once.
  virtual void stop();
  virtual bool isDone() const;
  // Advances by dt seconds of play time.
  virtual void step(float dt);
  // Applies the state at progress t (0 = start, 1 = end; eased progress may leave 0..1).
  virtual void update(float t);

  Node* target() const { return target_; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Action() = default;

  Node* target_ = nullptr;

 private:
  int tag_ = kInvalidTag;
};

// An action with a known duration, the building block of sequences, spawns and repeats.
class FiniteTimeAction : public Action {
 public:
  float duration() const { return duration_; }
  // Play time given past the action's end in the step that finished it; containers hand it on
  // to the next action so that no time is lost at a hand-over.
  virtual float leftover() const = 0;

 protected:
  explicit FiniteTimeAction(float duration) : duration_(duration > 0 ? duration : 0) {}

  float duration_;
};

// Durations within this many seconds of their end count as finished, so that a whole number
// of fixed frames covers a duration despite float rounding.
inline constexpr double kActionTimeEpsilon = 1e-6;
// Time past `end`, or 0 when within that tolerance of it.
float timeLeftOver(double elapsed, double end);

class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  bool isDone() const override;
  void step(float dt) override;
  float leftover() const override;

  double elapsed() const { return elapsed_; }

 protected:
  explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
  // Called by step() with the play time since the start; the default turns it into
  // update(progress), with exactly 1 once the action is done.
  virtual void advanceTo(double elapsed);

  double elapsed_ = 0;
};

// An action that takes no time: it acts once, on its first step, and is then done.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  bool isDone() const override { return done_; }
  void step(float dt) override;
  float leftover() const override { return leftover_; }

 protected:
  ActionInstant() : FiniteTimeAction(0) {}

 private:
  bool done_ = false;
  float leftover_ = 0;
};

}  // namespace gd
