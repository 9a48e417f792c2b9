// Repeats an action endlessly: each time it finishes it is started again from the node's current
// state, with the time left over from the finishing step carried into the new round.
#pragma once

#include "gd/action/Action.h"

namespace gd {

class RepeatForever : public Action {
 public:
  static Ref<RepeatForever> create(Ref<FiniteTimeAction> action);

  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override { return false; }
  void step(float dt) override;

  FiniteTimeAction* inner() const { return inner_.get(); }

 private:
  explicit RepeatForever(Ref<FiniteTimeAction> action) : inner_(std::move(action)) {}

  Ref<FiniteTimeAction> inner_;
};

}  // namespace gd
