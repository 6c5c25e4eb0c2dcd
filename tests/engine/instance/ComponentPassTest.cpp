// Component passes walk the used slots of their array, and only those.

#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/ComponentArrays.h"

namespace zyn {
namespace {

// The defaulted equality lets a test compare a whole pass at once, order and exact step included.
struct Visit {
  uint16_t slot;
  ComponentPass pass;
  float step;
  bool operator==(const Visit&) const = default;
};

class RecordingUpdater : public ComponentUpdater {
 public:
  // Records the visit before freeing, so a slot that frees itself still appears in the list.
  void UpdateComponent(ComponentArray& array, uint16_t slot, ComponentPass pass, float step, void*) override {
    visits.push_back({slot, pass, step});
    if (slot == freeSelfSlot) FreeComponentSlot(array, slot);
  }
  std::vector<Visit> visits;
  // The end marker is never a usable slot, so nothing frees itself until a test sets this.
  uint16_t freeSelfSlot = kEndOfComponentList;
};

class ComponentPassTest : public testing::Test {
 protected:
  void SetUp() override {
    // The arrays are global, so they are cleared before and after each test.
    ClearComponentArrays();
    array = &CreateComponentArray("HealthComponentArray");
    array->updater = &updater;
  }
  void TearDown() override { ClearComponentArrays(); }

  // Clears the recorded visits first, so the answer covers this one pass only.
  std::vector<uint16_t> VisitedSlots() {
    updater.visits.clear();
    RunComponentPass(array, ComponentPass::kUpdate);
    std::vector<uint16_t> slots;
    for (const Visit& visit : updater.visits) slots.push_back(visit.slot);
    return slots;
  }

  RecordingUpdater updater;
  ComponentArray* array = nullptr;
};

TEST_F(ComponentPassTest, PassVisitsEveryUsedSlotOnceNewestFirst) {
  EXPECT_EQ(VisitedSlots(), std::vector<uint16_t>{});
  // The walk follows the order of use and not the slot number: the last slot taken, 12, comes
  // first and the first one, 7, comes last.
  for (uint16_t slot : {7, 0, 2999, 12}) ASSERT_TRUE(UseComponentSlot(*array, slot));
  EXPECT_EQ(VisitedSlots(), (std::vector<uint16_t>{12, 2999, 0, 7}));

  // The list shrinks from 12, 2999, 0, 7 to 12, 0, 7, then to 0, 7, then to 0, which covers
  // unlinking at each position.
  FreeComponentSlot(*array, 2999);  // middle
  FreeComponentSlot(*array, 12);    // head
  FreeComponentSlot(*array, 7);     // tail
  FreeComponentSlot(*array, 7);     // already free: nothing
  EXPECT_EQ(VisitedSlots(), std::vector<uint16_t>{0});
}

TEST_F(ComponentPassTest, SlotsOutOfRangeOrInUseAreRefused) {
  EXPECT_TRUE(UseComponentSlot(*array, 5));
  EXPECT_FALSE(UseComponentSlot(*array, 5));
  EXPECT_FALSE(UseComponentSlot(*array, kComponentSlots));
  EXPECT_FALSE(UseComponentSlot(*array, kEndOfComponentList));
  FreeComponentSlot(*array, kComponentSlots);  // ignored
  EXPECT_EQ(VisitedSlots(), std::vector<uint16_t>{5});
}

TEST_F(ComponentPassTest, PassCarriesItsKindAndStepAndSurvivesAComponentFreeingItself) {
  for (uint16_t slot : {1, 2, 3}) UseComponentSlot(*array, slot);
  // Slot 2 is in the middle of the walk 3, 2, 1, so the visit to 1 shows that the pass keeps its
  // place after the current slot is freed.
  updater.freeSelfSlot = 2;
  RunComponentPass(array, ComponentPass::kPostStep, 0.5f);
  EXPECT_EQ(updater.visits, (std::vector<Visit>{{3, ComponentPass::kPostStep, 0.5f},
                                                {2, ComponentPass::kPostStep, 0.5f},
                                                {1, ComponentPass::kPostStep, 0.5f}}));
  // Slot 2 is still set to free itself here, but it is no longer in the list and so is not
  // visited.
  EXPECT_EQ(VisitedSlots(), (std::vector<uint16_t>{3, 1}));
}

TEST_F(ComponentPassTest, ArraysWithoutUpdaterAndMissingArraysAreSkipped) {
  UseComponentSlot(*array, 4);
  array->updater = nullptr;
  RunComponentPass(array, ComponentPass::kUpdate);
  RunComponentPass(nullptr, ComponentPass::kUpdate);
  EXPECT_TRUE(updater.visits.empty());
}

TEST_F(ComponentPassTest, GenerationChangesWithCreationAndClearing) {
  // Only inequality is checked, so callers may rely on the number changing but not on how far it
  // moves.
  const uint32_t before = GetComponentArrayGeneration();
  CreateComponentArray("NpcComponentArray");
  const uint32_t afterCreate = GetComponentArrayGeneration();
  EXPECT_NE(afterCreate, before);
  ClearComponentArrays();
  EXPECT_NE(GetComponentArrayGeneration(), afterCreate);
  EXPECT_EQ(FindComponentArray("NpcComponentArray"), nullptr);
}

}  // namespace
}  // namespace zyn
