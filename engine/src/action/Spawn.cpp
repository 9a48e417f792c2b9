#include "gd/action/Spawn.h"

#include <algorithm>

namespace gd {

Ref<Spawn> Spawn::create(std::vector<Ref<FiniteTimeAction>> actions) {
  std::erase(actions, nullptr);
  float longest = 0;
  for (auto& a : actions) longest = std::max(longest, a->duration());
  return Ref<Spawn>(new Spawn(std::move(actions), longest));
}

Spawn::Spawn(std::vector<Ref<FiniteTimeAction>> actions, float duration)
    : ActionInterval(duration), actions_(std::move(actions)), finished_(actions_.size(), 0) {}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  std::fill(finished_.begin(), finished_.end(), 0);
  for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (!finished_[i]) actions_[i]->stop();
    finished_[i] = 1;
  }
  ActionInterval::stop();
}

void Spawn::update(float t) { seek(static_cast<double>(t) * duration_); }

void Spawn::advanceTo(double elapsed) { seek(isDone() ? duration_ : elapsed); }

void Spawn::seek(double time) {
  for (size_t i = 0; i < actions_.size() && target_; ++i) {
    if (finished_[i]) continue;
    FiniteTimeAction* a = actions_[i].get();
    if (time < a->duration() - kActionTimeEpsilon) {
      a->update(static_cast<float>(std::clamp(time / a->duration(), 0.0, 1.0)));
      continue;
    }
    finished_[i] = 1;
    a->update(1);
    if (target_) a->stop();
  }
}

}  // namespace gd
