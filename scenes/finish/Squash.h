// The candy's wobble after it lands: three eased squash-and-stretch pairs, 1.8 seconds in all,
// ending at scale 1. Built afresh for every node that wobbles.
#pragma once

#include <gd/action/Action.h>

namespace gumdrop {

gd::Ref<gd::FiniteTimeAction> squashSequence();

}  // namespace gumdrop
