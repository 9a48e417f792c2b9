// A small pool of threads for banded drawing: run() calls a task once per band, band 0 on the
// calling thread, and returns when every band is done.
#pragma once

#include <condition_variable>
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

  void run(Task task, void* context);

 private:
  void stopWorkers();
  void workerLoop(int band, unsigned seen);

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  Task task_ = nullptr;
  void* context_ = nullptr;
  unsigned generation_ = 0;
  int pending_ = 0;
  int runBands_ = 1;
  bool stopping_ = false;
};

}  // namespace gd
