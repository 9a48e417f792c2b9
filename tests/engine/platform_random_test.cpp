#include <gtest/gtest.h>

#include <set>

#include "gd/runtime/SeededRandom.h"

namespace gd {
namespace {

TEST(SeededRandom, SameSeedSameSequenceOtherSeedsDiffer) {
  SeededRandom a(42), b(42), c(43), zero(0);
  std::vector<uint32_t> first;
  for (int i = 0; i < 64; ++i) first.push_back(a.next());
  int same = 0;
  std::set<uint32_t> distinct;
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(b.next(), first[size_t(i)]);
    if (c.next() == first[size_t(i)]) ++same;
    distinct.insert(zero.next());
  }
  EXPECT_LT(same, 2);
  EXPECT_GT(distinct.size(), 60u);  // seed 0 is not a stuck state
  a.reseed(42);
  EXPECT_EQ(a.next(), first[0]);
}

}  // namespace
}  // namespace gd
