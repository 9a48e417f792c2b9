// Input for the game from any thread. A phone delivers touches, Back and pause and resume on
// its UI thread while the game draws on its rendering thread; everything the game does must
// happen on that one thread. post() queues an event, deliver() runs every queued event in
// order on the rendering thread before its next frame. An event posted on the rendering thread
// itself between frames runs at once, after those queued before it, so a host that has only
// one thread sees each call take effect when it returns.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace gumdrop::jvm {

class InputQueue {
 public:
  using Event = std::function<void()>;

  // The calling thread is the rendering thread from now on.
  void attachRenderingThread() { renderer_.store(std::this_thread::get_id()); }
  void post(Event event);
  // Runs what was posted so far, oldest first; on the rendering thread only.
  void deliver();

  // While one lives, the rendering thread is inside a frame and events it posts wait for the next.
  class Frame {
   public:
    explicit Frame(InputQueue& queue) : queue_(queue) { queue_.inFrame_ = true; }
    ~Frame() { queue_.inFrame_ = false; }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

   private:
    InputQueue& queue_;
  };

 private:
  std::mutex mutex_;
  std::vector<Event> events_;
  std::atomic<std::thread::id> renderer_{};
  bool inFrame_ = false;  // in a frame or a delivery; rendering thread only
};

}  // namespace gumdrop::jvm
