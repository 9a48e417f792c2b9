// Runs actions one after another on the same node. Each finishes exactly (its end state applied)
// before the next starts, and time left over in the step that finished one goes to the next, so a
// sequence lasts exactly the sum of its parts; instant parts act in the step the sequence reaches
// them. Build it afresh for every node it runs on.
#pragma once

#include <vector>

#include "gd/action/Action.h"

namespace gd {

class Sequence : public ActionInterval {
 public:
  // Null entries are left out.
  static Ref<Sequence> create(std::vector<Ref<FiniteTimeAction>> actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override;
  void step(float dt) override;
  float leftover() const override;
  void update(float t) override;

 protected:
  void advanceTo(double elapsed) override;

 private:
  struct Part {
    Ref<FiniteTimeAction> action;
    double begin, end;  // within the sequence
  };

  Sequence(std::vector<Part> parts, double total);
  void seek(double time);
  void enter(size_t index);

  std::vector<Part> parts_;
  double total_;
  size_t current_ = 0;
  bool currentStarted_ = false;
  // The current part, copied out of parts_ so that the per-frame step touches only this object
  // and the part's own action.
  FiniteTimeAction* action_ = nullptr;
  double begin_ = 0, end_ = 0, inverseDuration_ = 0;
};

}  // namespace gd
