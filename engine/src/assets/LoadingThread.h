// Threads that load assets in the background. They run below the frame's thread, so that
// while a frame is being drawn the core it needs goes to it and not to a picture it does not
// draw yet; a thread that a frame waits for gets the waiting thread's core meanwhile.
#pragma once

#include <functional>
#include <thread>

namespace gd {

// Starts `work` on a thread of its own at background priority; throws std::system_error when
// no thread can be had, as std::thread does.
std::thread startLoadingThread(std::function<void()> work);

}  // namespace gd
