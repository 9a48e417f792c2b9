#include "gd/action/Sequence.h"

#include <algorithm>

namespace gd {

Ref<Sequence> Sequence::create(std::vector<Ref<FiniteTimeAction>> actions) {
  std::erase(actions, nullptr);
  std::vector<double> ends;
  ends.reserve(actions.size());
  double total = 0;
  for (auto& a : actions) ends.push_back(total += a->duration());
  return Ref<Sequence>(new Sequence(std::move(actions), std::move(ends), total));
}

Sequence::Sequence(std::vector<Ref<FiniteTimeAction>> actions, std::vector<double> ends, double total)
    : ActionInterval(static_cast<float>(total)),
      actions_(std::move(actions)),
      ends_(std::move(ends)),
      total_(total) {}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

bool Sequence::isDone() const { return current_ >= actions_.size(); }

float Sequence::leftover() const { return timeLeftOver(elapsed_, total_); }

void Sequence::update(float t) { seek(t * total_); }

void Sequence::advanceTo(double elapsed) { seek(elapsed); }

void Sequence::seek(double time) {
  while (target_ && current_ < actions_.size()) {
    FiniteTimeAction* a = actions_[current_].get();
    if (!currentStarted_) {
      a->startWithTarget(target_);
      currentStarted_ = true;
    }
    if (time < ends_[current_] - kActionTimeEpsilon) {
      double begin = current_ == 0 ? 0 : ends_[current_ - 1];
      double local = time - begin > kActionTimeEpsilon ? time - begin : 0;
      a->update(static_cast<float>(std::clamp(local / a->duration(), 0.0, 1.0)));
      return;
    }
    // Finish this part exactly before the next one sees the rest of the time. A call-back may stop
    // the whole sequence meanwhile (target_ becomes null), which ends the loop.
    a->update(1);
    if (!target_) return;
    a->stop();
    ++current_;
    currentStarted_ = false;
  }
}

}  // namespace gd
