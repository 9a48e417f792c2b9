#include "assets/LoadingThread.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace gd {

namespace {

// The lowest ordinary priority: a loader on the frame thread's core gets a sliver of it, and
// the scheduler moves it to a core of its own where there is one. On Linux (and so Android) a
// thread's nice value is its own, set through its thread id.
void lowerThisThread() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 19);
#endif
}

}  // namespace

std::thread startLoadingThread(std::function<void()> work, LoadPriority priority) {
  if (priority == LoadPriority::Awaited) return std::thread(std::move(work));
  return std::thread([work = std::move(work)] {
    lowerThisThread();
    work();
  });
}

}  // namespace gd
