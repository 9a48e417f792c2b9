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
  enter(0);
}

void Sequence::enter(size_t index) {
  current_ = index;
  currentStarted_ = false;
  if (index >= parts_.size()) {
    action_ = nullptr;
    return;
  }
  const Part& part = parts_[index];
  action_ = part.action.get();
  begin_ = part.begin;
  end_ = part.end;
  double d = action_->duration();
  inverseDuration_ = d > 0 ? 1 / d : 0;
}

void Sequence::stop() {
  if (currentStarted_ && action_) action_->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

bool Sequence::isDone() const { return current_ >= parts_.size(); }

float Sequence::leftover() const { return timeLeftOver(elapsed_, total_); }

// The same as ActionInterval::step, without the virtual hop through advanceTo on every frame.
void Sequence::step(float dt) {
  if (dt > 0) elapsed_ += dt;
  seek(elapsed_);
}

void Sequence::update(float t) { seek(t * total_); }

void Sequence::advanceTo(double elapsed) { seek(elapsed); }

void Sequence::seek(double time) {
  while (target_ && action_) {
    FiniteTimeAction* a = action_;
    if (!currentStarted_) {
      a->startWithTarget(target_);
      currentStarted_ = true;
    }
    if (time < end_ - kActionTimeEpsilon) {
      double local = time - begin_ > kActionTimeEpsilon ? time - begin_ : 0;
      a->update(static_cast<float>(std::clamp(local * inverseDuration_, 0.0, 1.0)));
      return;
    }
    // Finish this part exactly before the next one sees the rest of the time. A call-back may stop
    // the whole sequence meanwhile (target_ becomes null), which ends the loop.
    a->update(1);
    if (!target_) return;
    a->stop();
    enter(current_ + 1);
  }
}

}  // namespace gd
