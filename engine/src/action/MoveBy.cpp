#include "gd/action/MoveBy.h"

#include "gd/scene/Node.h"

namespace gd {

Ref<MoveBy> MoveBy::create(float duration, Vec2 delta) { return Ref<MoveBy>(new MoveBy(duration, delta)); }

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) start_ = previous_ = target->position();
}

void MoveBy::update(float t) {
  if (!target_) return;
  // Whatever moved the node since the last update (a drag, another action) shifts the path.
  start_ += target_->position() - previous_;
  Vec2 p = start_ + delta_ * t;
  target_->setPosition(p);
  previous_ = p;
}

Ref<MoveTo> MoveTo::create(float duration, Vec2 end) { return Ref<MoveTo>(new MoveTo(duration, end)); }

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) start_ = target->position();
}

void MoveTo::update(float t) {
  if (!target_) return;
  target_->setPosition(t == 1 ? end_ : start_ + (end_ - start_) * t);
}

}  // namespace gd
