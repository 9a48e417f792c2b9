#include "gd/base/RefCounted.h"

namespace gd {

namespace {
// The one counter the leak tests read; atomic because textures may be released off-thread.
std::atomic<long>& liveCount() {
  static std::atomic<long> count{0};
  return count;
}
}  // namespace

RefCounted::RefCounted() { ++liveCount(); }
RefCounted::~RefCounted() { --liveCount(); }
long RefCounted::liveObjects() { return liveCount().load(); }

}  // namespace gd
