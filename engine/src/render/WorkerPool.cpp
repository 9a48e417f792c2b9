#include "render/WorkerPool.h"

namespace gd {

WorkerPool::~WorkerPool() { stopWorkers(); }

void WorkerPool::stopWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
  workers_.clear();
  stopping_ = false;
}

void WorkerPool::resize(int bands) {
  if (bands < 1) bands = 1;
  if (bands == this->bands()) return;
  stopWorkers();
  // Workers start from the current generation so that a run begun before they first wait is
  // still theirs.
  unsigned start = generation_;
  for (int band = 1; band < bands; ++band)
    workers_.emplace_back([this, band, start] { workerLoop(band, start); });
}

int WorkerPool::bandsFor(int64_t pixels) const {
  int64_t worth = pixels / kPixelsPerBand;
  return worth >= bands() ? bands() : worth < 1 ? 1 : int(worth);
}

void WorkerPool::run(Task task, void* context, int n) {
  if (n > bands()) n = bands();
  if (n <= 1) {
    task(context, 0, 1);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    task_ = task;
    context_ = context;
    pending_ = bands() - 1;
    runBands_ = n;
    ++generation_;
  }
  wake_.notify_all();
  task(context, 0, n);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return pending_ == 0; });
}

void WorkerPool::workerLoop(int band, unsigned seen) {
  for (;;) {
    Task task;
    void* context;
    int n;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      task = task_;
      context = context_;
      n = runBands_;
    }
    // A run of fewer bands than workers leaves the last ones out.
    if (band < n) task(context, band, n);
    std::lock_guard<std::mutex> lock(mutex_);
    if (--pending_ == 0) done_.notify_one();
  }
}

}  // namespace gd
