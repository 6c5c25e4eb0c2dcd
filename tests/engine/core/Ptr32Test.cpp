#include "engine/core/Ptr32.h"

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"

#include <gtest/gtest.h>

#include <new>

namespace {

struct Unit {
  int health;
};

// A record as it is loaded: words only, the same size on every build.
struct UnitLink {
  zyn::Ptr32<Unit> target;
  uint32_t flags;
};
static_assert(sizeof(UnitLink) == 8);

int g_staticValue = 7;

TEST(Ptr32Test, EngineAndStaticAddressesRoundTripThroughAWord) {
  // From the game heap itself: builds with the runtime's own new place its blocks high.
  void* block = zyn::GameHeap().Alloc(sizeof(Unit), zyn::kMemMisc);
  Unit* unit = new (block) Unit{42};
  UnitLink link{unit, 3};
  EXPECT_EQ(link.target.Word(), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(unit)));
  EXPECT_EQ(link.target->health, 42);
  EXPECT_EQ((*link.target).health, 42);

  const auto reloaded = zyn::Ptr32<Unit>::FromWord(link.target.Word());
  EXPECT_EQ(reloaded.Get(), unit);

  const zyn::Ptr32<int> global(&g_staticValue);
  EXPECT_EQ(*global, 7);
  EXPECT_EQ(zyn::Ptr32<void>(nullptr).Word(), 0u);
  EXPECT_FALSE(zyn::Ptr32<Unit>(nullptr));
  zyn::GameHeap().Free(block);
}

TEST(Ptr32DeathTest, AnAddressAboveTwoGigabytesIsRefused) {
#if !VALLORN_PTR32_CHECKS
  GTEST_SKIP() << "the address check is built into debug and sanitizer builds";
#else
  int onStack = 0;
  EXPECT_EXIT(zyn::Ptr32<int> word(&onStack), testing::ExitedWithCode(1), "does not fit a 32-bit data word");
#endif
}

}  // namespace
