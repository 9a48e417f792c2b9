// Movement actions. MoveBy moves by an offset from wherever the node is; moves made to the node by
// other code while it runs are kept (they add to the path). MoveTo ends exactly at its point.
#pragma once

#include "gd/action/Action.h"
#include "gd/base/Geometry.h"

namespace gd {

class MoveBy : public ActionInterval {
 public:
  static Ref<MoveBy> create(float duration, Vec2 delta);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}

  Vec2 delta_;
  Vec2 start_;
  Vec2 previous_;
};

class MoveTo : public ActionInterval {
 public:
  static Ref<MoveTo> create(float duration, Vec2 end);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  MoveTo(float duration, Vec2 end) : ActionInterval(duration), end_(end) {}

  Vec2 end_;
  Vec2 start_;
};

}  // namespace gd
