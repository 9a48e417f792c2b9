// The candy's squash and stretch, shared by the finishing screens that show it settling: the
// unmolding before the jump and decorating after the drop.
#pragma once

#include <gd/action/Action.h>
#include <gd/base/RefCounted.h>

namespace gumdrop {

// Three eased squash-and-stretch pairs, 1.8 seconds, ending at scale 1; a new one each call.
gd::Ref<gd::FiniteTimeAction> squash();

}  // namespace gumdrop
