// Unloading unit parts: which instances go, in which pass, within which budget, and what is
// reset so that their placements can be born again.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/InstanceRemovalSteps.h"
#include "engine/instance/lifecycle/InstanceRemovalUnitParts.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/units/IntroRecord.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// Unit part unloads are begun, processed in budgeted calls and cancelled here, with a log showing
// what was done to which instance. Beginning an unload cancels the part's births and detaches its
// instances; processing then removes them and clears the born mark of their records. An instance
// belongs to a part through two things the fixture sets up: the unit id in its stream component
// and the part number in its placement record. Two step services write to the same log, one for
// the unload and one for the removals it causes.
std::vector<std::string> g_partLog;

class PartLoggingSteps final : public UnitPartUnloadSteps {
 public:
  // The line reads unit/part, so unit 10 and part 2 give "cancel births 10/2".
  void CancelPartBirths(int32_t unitId, int32_t part) override {
    g_partLog.push_back("cancel births " + std::to_string(unitId) + "/" + std::to_string(part));
  }
  void DropActionGraphs(Instance& instance) override {
    g_partLog.push_back("drop graphs " + std::to_string(instance.uniqueId));
  }
  void DropFinishedEffects() override { g_partLog.push_back("effects"); }
};

// Logs each removal; with `slow` each takes a while, so that a small budget runs out after one.
class TimedRemovalSteps final : public InstanceRemovalSteps {
 public:
  void ReleaseEntries(Instance&) override {}
  // Logs before waiting, so a removal counts as done even when it uses up the budget.
  void Announce(Instance& instance) override {
    g_partLog.push_back("removed " + std::to_string(instance.uniqueId));
    if (!slow) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(kSlowRemovalMicroseconds);
    // Spins on the steady clock, so a slow removal takes at least 300 microseconds whatever the
    // machine's speed.
    while (std::chrono::steady_clock::now() < until) {
    }
  }
  void DropSavedRecords(Instance&) override {}
  void Detach(Instance&) override {}
  void MarkDead(Instance&) override {}
  void DestroyComponents(Instance&) override {}
  void ReleaseObject(Instance&) override {}
  static constexpr int kSlowRemovalMicroseconds = 300;
  bool slow = false;
};

constexpr int32_t kHarbour = 10;
constexpr int16_t kBoats = 2;

class UnitPartUnloadTest : public testing::Test {
 protected:
  void SetUp() override { g_partLog.clear(); }
  void TearDown() override {
    // Pending unloads are dropped before the instances, so none is left to look for instances that
    // are gone.
    ClearUnitPartUnloads();
    RemoveAllInstances();
  }

  // An instance placed by a record of the unit's part, its record marked born.
  Instance& Placed(uint32_t id, int32_t unitId, int32_t part, const ObjectData* object = nullptr) {
    // The intro component keeps a pointer to this record. Growing a deque at its end leaves
    // earlier elements where they are, whereas a vector could move them and leave those pointers
    // dangling.
    records_.emplace_back();
    IntroRecord& record = records_.back();
    // A zeroed record has its position at the origin and no flags, so a test sets just what it
    // cares about.
    std::memset(&record, 0, sizeof(record));
    record.uniqueId = id;
    record.part = part;
    record.birthFlags = kIntroBorn;
    Instance& instance = world_.Add(id);
    instance.objectData = object;
    CreateStreamComponent(instance)->currentUnitId = static_cast<uint16_t>(unitId);
    CreateIntroComponent(instance)->placementRecord = &record;
    return instance;
  }
  // Picks the removal lines out of the log, which also holds the cancelled births, dropped graphs
  // and effects, and keeps their order.
  std::vector<std::string> Removed() const {
    std::vector<std::string> removed;
    for (const std::string& line : g_partLog)
      if (line.rfind("removed", 0) == 0) removed.push_back(line);
    return removed;
  }

  ::test::InstanceWorld world_;
  PartLoggingSteps steps_;
  ScopedService<UnitPartUnloadSteps> useSteps_{UnitPartUnloadStepsSlot(), steps_};
  TimedRemovalSteps removal_;
  ScopedService<InstanceRemovalSteps> useRemoval_{InstanceRemovalStepsSlot(), removal_};
  std::deque<IntroRecord> records_;
};

// Of the three instances only the first matches in both unit and part; the second differs in part
// and the third in unit. The repeated call adds neither log lines nor a second unload.
TEST_F(UnitPartUnloadTest, BeginningCancelsThePartsBirthsDetachesOnlyItsInstancesAndHappensOnce) {
  Placed(1, kHarbour, kBoats);
  Placed(2, kHarbour, kBoats + 1);
  Placed(3, kHarbour + 1, kBoats);
  BeginUnitPartUnload(kHarbour, kBoats, true);
  BeginUnitPartUnload(kHarbour, kBoats, true);
  EXPECT_EQ(g_partLog, (std::vector<std::string>{"cancel births 10/2", "drop graphs 1"}));
  EXPECT_EQ(GetUnitPartUnloadCount(), 1u);
}

TEST_F(UnitPartUnloadTest, ADetachedInstanceLeavesItsPositionWithItsPlacementAndSleeps) {
  Instance& moved = Placed(1, kHarbour, kBoats);
  // The records' positions are all zero, so (5, 0, 2) counts as moved, and the detachment has to
  // write it to the alternative position for a later birth to use.
  moved.position = {5.0f, 0.0f, 2.0f, 0.0f};
  Instance& keepsState = Placed(2, kHarbour, kBoats);
  keepsState.position = {7.0f, 0.0f, 0.0f, 0.0f};
  GetObjectComponent(&keepsState)->stateFlags |= ObjectComponent::kKeepsState;
  Instance& unmoved = Placed(3, kHarbour, kBoats);
  BeginUnitPartUnload(kHarbour, kBoats, true);

  const IntroRecord& movedRecord = *GetIntroComponent(&moved)->placementRecord;
  EXPECT_NE(movedRecord.sceneFlags & kIntroUsesAlternativePosition, 0);
  EXPECT_EQ(movedRecord.alternativePosition[0], 5.0f);
  EXPECT_EQ(GetIntroComponent(&keepsState)->placementRecord->sceneFlags & kIntroUsesAlternativePosition, 0)
      << "an object that keeps its own state keeps its placement as it was";
  EXPECT_EQ(GetIntroComponent(&unmoved)->placementRecord->sceneFlags & kIntroUsesAlternativePosition, 0);
  // Whether or not a position was saved, all three instances are marked relocated and put to
  // sleep.
  for (Instance* instance : {&moved, &keepsState, &unmoved}) {
    EXPECT_NE(instance->flags & Instance::kUnitRelocated, 0);
    EXPECT_NE(instance->flags & Instance::kDisabled, 0);
  }

  // Placed after the unload began, so that call has not touched it and the direct call below is
  // its only detachment.
  Instance& kept = Placed(4, kHarbour, kBoats);
  kept.DetachFromUnit(const_cast<IntroRecord*>(GetIntroComponent(&kept)->placementRecord), kHarbour, true);
  EXPECT_EQ(kept.flags & (Instance::kUnitRelocated | Instance::kDisabled), 0) << "kept: only re-homed";
}

TEST_F(UnitPartUnloadTest, ThePartsInstancesGoWithTheirUnitLastOnesAfterTheFirstPassAndRecordsCanBeBornAgain) {
  ObjectData leavesLast;
  leavesLast.headerFlags = kHeaderLeavesLast;
  // Placed first yet expected to go last, so the order of placement cannot explain the result.
  Instance& late = Placed(1, kHarbour, kBoats, &leavesLast);
  Instance& kept = Placed(2, kHarbour, kBoats);
  GetObjectComponent(&kept)->stateFlags |= ObjectComponent::kKept;
  Placed(3, kHarbour, kBoats);
  Instance& stays = Placed(4, kHarbour, kBoats + 1);
  // Taken now because the intro component goes with the instance; the record itself belongs to the
  // fixture and can still be read afterwards.
  const IntroRecord* lateRecord = GetIntroComponent(&late)->placementRecord;
  BeginUnitPartUnload(kHarbour, kBoats, false);
  // The return value tells whether work is left. A budget of 0 means no limit, so both passes
  // finish within this call.
  EXPECT_FALSE(ProcessUnitPartUnloads(0)) << "no budget: everything in one call";
  const std::vector<std::string> removed = Removed();
  ASSERT_EQ(removed.size(), 3u) << "the kept one too";
  EXPECT_EQ(removed.back(), "removed 1") << "spared by the first pass";
  EXPECT_EQ(lateRecord->birthFlags & kIntroBorn, 0) << "born again when the part returns";
  EXPECT_EQ(GetInstanceCount(), 1u);
  EXPECT_EQ(FindInstanceByIntroID(4), &stays);
  EXPECT_EQ(GetUnitPartUnloadCount(), 0u);
  EXPECT_FALSE(ProcessUnitPartUnloads(0)) << "nothing left";
}

TEST_F(UnitPartUnloadTest, ASmallBudgetSpreadsThePartOverSeveralCallsAndCancelFinishesItAtOnce) {
  ObjectData leavesLast;
  leavesLast.headerFlags = kHeaderLeavesLast;
  // All four are of the leaves-last kind, so the first pass spares them and the budget is spent on
  // the pass that follows it.
  for (uint32_t id = 1; id <= 4; ++id) Placed(id, kHarbour, kBoats, &leavesLast);
  removal_.slow = true;
  BeginUnitPartUnload(kHarbour, kBoats, false);
  // 300 / 3 gives 100 microseconds, less than one slow removal takes, so the budget is always
  // spent after the first one.
  constexpr uint32_t kBudget = TimedRemovalSteps::kSlowRemovalMicroseconds / 3;
  EXPECT_TRUE(ProcessUnitPartUnloads(kBudget));
  EXPECT_EQ(Removed().size(), 1u) << "the budget ran out after the first removal";
  EXPECT_TRUE(ProcessUnitPartUnloads(kBudget));
  EXPECT_EQ(Removed().size(), 2u);
  // Two of the four were removed by the two calls above; cancelling removes the other two without
  // regard to a budget.
  CancelUnitPartUnload(kHarbour, kBoats);
  EXPECT_EQ(Removed().size(), 4u) << "what is left goes at once";
  EXPECT_EQ(GetUnitPartUnloadCount(), 0u);
  EXPECT_EQ(GetInstanceCount(), 0u);
}

}  // namespace
}  // namespace zyn
