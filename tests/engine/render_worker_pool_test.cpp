// The worker pool on its own: a run of n bands calls its task once for each of bands 0 to n - 1,
// band 0 on the calling thread, whatever the runs before it asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "render/WorkerPool.h"

namespace gd {
namespace {

struct Calls {
  std::thread::id caller;
  std::vector<std::atomic<int>> perBand;
  std::atomic<int> wrongBands{0}, band0Elsewhere{0};
  explicit Calls(int bands) : caller(std::this_thread::get_id()), perBand(size_t(bands)) {}
};

void record(void* context, int band, int bands) {
  Calls& c = *static_cast<Calls*>(context);
  if (band == 0 && std::this_thread::get_id() != c.caller) ++c.band0Elsewhere;
  if (band < 0 || band >= bands || size_t(bands) > c.perBand.size()) {
    ++c.wrongBands;
    return;
  }
  ++c.perBand[size_t(band)];
}

TEST(RenderWorkerPool, ARunOfFewerBandsThanWorkersCallsOnlyThoseBands) {
  WorkerPool pool;
  for (int size : {4, 1, 3}) {
    pool.resize(size);
    ASSERT_EQ(pool.bands(), size);
    // Sizes up and down in turn, so that a worker left out of one run must still take the next.
    for (int n : {1, size, 2, 1, size, 3, 2, size}) {
      SCOPED_TRACE(::testing::Message() << "pool of " << size << ", run of " << n);
      Calls calls(size);
      int used = std::min(n, size);
      if (n == size) {
        pool.run(record, &calls);
      } else {
        // The least work worth n bands.
        int64_t pixels = 1;
        while (pool.bandsFor(pixels) < used) pixels += int64_t(1) << 14;
        ASSERT_EQ(pool.bandsFor(pixels), used);
        pool.runFor(record, &calls, pixels);
      }
      for (int b = 0; b < size; ++b) EXPECT_EQ(calls.perBand[size_t(b)], b < used ? 1 : 0) << "band " << b;
      EXPECT_EQ(calls.wrongBands, 0);
      EXPECT_EQ(calls.band0Elsewhere, 0);
    }
  }
}

TEST(RenderWorkerPool, WorkBelowABandsWorthStaysOnTheCallingThread) {
  WorkerPool pool;
  pool.resize(4);
  EXPECT_EQ(pool.bandsFor(0), 1);
  EXPECT_EQ(pool.bandsFor(100000), 1);
  EXPECT_EQ(pool.bandsFor(int64_t(1) << 40), 4);
  Calls calls(4);
  pool.runFor(record, &calls, 1000);
  EXPECT_EQ(calls.perBand[0], 1);
  EXPECT_EQ(calls.perBand[1] + calls.perBand[2] + calls.perBand[3], 0);
  EXPECT_EQ(calls.band0Elsewhere, 0);
}

// The calling thread waits awake only for a while: bands far slower than its own must still
// all be done, their writes seen, when run returns.
TEST(RenderWorkerPool, ARunReturnsOnlyOnceSlowBandsAreDone) {
  WorkerPool pool;
  pool.resize(4);
  struct Slow {
    int done[4] = {};
  };
  for (int delayMs : {0, 3}) {
    Slow slow;
    static int delay;
    delay = delayMs;
    pool.run(
        [](void* context, int band, int) {
          if (band != 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
          static_cast<Slow*>(context)->done[band] = band + 1;
        },
        &slow);
    for (int b = 0; b < 4; ++b) EXPECT_EQ(slow.done[b], b + 1) << "band " << b << ", delay " << delayMs;
  }
}

}  // namespace
}  // namespace gd
