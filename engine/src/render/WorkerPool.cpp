#include "render/WorkerPool.h"

namespace gd {

WorkerPool::~WorkerPool() { stopWorkers(); }

void WorkerPool::stopWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  for (auto& w : workers_) w->wake.notify_one();
  for (auto& w : workers_) w->thread.join();
  workers_.clear();
  stopping_ = false;
}

void WorkerPool::resize(int bands) {
  if (bands < 1) bands = 1;
  if (bands == this->bands()) return;
  stopWorkers();
  // Workers start from the current generation, so that only runs handed to them later count.
  unsigned start = generation_;
  for (int band = 1; band < bands; ++band) {
    workers_.push_back(std::make_unique<Worker>());
    workers_.back()->generation = start;
  }
  for (int band = 1; band < bands; ++band) {
    Worker& w = *workers_[size_t(band - 1)];
    w.thread = std::thread([this, &w, band, start] { workerLoop(w, band, start); });
  }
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
    pending_ = n - 1;
    runBands_ = n;
    ++generation_;
    for (int band = 1; band < n; ++band) workers_[size_t(band - 1)]->generation = generation_;
  }
  for (int band = 1; band < n; ++band) workers_[size_t(band - 1)]->wake.notify_one();
  task(context, 0, n);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return pending_ == 0; });
}

void WorkerPool::workerLoop(Worker& self, int band, unsigned seen) {
  for (;;) {
    Task task;
    void* context;
    int n;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      self.wake.wait(lock, [&] { return stopping_ || self.generation != seen; });
      if (stopping_) return;
      seen = self.generation;
      task = task_;
      context = context_;
      n = runBands_;
    }
    task(context, band, n);
    std::lock_guard<std::mutex> lock(mutex_);
    if (--pending_ == 0) done_.notify_one();
  }
}

}  // namespace gd
