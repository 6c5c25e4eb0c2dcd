#include "engine/core/Ptr32.h"

#include <gtest/gtest.h>

#include <memory>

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
  auto unit = std::make_unique<Unit>(Unit{42});
  UnitLink link{unit.get(), 3};
  EXPECT_EQ(link.target.Word(), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(unit.get())));
  EXPECT_EQ(link.target->health, 42);
  EXPECT_EQ((*link.target).health, 42);

  const auto reloaded = zyn::Ptr32<Unit>::FromWord(link.target.Word());
  EXPECT_EQ(reloaded.Get(), unit.get());

  const zyn::Ptr32<int> global(&g_staticValue);
  EXPECT_EQ(*global, 7);
  EXPECT_EQ(zyn::Ptr32<void>(nullptr).Word(), 0u);
  EXPECT_FALSE(zyn::Ptr32<Unit>(nullptr));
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
