// Threads that load assets. One that loads ahead of need runs below the frame's thread, so
// that while a frame is being drawn the core it needs goes to it and not to a picture it does
// not draw yet (a thread a frame waits for gets the waiting thread's core meanwhile); one that
// its caller waits for at once runs as the caller does, so that other programs cannot hold it up.
#pragma once

#include <functional>
#include <thread>

namespace gd {

enum class LoadPriority {
  Background,  // ahead of need, while frames go on
  Awaited,     // the calling thread waits for it at once (a reload): no lower than the caller
};

// Starts `work` on a thread of its own; throws std::system_error when no thread can be had, as
// std::thread does.
std::thread startLoadingThread(std::function<void()> work, LoadPriority priority = LoadPriority::Background);

}  // namespace gd
