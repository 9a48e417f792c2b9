// A small pool of threads for banded drawing: run() calls a task once per band, band 0 on the
// calling thread, and returns when every band is done.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace gd {

class WorkerPool {
 public:
  using Task = void (*)(void* context, int band, int bands);

  WorkerPool() = default;
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Bands per run, counting the calling thread.
  void resize(int bands);
  int bands() const { return int(workers_.size()) + 1; }

  // Every band, for work of a whole frame.
  void run(Task task, void* context) { run(task, context, bands()); }
  // As many bands as `pixels` of work are worth, at most bands(): small work stays on the
  // calling thread, with no worker woken and no lock taken.
  void runFor(Task task, void* context, int64_t pixels) { run(task, context, bandsFor(pixels)); }
  int bandsFor(int64_t pixels) const;

 private:
  // Pixels of work (every quad's pixels in a box counted, not only the box's) worth a second
  // band, and each band after it. Waking a sleeping worker takes some tens of microseconds,
  // about what a band of a hundred thousand pixels saves.
  static constexpr int64_t kPixelsToSplit = int64_t(1) << 17;
  static constexpr int64_t kPixelsPerBand = int64_t(1) << 15;
  // How long the calling thread waits awake for the other bands before it sleeps.
  static constexpr std::chrono::microseconds kAwakeWait{500};

  // One per worker, so that a run of fewer bands than workers wakes only those it needs.
  struct Worker {
    std::thread thread;
    std::condition_variable wake;
    unsigned generation = 0;  // of the last run handed to it, under the pool's mutex
  };

  void run(Task task, void* context, int bands);
  void stopWorkers();
  void workerLoop(Worker& self, int band, unsigned seen);

  std::vector<std::unique_ptr<Worker>> workers_;
  std::mutex mutex_;
  std::condition_variable done_;
  Task task_ = nullptr;
  void* context_ = nullptr;
  unsigned generation_ = 0;
  std::atomic<int> pending_{0};
  int runBands_ = 1;
  bool stopping_ = false;
};

}  // namespace gd
