/*
 * Checks the state the effects system starts from, which is a full free list and clocks at one
 * tick, and how the clocks split advances into whole ticks. The clocks are global, so the fixture
 * saves them before each test and puts them back afterwards.
 */
#include "engine/fx/spawn/EffectsSystem.h"

#include <gtest/gtest.h>

#include "engine/fx/spawn/EffectClocks.h"

namespace zyn {
namespace {

class EffectsSystemTest : public ::testing::Test {
 protected:
  ~EffectsSystemTest() override { GetEffectClocks() = saved_; }
  EffectClocks saved_ = GetEffectClocks();
};

TEST_F(EffectsSystemTest, SetUpPutsEverySlotInTheFreeListLastFirstAndStartsTheClocks) {
  EffectsSystem system;
  // Moves the clocks off their starting values first, leaving a remainder of 5, so that the zeros
  // below prove a reset.
  GetEffectClocks().Advance(3 * kEffectTicksPerFrame + 5);
  InitEffectsSystem(system);
  ASSERT_NE(system.slots, nullptr);
  EXPECT_NE(system.secondBlock, nullptr);
  EXPECT_EQ(CountFreeEffectSlots(system), EffectsSystem::kSlotCount);
  EXPECT_EQ(system.freeHead->number, 63);
  EXPECT_EQ(system.freeHead->previous, nullptr);
  EXPECT_EQ(system.freeHead->next->number, 62);
  EXPECT_EQ(system.freeTail->number, 0);
  EXPECT_EQ(system.freeTail->next, nullptr);
  const EffectClocks& clocks = GetEffectClocks();
  EXPECT_EQ(clocks.windTicks, 1);
  EXPECT_EQ(clocks.effectTicks, 1);
  EXPECT_EQ(clocks.windTickAccumulator, 0);
  EXPECT_EQ(clocks.effectTickAccumulator, 0);

  system.slots[5].firstValue = 9;
  system.slots[5].flag = 1;
  system.slots[5].value = 3;
  // Clearing wipes a slot's values but keeps its number, which identifies it.
  ClearEffectSlots(system);
  EXPECT_EQ(system.slots[5].firstValue, 0u);
  EXPECT_EQ(system.slots[5].flag, 0);
  EXPECT_EQ(system.slots[5].value, 0);
  EXPECT_EQ(system.slots[5].number, 5);
}

TEST_F(EffectsSystemTest, ClocksCarryTheirRemainders) {
  struct Step {
    int32_t ticks;
    int32_t effectTicks;
    int32_t windTicks;
  };
  GetEffectClocks().Reset();
  // 1.5 frames, then another 1.5: the halves add up to a frame and a wind tick.
  for (const Step& step : {Step{6144, 1, 3}, Step{6144, 2, 3}, Step{1000, 0, 0}, Step{1048, 0, 1},
                           Step{-50, 0, 0}}) {
    SCOPED_TRACE(step.ticks);
    GetEffectClocks().Advance(step.ticks);
    EXPECT_EQ(GetEffectClocks().effectTicks, step.effectTicks);
    EXPECT_EQ(GetEffectClocks().windTicks, step.windTicks);
  }
}

}  // namespace
}  // namespace zyn
