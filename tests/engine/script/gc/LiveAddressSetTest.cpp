// The set of live addresses: adds, removals and look-ups agree with a reference set through
// growth and removals inside long probe runs (addresses that crowd one neighbourhood), for
// block addresses, addresses off an 8-byte boundary and addresses above 4 GiB mixed, with
// their neighbours asked about too.
#include "engine/script/gc/LiveAddressSet.h"

#include <cstdint>
#include <random>
#include <set>

#include <gtest/gtest.h>

namespace test {
namespace {

TEST(LiveAddressSetTest, AgreesWithAReferenceSetThroughGrowthAndRemovals) {
  constexpr uintptr_t kStarts[] = {0x10000, 0x10004, 0x1'0000'0000, 0xFFFF'0000};  // low, unaligned, high, at the 4 GiB edge
  constexpr uintptr_t kDistinct = 700;  // per start: long runs
  constexpr uintptr_t kStride = 16;
  zyn::LiveAddressSet live;
  std::set<uintptr_t> reference;
  std::mt19937 random(7);
  for (int step = 0; step < 40000; ++step) {
    const uintptr_t address = kStarts[random() % std::size(kStarts)] + kStride * (random() % kDistinct);
    const void* pointer = reinterpret_cast<const void*>(address);
    if (random() % 3 == 0) {
      live.Remove(pointer);
      reference.erase(address);
    } else {
      live.Add(pointer);
      reference.insert(address);
    }
    if (step % 197 == 0) {
      for (uintptr_t start : kStarts)
        for (uintptr_t probe = start; probe < start + kStride * kDistinct; probe += 4)
          ASSERT_EQ(live.Contains(reinterpret_cast<const void*>(probe)), reference.count(probe) == 1) << step << " " << probe;
    }
  }
  EXPECT_EQ(live.Count(), reference.size());
  EXPECT_FALSE(live.Contains(nullptr));
}

}  // namespace
}  // namespace test
