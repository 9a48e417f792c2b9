// A pause inside a sequence: takes time and changes nothing.
#pragma once

#include "gd/action/Action.h"

namespace gd {

class DelayTime : public ActionInterval {
 public:
  static Ref<DelayTime> create(float duration);

  void update(float) override {}

 private:
  explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace gd
