// The hit memory of a melee attack: re-hit modes, the delay on the game clock, a full memory,
// and the last two victims.

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "game/player/melee/MeleeHitMemory.h"
#include "tests/support/InstanceFixtures.h"

namespace melee_hit_memory_test {

// Hits are registered by hand with the clock passed in as milliseconds, so the limits can be
// tested to the millisecond. A delay counts frames of a thirtieth of a second: 3 frames after 1000
// ms end at 1100, where a hit is still refused, and 1101 is the first time admitted. Each case
// uses a fresh memory, because a victim left from an earlier case would change the answer.
TEST(MeleeHitMemory, ReHitModesOnTheSecondHit) {
  test::InstanceWorld world;
  zyn::Instance& victim = world.Add(5);
  struct Case {
    int32_t mode;
    uint32_t secondAtMs;  ///< the first hit is at 1000 ms with a delay of 3 frames (100 ms)
    bool admitted;
  };
  const Case cases[] = {
      {zyn::MeleeHitMemory::kNever, 5000, false},      {zyn::MeleeHitMemory::kAlways, 1000, true},
      {zyn::MeleeHitMemory::kAfterDelay, 1100, false}, {zyn::MeleeHitMemory::kAfterDelay, 1101, true},
      {7, 1000, true},  // other modes record the victim again
  };
  for (const Case& c : cases) {
    zyn::MeleeHitMemory memory(zyn::MeleeHitMemory::kPlayerSlots);
    EXPECT_TRUE(memory.TryRegisterHit(&victim, c.mode, true, false, 3, 1000));
    EXPECT_EQ(memory.TryRegisterHit(&victim, c.mode, true, false, 3, c.secondAtMs), c.admitted)
        << "mode " << c.mode << " at " << c.secondAtMs;
  }
}

TEST(MeleeHitMemory, DelayRestartsAfterEachAdmission) {
  test::InstanceWorld world;
  zyn::Instance& victim = world.Add(5);
  zyn::MeleeHitMemory memory(zyn::MeleeHitMemory::kNpcSlots);
  ASSERT_TRUE(memory.TryRegisterHit(&victim, 2, true, false, 30, 0));
  EXPECT_TRUE(memory.TryRegisterHit(&victim, 2, true, false, 30, 1001));
  // The hit at 1001 moved the end of the delay to 2001. This refused hit must not move it again,
  // or the one at 2002 would have to wait until 2500.
  EXPECT_FALSE(memory.TryRegisterHit(&victim, 2, true, false, 30, 1500)) << "due again at 2001";
  EXPECT_TRUE(memory.TryRegisterHit(&victim, 2, true, false, 30, 2002));
  // A victim admitted again keeps its slot instead of taking another.
  EXPECT_EQ(memory.Count(), 1u);
}

TEST(MeleeHitMemory, NotFirstClearsTheFirstFlagOnce) {
  test::InstanceWorld world;
  zyn::Instance& victim = world.Add(5);
  zyn::MeleeHitMemory memory(zyn::MeleeHitMemory::kPlayerSlots);
  ASSERT_TRUE(memory.TryRegisterHit(&victim, 0, true, false, 0, 0));
  // Passing false as the third argument lets a known victim in once more under mode 0; the second
  // such call finds the flag already cleared.
  EXPECT_TRUE(memory.TryRegisterHit(&victim, 0, false, false, 0, 0));
  EXPECT_FALSE(memory.TryRegisterHit(&victim, 0, false, false, 0, 0));
}

TEST(MeleeHitMemory, FullMemoryRefusesAndLastVictimsMove) {
  test::InstanceWorld world;
  zyn::MeleeHitMemory memory(zyn::MeleeHitMemory::kNpcSlots);
  zyn::Instance* victims[zyn::MeleeHitMemory::kNpcSlots + 1];
  // The loop runs one past the slot count on purpose, to have a victim that finds no room.
  for (uint32_t i = 0; i <= zyn::MeleeHitMemory::kNpcSlots; ++i) victims[i] = &world.Add(10 + i);
  for (uint32_t i = 0; i < zyn::MeleeHitMemory::kNpcSlots; ++i) EXPECT_TRUE(memory.TryRegisterHit(victims[i], 0, true, false, 0, 0));
  EXPECT_FALSE(memory.TryRegisterHit(victims[zyn::MeleeHitMemory::kNpcSlots], 0, true, false, 0, 0)) << "no slot free";
  // The refused victim leaves no trace: the last two hits are still the last two admitted.
  EXPECT_EQ(memory.LastHit(), zyn::HandleOf(victims[zyn::MeleeHitMemory::kNpcSlots - 1]));
  EXPECT_EQ(memory.PreviousHit(), zyn::HandleOf(victims[zyn::MeleeHitMemory::kNpcSlots - 2]));
  EXPECT_FALSE(memory.TryRegisterHit(nullptr, 1, true, false, 0, 0));
  memory.Clear();
  EXPECT_EQ(memory.Count(), 0u);
  EXPECT_TRUE(memory.TryRegisterHit(victims[zyn::MeleeHitMemory::kNpcSlots], 0, true, false, 0, 0));
}

}  // namespace melee_hit_memory_test
