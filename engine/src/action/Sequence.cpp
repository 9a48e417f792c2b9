#include "gd/action/Sequence.h"

#include <algorithm>

namespace gd {

Ref<Sequence> Sequence::create(std::vector<Ref<FiniteTimeAction>> actions) {
  std::vector<Part> parts;
  parts.reserve(actions.size());
  double total = 0;
  for (auto& a : actions) {
    if (!a) continue;
    double begin = total;
    total += a->duration();
    parts.push_back({std::move(a), begin, total});
  }
  return Ref<Sequence>(new Sequence(std::move(parts), total));
}

Sequence::Sequence(std::vector<Part> parts, double total)
    : ActionInterval(static_cast<float>(total)), parts_(std::move(parts)), total_(total) {}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  if (currentStarted_ && current_ < parts_.size()) parts_[current_].action->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

bool Sequence::isDone() const { return current_ >= parts_.size(); }

float Sequence::leftover() const { return timeLeftOver(elapsed_, total_); }

void Sequence::update(float t) { seek(t * total_); }

void Sequence::advanceTo(double elapsed) { seek(elapsed); }

void Sequence::seek(double time) {
  while (target_ && current_ < parts_.size()) {
    const Part& part = parts_[current_];
    FiniteTimeAction* a = part.action.get();
    if (!currentStarted_) {
      a->startWithTarget(target_);
      currentStarted_ = true;
    }
    if (time < part.end - kActionTimeEpsilon) {
      double local = time - part.begin > kActionTimeEpsilon ? time - part.begin : 0;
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
