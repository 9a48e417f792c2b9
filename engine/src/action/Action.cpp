#include "gd/action/Action.h"

#include <algorithm>

namespace gd {

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

bool Action::isDone() const { return true; }

void Action::step(float) {}

void Action::update(float) {}

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
}

bool ActionInterval::isDone() const { return elapsed_ >= duration_ - kActionTimeEpsilon; }

void ActionInterval::step(float dt) {
  if (dt > 0) elapsed_ += dt;
  advanceTo(elapsed_);
}

float ActionInterval::leftover() const { return timeLeftOver(elapsed_, duration_); }

float timeLeftOver(double elapsed, double end) {
  double rest = elapsed - end;
  return rest > kActionTimeEpsilon ? static_cast<float>(rest) : 0;
}

void ActionInterval::advanceTo(double elapsed) {
  if (elapsed >= duration_ - kActionTimeEpsilon) {
    update(1);
  } else {
    update(static_cast<float>(std::clamp(elapsed / duration_, 0.0, 1.0)));
  }
}

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
  leftover_ = 0;
}

void ActionInstant::step(float dt) {
  if (done_) return;
  done_ = true;
  leftover_ = dt > 0 ? dt : 0;
  update(1);
}

}  // namespace gd
