// Opacity actions. Every fade starts from the opacity the node has when the action starts.
#pragma once

#include <cstdint>

#include "gd/action/Action.h"

namespace gd {

class FadeTo : public ActionInterval {
 public:
  static Ref<FadeTo> create(float duration, uint8_t opacity);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}

 private:
  uint8_t end_;
  uint8_t start_ = 255;
};

// Fades to fully opaque.
class FadeIn : public FadeTo {
 public:
  static Ref<FadeIn> create(float duration);

 private:
  explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// Fades to fully transparent.
class FadeOut : public FadeTo {
 public:
  static Ref<FadeOut> create(float duration);

 private:
  explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace gd
