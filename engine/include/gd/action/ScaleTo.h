// Scaling actions, uniform or with separate x and y factors. ScaleTo ends exactly at its scale;
// ScaleBy multiplies the scale the node had when the action started.
#pragma once

#include "gd/action/Action.h"

namespace gd {

class ScaleTo : public ActionInterval {
 public:
  static Ref<ScaleTo> create(float duration, float scale);
  static Ref<ScaleTo> create(float duration, float scaleX, float scaleY);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}

  float endX_, endY_;
  float startX_ = 1, startY_ = 1;
};

class ScaleBy : public ScaleTo {
 public:
  static Ref<ScaleBy> create(float duration, float factor);
  static Ref<ScaleBy> create(float duration, float factorX, float factorY);

  void startWithTarget(Node* target) override;

 private:
  ScaleBy(float duration, float fx, float fy) : ScaleTo(duration, fx, fy), factorX_(fx), factorY_(fy) {}

  float factorX_, factorY_;
};

}  // namespace gd
