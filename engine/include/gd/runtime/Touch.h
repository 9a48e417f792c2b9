// One finger on the screen, as touch handlers receive it: its id, where it is in the view
// (origin top-left, as platforms report touches) and in world points (origin bottom-left).
#pragma once

#include "gd/base/Geometry.h"

namespace gd {

class Touch {
 public:
  Touch() = default;
  Touch(int id, Vec2 viewPoint, Vec2 worldPoint) : id_(id), view_(viewPoint), world_(worldPoint) {
    startView_ = prevView_ = view_;
    startWorld_ = prevWorld_ = world_;
  }

  int id() const { return id_; }
  Vec2 locationInView() const { return view_; }
  Vec2 previousLocationInView() const { return prevView_; }
  Vec2 startLocationInView() const { return startView_; }
  // World points.
  Vec2 location() const { return world_; }
  Vec2 previousLocation() const { return prevWorld_; }
  Vec2 startLocation() const { return startWorld_; }

  void moveTo(Vec2 viewPoint, Vec2 worldPoint) {
    prevView_ = view_;
    prevWorld_ = world_;
    view_ = viewPoint;
    world_ = worldPoint;
  }

 private:
  int id_ = 0;
  Vec2 view_, prevView_, startView_;
  Vec2 world_, prevWorld_, startWorld_;
};

}  // namespace gd
