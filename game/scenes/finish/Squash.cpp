/*
 * Builds the wobble as a sequence of three shorter ones, each easing into a scale and out to the
 * next.
 */
#include "scenes/finish/Squash.h"

#include <gd/action/Actions.h>

#include <vector>

namespace gumdrop {

gd::Ref<gd::FiniteTimeAction> squash() {
  struct Pair {
    float inX, inY, outX, outY;
  };
  // ScaleTo sets absolute scales, so the last pair ends at 1 whatever scale the node had before.
  constexpr Pair kPairs[] = {
      {1.08f, 0.92f, 0.92f, 1.08f}, {1.05f, 0.95f, 0.95f, 1.05f}, {1.02f, 0.98f, 1, 1}};
  constexpr float kStep = 0.3f, kRate = 2;
  std::vector<gd::Ref<gd::FiniteTimeAction>> pairs;
  for (const Pair& p : kPairs) {
    pairs.push_back(
        gd::Sequence::create({gd::EaseIn::create(gd::ScaleTo::create(kStep, p.inX, p.inY), kRate),
                              gd::EaseOut::create(gd::ScaleTo::create(kStep, p.outX, p.outY), kRate)}));
  }
  return gd::Sequence::create(std::move(pairs));
}

}  // namespace gumdrop
