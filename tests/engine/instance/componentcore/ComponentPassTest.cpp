// Component passes walk the owned slots of a registered array, and only those.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/instance/componentcore/ComponentArrayBase.h"
#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/componentcore/SparseArray.h"

namespace zyn {
namespace {

struct Visit {
  uint16_t slot;
  ComponentPass pass;
  float step;
  bool operator==(const Visit&) const = default;
};

using Table = ComponentTable<uint32_t>;

class RecordingUpdater : public ComponentUpdater {
 public:
  void UpdateComponent(ComponentArrayBase& array, uint16_t slot, ComponentPass pass, float step, void*) override {
    visits.push_back({slot, pass, step});
    // Removes the component while the pass is still standing on it. The cast holds only for a
    // Table, so removeSelfSlot must stay at kNoLink when this updater serves an array of another
    // type, as in the sparse test.
    if (slot == removeSelfSlot) {
      Table& table = static_cast<Table&>(array);
      table.Remove(table.ComponentAt(slot));
    }
  }
  std::vector<Visit> visits;
  uint16_t removeSelfSlot = kNoLink;
};

class ComponentPassTest : public testing::Test {
 protected:
  void SetUp() override {
    // The registered arrays are shared by all tests, so each test starts with none. TearDown
    // clears them again before the fixture destroys table, so no pointer to it stays registered.
    ClearComponentArrays();
    table->Construct("HealthComponentArray");
    table->updater = &updater;
    RegisterComponentArray(*table);
  }
  void TearDown() override { ClearComponentArrays(); }

  void Own(std::initializer_list<uint16_t> slots) {
    for (uint16_t slot : slots) ASSERT_NE(table->Add(slot, slot + 1u), nullptr);
  }
  // Runs one update pass over the array found by name. Earlier visits are dropped first, so
  // repeated calls within a test each report their own pass.
  std::vector<uint16_t> VisitedSlots() {
    updater.visits.clear();
    RunComponentPass(FindComponentArray("HealthComponentArray"), ComponentPass::kUpdate);
    std::vector<uint16_t> slots;
    for (const Visit& visit : updater.visits) slots.push_back(visit.slot);
    return slots;
  }

  RecordingUpdater updater;
  std::unique_ptr<Table> table = std::make_unique<Table>();
};

TEST_F(ComponentPassTest, PassVisitsEveryOwnedSlotOnceNewestFirst) {
  EXPECT_EQ(VisitedSlots(), std::vector<uint16_t>{});
  Own({7, 0, 2999, 12});
  EXPECT_EQ(VisitedSlots(), (std::vector<uint16_t>{12, 2999, 0, 7}));
  for (uint16_t slot : {2999, 12, 7}) table->Remove(table->ComponentAt(slot));  // middle, head, tail
  EXPECT_EQ(VisitedSlots(), std::vector<uint16_t>{0});
}

TEST_F(ComponentPassTest, PassCarriesItsKindAndStepAndSurvivesAComponentRemovingItself) {
  Own({1, 2, 3});
  // Slot 1 comes after slot 2 in the walk, so it is reached only if the pass can go on from a slot
  // whose component has just been removed.
  updater.removeSelfSlot = 2;
  RunComponentPass(table.get(), ComponentPass::kPostStep, 0.5f);
  EXPECT_EQ(updater.visits, (std::vector<Visit>{{3, ComponentPass::kPostStep, 0.5f},
                                                {2, ComponentPass::kPostStep, 0.5f},
                                                {1, ComponentPass::kPostStep, 0.5f}}));
  // Slot 2 removed itself during the first pass, so this second pass no longer reaches it.
  EXPECT_EQ(VisitedSlots(), (std::vector<uint16_t>{3, 1}));
}

TEST_F(ComponentPassTest, SparseArraysAreWalkedByInstanceSlot) {
  auto sparse = std::make_unique<SparseArray<uint32_t, 4>>();
  sparse->Construct("NpcComponentArray");
  sparse->updater = &updater;
  // The slot numbers go far beyond the 4 the array is declared with, so the visits must report the
  // slots given to Add and not positions in its storage.
  for (uint16_t slot : {40, 5, 2000}) ASSERT_NE(sparse->Add(slot, 9), nullptr);
  RunComponentPass(sparse.get(), ComponentPass::kLate);
  std::vector<uint16_t> slots;
  for (const Visit& visit : updater.visits) slots.push_back(visit.slot);
  EXPECT_EQ(slots, (std::vector<uint16_t>{2000, 5, 40}));
}

TEST_F(ComponentPassTest, ArraysWithoutUpdaterAndMissingArraysAreSkipped) {
  Own({4});
  table->updater = nullptr;
  RunComponentPass(table.get(), ComponentPass::kUpdate);
  // FindComponentArray returns null for a name that is not registered, so its result can go
  // straight into a pass without a check.
  RunComponentPass(nullptr, ComponentPass::kUpdate);
  EXPECT_TRUE(updater.visits.empty());
}

TEST_F(ComponentPassTest, GenerationChangesWithRegistrationAndClearing) {
  auto npc = std::make_unique<Table>();
  npc->Construct("NpcComponentArray");
  // Only a difference is checked, not a direction or step size. A caller that keeps a found array
  // can compare generations to notice that the registered set has changed.
  const uint32_t before = GetComponentArrayGeneration();
  RegisterComponentArray(*npc);
  const uint32_t afterRegister = GetComponentArrayGeneration();
  EXPECT_NE(afterRegister, before);
  EXPECT_EQ(FindComponentArray("NpcComponentArray"), npc.get());
  ClearComponentArrays();
  EXPECT_NE(GetComponentArrayGeneration(), afterRegister);
  EXPECT_EQ(FindComponentArray("NpcComponentArray"), nullptr);
}

}  // namespace
}  // namespace zyn
