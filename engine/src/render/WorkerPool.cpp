#include "render/WorkerPool.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace gd {

namespace {

void pauseBriefly() {
#if defined(__SSE2__) || defined(_M_X64)
  _mm_pause();
#elif defined(__aarch64__)
  __asm__ __volatile__("yield");
#endif
}

}  // namespace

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
  if (pixels < kPixelsToSplit) return 1;
  int64_t worth = 2 + (pixels - kPixelsToSplit) / kPixelsPerBand;
  return worth >= bands() ? bands() : int(worth);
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
    pending_.store(n - 1, std::memory_order_relaxed);
    runBands_ = n;
    ++generation_;
    for (int band = 1; band < n; ++band) workers_[size_t(band - 1)]->generation = generation_;
  }
  for (int band = 1; band < n; ++band) workers_[size_t(band - 1)]->wake.notify_one();
  task(context, 0, n);
  // The bands are of like size, so the others end soon after this one: waiting awake for them
  // spares the time it takes a sleeping thread to be woken.
  auto until = std::chrono::steady_clock::now() + kAwakeWait;
  for (int spins = 1; pending_.load(std::memory_order_acquire) != 0; ++spins) {
    pauseBriefly();
    if (spins % 64 == 0 && std::chrono::steady_clock::now() > until) break;
  }
  if (pending_.load(std::memory_order_acquire) == 0) return;
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return pending_.load(std::memory_order_acquire) == 0; });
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
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) != 1) continue;
    // Under the mutex, so that a caller between its last look and its wait still hears it.
    std::lock_guard<std::mutex> lock(mutex_);
    done_.notify_one();
  }
}

}  // namespace gd
