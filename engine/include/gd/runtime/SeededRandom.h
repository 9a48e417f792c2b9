// The engine's random source (the arc4random() contract: uniform 32-bit values), small, fast
// and seedable: same seed, same sequence. The context owns the one the game draws from.
#pragma once

#include <cstdint>

namespace gd {

class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint32_t next();

 private:
  uint64_t s_[2] = {0, 0};
};

}  // namespace gd
