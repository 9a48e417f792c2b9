#include "gd/action/JumpBy.h"

#include <cmath>

#include "gd/scene/Node.h"

namespace gd {

float jumpHeightAt(float t, float height, int jumps) {
  if (jumps <= 0) return 0;
  float frac = std::fmod(t * static_cast<float>(jumps), 1.0f);
  if (frac < 0) frac += 1;
  return height * 4 * frac * (1 - frac);
}

Ref<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
  return Ref<JumpBy>(new JumpBy(duration, delta, height, jumps));
}

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) start_ = previous_ = target->position();
}

void JumpBy::update(float t) {
  if (!target_) return;
  start_ += target_->position() - previous_;
  Vec2 p = start_ + Vec2(delta_.x * t, delta_.y * t + jumpHeightAt(t, height_, jumps_));
  target_->setPosition(p);
  previous_ = p;
}

Ref<JumpTo> JumpTo::create(float duration, Vec2 end, float height, int jumps) {
  return Ref<JumpTo>(new JumpTo(duration, end, height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) start_ = target->position();
}

void JumpTo::update(float t) {
  if (!target_) return;
  if (t == 1) {
    target_->setPosition(end_);
    return;
  }
  Vec2 d = end_ - start_;
  target_->setPosition(start_ + Vec2(d.x * t, d.y * t + jumpHeightAt(t, height_, jumps_)));
}

}  // namespace gd
