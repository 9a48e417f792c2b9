#include "gd/action/RotateTo.h"

#include <cmath>

#include "gd/scene/Node.h"

namespace gd {

Ref<RotateTo> RotateTo::create(float duration, float degrees) {
  return Ref<RotateTo>(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  start_ = target->rotation();
  diff_ = std::remainder(end_ - start_, 360.0f);  // the short way round, within [-180, 180]
}

void RotateTo::update(float t) {
  if (!target_) return;
  target_->setRotation(t == 1 ? end_ : start_ + diff_ * t);
}

Ref<RotateBy> RotateBy::create(float duration, float degrees) {
  return Ref<RotateBy>(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) start_ = target->rotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

}  // namespace gd
