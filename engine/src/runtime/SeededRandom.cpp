#include "gd/runtime/SeededRandom.h"

namespace gd {

namespace {

// splitmix64 spreads any seed, including 0, over the whole state so that nearby seeds give
// unrelated sequences.
uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

void SeededRandom::reseed(uint64_t seed) {
  uint64_t x = seed;
  s_[0] = splitmix64(x);
  s_[1] = splitmix64(x);
  // xorshift128+ never leaves the all-zero state.
  if (s_[0] == 0 && s_[1] == 0) s_[1] = 1;
}

uint32_t SeededRandom::next() {
  uint64_t s1 = s_[0];
  const uint64_t s0 = s_[1];
  const uint64_t result = s0 + s1;
  s_[0] = s0;
  s1 ^= s1 << 23;
  s_[1] = s1 ^ s0 ^ (s1 >> 18) ^ (s0 >> 5);
  // The high half has the better statistical quality.
  return static_cast<uint32_t>(result >> 32);
}

}  // namespace gd
