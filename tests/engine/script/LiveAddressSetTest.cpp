// The set of live addresses: adds, removals and look-ups agree with a reference set through
// growth and removals inside long probe runs (addresses that crowd one neighbourhood).
#include "engine/script/LiveAddressSet.h"

#include <cstdint>
#include <random>
#include <set>

#include <gtest/gtest.h>

namespace test {
namespace {

TEST(LiveAddressSetTest, AgreesWithAReferenceSetThroughGrowthAndRemovals) {
  zyn::LiveAddressSet live;
  std::set<uintptr_t> reference;
  std::mt19937 random(7);
  for (int step = 0; step < 20000; ++step) {
    const uintptr_t address = 0x10000 + 16 * (random() % 700);  // few distinct addresses: long runs
    const void* pointer = reinterpret_cast<const void*>(address);
    if (random() % 3 == 0) {
      live.Remove(pointer);
      reference.erase(address);
    } else {
      live.Add(pointer);
      reference.insert(address);
    }
    if (step % 97 == 0) {
      for (uintptr_t probe = 0x10000; probe < 0x10000 + 16 * 700; probe += 16)
        ASSERT_EQ(live.Contains(reinterpret_cast<const void*>(probe)), reference.count(probe) == 1) << step;
    }
  }
  EXPECT_EQ(live.Count(), reference.size());
  EXPECT_FALSE(live.Contains(nullptr));
}

}  // namespace
}  // namespace test
