// Jumping actions: the node travels along a straight line while hopping `jumps` times, each hop
// a parabola of the given height that peaks halfway through it. JumpBy is relative to where the
// node is (moves made by other code while it runs are kept); JumpTo lands exactly on its point.
#pragma once

#include "gd/action/Action.h"
#include "gd/base/Geometry.h"

namespace gd {

// The height of a hop at progress t (0..1) of a path of `jumps` hops.
float jumpHeightAt(float t, float height, int jumps);

class JumpBy : public ActionInterval {
 public:
  static Ref<JumpBy> create(float duration, Vec2 delta, float height, int jumps);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  JumpBy(float duration, Vec2 delta, float height, int jumps)
      : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}

  Vec2 delta_;
  float height_;
  int jumps_;
  Vec2 start_;
  Vec2 previous_;
};

class JumpTo : public ActionInterval {
 public:
  static Ref<JumpTo> create(float duration, Vec2 end, float height, int jumps);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  JumpTo(float duration, Vec2 end, float height, int jumps)
      : ActionInterval(duration), end_(end), height_(height), jumps_(jumps) {}

  Vec2 end_;
  float height_;
  int jumps_;
  Vec2 start_;
};

}  // namespace gd
