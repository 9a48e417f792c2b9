#include "gd/action/Ease.h"

#include <cmath>
#include <numbers>

namespace gd {

namespace ease {

float in(float t, float rate) { return std::pow(t, rate); }

float out(float t, float rate) { return rate == 0 ? t : std::pow(t, 1 / rate); }

float elasticOut(float t, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  float s = period / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * std::numbers::pi_v<float> / period) + 1;
}

}  // namespace ease

ActionEase::ActionEase(Ref<ActionInterval> inner)
    : ActionInterval(inner ? inner->duration() : 0), inner_(std::move(inner)) {}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
  if (inner_ && target_) inner_->stop();
  ActionInterval::stop();
}

void ActionEase::update(float t) {
  if (inner_ && target_) inner_->update(ease(t));
}

Ref<EaseIn> EaseIn::create(Ref<ActionInterval> inner, float rate) {
  return Ref<EaseIn>(new EaseIn(std::move(inner), rate));
}

Ref<EaseOut> EaseOut::create(Ref<ActionInterval> inner, float rate) {
  return Ref<EaseOut>(new EaseOut(std::move(inner), rate));
}

Ref<EaseElasticOut> EaseElasticOut::create(Ref<ActionInterval> inner, float period) {
  return Ref<EaseElasticOut>(new EaseElasticOut(std::move(inner), period));
}

}  // namespace gd
