#include "gd/action/ScaleTo.h"

#include "gd/scene/Node.h"

namespace gd {

Ref<ScaleTo> ScaleTo::create(float duration, float scale) {
  return Ref<ScaleTo>(new ScaleTo(duration, scale, scale));
}

Ref<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
  return Ref<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  startX_ = target->scaleX();
  startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
  if (!target_) return;
  if (t == 1) {
    target_->setScale(endX_, endY_);
  } else {
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
  }
}

Ref<ScaleBy> ScaleBy::create(float duration, float factor) {
  return Ref<ScaleBy>(new ScaleBy(duration, factor, factor));
}

Ref<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
  return Ref<ScaleBy>(new ScaleBy(duration, factorX, factorY));
}

void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  endX_ = startX_ * factorX_;
  endY_ = startY_ * factorY_;
}

}  // namespace gd
