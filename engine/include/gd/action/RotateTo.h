// Rotation actions, in degrees, positive clockwise. RotateTo turns the short way round and ends
// exactly at its angle; RotateBy turns by an amount from the angle the node had at the start.
#pragma once

#include "gd/action/Action.h"

namespace gd {

class RotateTo : public ActionInterval {
 public:
  static Ref<RotateTo> create(float duration, float degrees);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

  float end_;
  float start_ = 0;
  float diff_ = 0;
};

class RotateBy : public ActionInterval {
 public:
  static Ref<RotateBy> create(float duration, float degrees);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}

  float delta_;
  float start_ = 0;
};

}  // namespace gd
