// Easings: wrappers that run an inner action over the same duration with its progress reshaped.
// The easing curves themselves are plain functions in gd::ease, each 0 at t = 0 and exactly 1 at
// t = 1. Usage: node->runAction(EaseIn::create(MoveBy::create(0.5f, {0, 700}), 2));
#pragma once

#include "gd/action/Action.h"

namespace gd {

namespace ease {
// t^rate: starts slowly, ends fast.
float in(float t, float rate);
// t^(1/rate): starts fast, ends slowly.
float out(float t, float rate);
// Overshoots the end and settles on it in decaying swings; `period` is the swing length in t.
float elasticOut(float t, float period);
}  // namespace ease

class ActionEase : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

  ActionInterval* inner() const { return inner_.get(); }

 protected:
  explicit ActionEase(Ref<ActionInterval> inner);
  virtual float ease(float t) const = 0;

 private:
  Ref<ActionInterval> inner_;
};

class EaseIn : public ActionEase {
 public:
  static Ref<EaseIn> create(Ref<ActionInterval> inner, float rate);

 protected:
  float ease(float t) const override { return ease::in(t, rate_); }

 private:
  EaseIn(Ref<ActionInterval> inner, float rate) : ActionEase(std::move(inner)), rate_(rate) {}

  float rate_;
};

class EaseOut : public ActionEase {
 public:
  static Ref<EaseOut> create(Ref<ActionInterval> inner, float rate);

 protected:
  float ease(float t) const override { return ease::out(t, rate_); }

 private:
  EaseOut(Ref<ActionInterval> inner, float rate) : ActionEase(std::move(inner)), rate_(rate) {}

  float rate_;
};

class EaseElasticOut : public ActionEase {
 public:
  static constexpr float kDefaultPeriod = 0.3f;
  static Ref<EaseElasticOut> create(Ref<ActionInterval> inner, float period = kDefaultPeriod);

 protected:
  float ease(float t) const override { return ease::elasticOut(t, period_); }

 private:
  EaseElasticOut(Ref<ActionInterval> inner, float period)
      : ActionEase(std::move(inner)), period_(period > 0 ? period : kDefaultPeriod) {}

  float period_;
};

}  // namespace gd
