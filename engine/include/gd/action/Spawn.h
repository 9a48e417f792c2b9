// Runs actions together on the same node. The spawn lasts as long as its longest part; a shorter
// part finishes exactly at its own end and then waits.
#pragma once

#include <vector>

#include "gd/action/Action.h"

namespace gd {

class Spawn : public ActionInterval {
 public:
  // Null entries are left out.
  static Ref<Spawn> create(std::vector<Ref<FiniteTimeAction>> actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 protected:
  void advanceTo(double elapsed) override;

 private:
  Spawn(std::vector<Ref<FiniteTimeAction>> actions, float duration);
  void seek(double time);

  std::vector<Ref<FiniteTimeAction>> actions_;
  std::vector<char> finished_;
};

}  // namespace gd
