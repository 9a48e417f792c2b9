#include "gd/action/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "gd/scene/Node.h"

namespace gd {

Ref<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
  return Ref<FadeTo>(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) start_ = target->opacity();
}

void FadeTo::update(float t) {
  if (!target_) return;
  if (t == 1) {
    target_->setOpacity(end_);
    return;
  }
  // Eased progress may overshoot; opacity cannot.
  float v = static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
  target_->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))));
}

Ref<FadeIn> FadeIn::create(float duration) { return Ref<FadeIn>(new FadeIn(duration)); }

Ref<FadeOut> FadeOut::create(float duration) { return Ref<FadeOut>(new FadeOut(duration)); }

}  // namespace gd
