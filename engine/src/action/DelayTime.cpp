#include "gd/action/DelayTime.h"

namespace gd {

Ref<DelayTime> DelayTime::create(float duration) { return Ref<DelayTime>(new DelayTime(duration)); }

}  // namespace gd
