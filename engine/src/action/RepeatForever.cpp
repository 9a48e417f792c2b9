#include "gd/action/RepeatForever.h"

namespace gd {

Ref<RepeatForever> RepeatForever::create(Ref<FiniteTimeAction> action) {
  return Ref<RepeatForever>(new RepeatForever(std::move(action)));
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  if (inner_ && target_) inner_->stop();
  Action::stop();
}

void RepeatForever::step(float dt) {
  if (!inner_ || !target_) return;
  inner_->step(dt);
  while (target_ && inner_->isDone()) {
    float rest = inner_->leftover();
    inner_->stop();
    inner_->startWithTarget(target_);
    // An action (almost) without duration repeats once per step, not endlessly within one.
    if (rest <= 0 || inner_->duration() <= kActionTimeEpsilon) return;
    inner_->step(rest);
  }
}

}  // namespace gd
