// Engine-internal access to the director without creating one: nodes and handlers that are
// destroyed during or after shutdown must not bring a new director to life.
#pragma once

#include "gd/runtime/Context.h"
#include "gd/runtime/Director.h"

namespace gd {

inline Director* liveDirector() { return context().director.get(); }

}  // namespace gd
