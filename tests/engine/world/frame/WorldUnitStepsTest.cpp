// The world's unit steps of the level flow: the restore's unit reset, the level's unit start
// and a unit's re-activation once the saved state is back.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/lifecycle/SavedBirthRecord.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/TimeBudget.h"
#include "engine/world/units/UnitActivationManager.h"
#include "engine/world/units/UnitBirthPass.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/streaming/UnitLoadWait.h"
#include "engine/world/frame/WorldUnitSteps.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

constexpr int32_t kStepsDockId = 41;
constexpr int32_t kStepsHillId = 42;
constexpr uint16_t kBuoyObject = 82;

// Clears the whole slot before filling it, so nothing from an earlier use remains. The reference
// points into the global unit table, so a test sees through it whatever the code under test does
// to the slot.
StreamUnit& StepsSlot(int index, const char* name, int32_t unitId, uint8_t state) {
  StreamUnit& unit = GetStreamUnits()[index];
  unit = StreamUnit{};
  unit.unitId = unitId;
  unit.state = state;
  std::strcpy(unit.name, name);
  return unit;
}

// The unit table, streaming state, focus list and current unit id are global, so they are reset
// both before and after each test; otherwise one test's units would show up in the next.
class WorldUnitStepsTest : public ::testing::Test {
 protected:
  WorldUnitStepsTest() { Reset(); }
  ~WorldUnitStepsTest() override { Reset(); }
  static void Reset() {
    ResetStreamUnits();
    ResetUnitStreamingState();
    StreamingFocusList& focus = GetStreamingFocusPoints();
    focus = StreamingFocusList{};
    SetCurrentStreamUnitId(-1);
  }
};

TEST_F(WorldUnitStepsTest, TheResetCancelsLoadsInFlightAndForgetsTheCurrentUnitButKeepsLoadedUnits) {
  StreamUnit& dock = StepsSlot(0, "dock", kStepsDockId, StreamUnit::kLoaded);
  StreamUnit& hill = StepsSlot(1, "hill", -1, StreamUnit::kLoading);
  UnitStreamingState& state = GetUnitStreamingState();
  CopyStreamingName(state.currentUnitName, "dock");
  // The fields are given values other than their reset ones, so that each check after the reset
  // can fail if its field is skipped.
  state.pendingStartIntroId = 7001;
  state.keepUnitIdOnLoad = kStepsHillId;
  state.suppressSavedState = true;
  StreamingFocusList& focus = GetStreamingFocusPoints();
  focus.currentUnitId = kStepsDockId;
  focus.unitChanged = 1;
  focus.Add({1, 2, 3, 0}, kStepsDockId);
  SetCurrentStreamUnitId(kStepsDockId);

  // Only the loading slot is freed. The focus list loses its points, and its current unit moves to
  // the previous one: 41 and -1 afterwards, from a current id of 41.
  ResetWorldUnits();

  EXPECT_EQ(dock.GetState(), StreamUnit::kLoaded) << "the teardown unloads it after the players' links are off";
  EXPECT_EQ(hill.GetState(), StreamUnit::kFree) << "its file must not arrive into the restored world";
  EXPECT_STREQ(state.currentUnitName, "");
  EXPECT_EQ(state.pendingStartIntroId, kNoStartIntro);
  EXPECT_EQ(state.keepUnitIdOnLoad, kNoUnit);
  EXPECT_FALSE(state.suppressSavedState);
  EXPECT_EQ(focus.Count(), 0u);
  EXPECT_EQ(focus.unitChanged, 0u);
  EXPECT_EQ(focus.previousUnitId, kStepsDockId);
  EXPECT_EQ(focus.currentUnitId, -1);
  EXPECT_EQ(GetCurrentStreamUnitId(), -1);
}

// Lets the slot arrive at the first pump, or never.
class ArriveAtFirstPump final : public UnitLoadWait {
 public:
  explicit ArriveAtFirstPump(StreamUnit* arriving) : arriving_(arriving) {}
  // Arrival is simulated by switching the slot to loaded inside the pump. With no slot to deliver
  // it answers false, meaning nothing is left to wait for, which is how a wait for a missing unit
  // comes to an end.
  bool PumpFileSystemIsBusy() override {
    ++pumps;
    if (arriving_ == nullptr) return false;
    arriving_->state = StreamUnit::kLoaded;
    return true;
  }
  // Returns at once so that waiting costs the test no time.
  void Sleep(uint32_t) override {}
  int pumps = 0;

 private:
  StreamUnit* arriving_;
};

// Unlike the reset, a start must not empty the focus list: the point added here has to survive it.
TEST_F(WorldUnitStepsTest, TheStartMakesTheUnitCurrentAndNeededKeepingThePlayersFocusPoints) {
  StreamUnit& hill = StepsSlot(2, "hill", kStepsHillId, StreamUnit::kLoaded);
  StreamingFocusList& focus = GetStreamingFocusPoints();
  focus.currentUnitId = kStepsDockId;
  focus.unitChanged = 1;
  focus.Add({1, 2, 3, 0}, kStepsHillId);
  // The start stamps the unit with the current streaming pass, so neededPass is expected to be 9
  // afterwards.
  GetUnitStreamingState().streamingPass = 9;

  StartWorldUnit(hill);

  EXPECT_STREQ(GetUnitStreamingState().currentUnitName, "hill");
  EXPECT_EQ(focus.currentUnitId, kStepsHillId);
  EXPECT_EQ(focus.previousUnitId, kStepsDockId);
  EXPECT_EQ(focus.unitChanged, 0u);
  EXPECT_EQ(focus.Count(), 1u) << "the players' points were just gathered";
  EXPECT_EQ(GetCurrentStreamUnitId(), kStepsHillId);
  EXPECT_EQ(hill.neededPass, 9u);

  // A start that always moved the current id into the previous one would now leave 42 there
  // instead of 41.
  StartWorldUnit(hill);
  EXPECT_EQ(focus.previousUnitId, kStepsDockId) << "starting the current unit again changes no history";
}

TEST_F(WorldUnitStepsTest, TheStartWaitsForALoadingUnitAndLeavesOneThatNeverArrives) {
  StreamUnit& hill = StepsSlot(2, "hill", kStepsHillId, StreamUnit::kLoading);
  ArriveAtFirstPump arrives(&hill);
  {
    // Scoped so that this wait is gone before the second one is installed below.
    ScopedService<UnitLoadWait> use(UnitLoadWaitSlot(), arrives);
    StartWorldUnit(hill);
  }
  EXPECT_EQ(arrives.pumps, 1);
  EXPECT_EQ(GetCurrentStreamUnitId(), kStepsHillId);

  StreamUnit& dock = StepsSlot(3, "dock", kStepsDockId, StreamUnit::kLoading);
  ArriveAtFirstPump never(nullptr);
  ScopedService<UnitLoadWait> use(UnitLoadWaitSlot(), never);
  // The first pump answers false while the dock is still loading, so the start gives up and both
  // the current id and the current name stay with the hill.
  StartWorldUnit(dock);
  EXPECT_EQ(GetCurrentStreamUnitId(), kStepsHillId) << "a unit that is not there does not become current";
  EXPECT_STREQ(GetUnitStreamingState().currentUnitName, "hill");
}

// Ignores requests, so an object never becomes resident on its own. A test decides that moment
// through BuoysResident, and until then births stay queued.
class UnqueuedBuoyObjects final : public BirthQueueObjects {
 public:
  void Request(uint32_t) override {}
  void Release(uint32_t) override {}
};

// Records which units' saved records were replayed.
class ReplayedUnitRecords final : public SavedBirthRecordStore {
 public:
  // Reports that no saved record exists, setting the size to 0 along with the null result.
  const uint8_t* FindRecord(uint32_t, uint32_t& bytes) override {
    bytes = 0;
    return nullptr;
  }
  // Notes the unit id without calling the visitor: the tests need to know only that a replay was
  // asked for, and for which unit.
  void VisitUnitRecords(int32_t unitId, Visitor, void*) override { visited.push_back(unitId); }
  void RemoveInstanceRecords(uint32_t) override {}
  std::vector<int32_t> visited;
};

// Three placements of the same object: 8001 and 8002 are for the world to birth, while 8003 is
// flagged as born already. A birth pass therefore has two births to make, which is the pending
// count the tests expect while the object is not resident.
packer::UnitSource ReactivatedHarbour() {
  packer::UnitSource unit;
  unit.unitId = kStepsDockId;
  unit.parts = {{"pier", true, true}};
  unit.intros = {{kBuoyObject, 8001, -1, {1, 2, 3}, 0, 0},
                 {kBuoyObject, 8002, 0, {4, 5, 6}, 0, 0},
                 {kBuoyObject, 8003, -1, {7, 8, 9}, kIntroBorn, 0}};
  return unit;
}

class ReactivationTest : public WorldUnitStepsTest {
 protected:
  // This body runs before the members are destroyed, so queues, instances and the activation
  // manager are emptied while the placed unit data and the scoped services still exist. Instances
  // go before the object record they were made from. The base destructor then resets the stream
  // units.
  ~ReactivationTest() override {
    ClearBirthQueues();
    RemoveAllInstances();
    EraseObjectRecord(kBuoyObject);
    GetUnitActivationManager().Reset();
  }
  StreamUnit& ArriveHarbour() {
    StreamUnit& unit = StepsSlot(0, "harbour", kStepsDockId, StreamUnit::kLoaded);
    // The slot only points into the layout held by the fixture, so the unit data is valid no
    // longer than the fixture is.
    unit.unitData = placed_.As<UnitData>(0);
    unit.unitDataSize = static_cast<uint32_t>(placed_.size());
    // Index 2 is placement 8003, the one flagged as born in the file.
    IntroRecord& carried = *unit.unitData->contents->intros.Get()[2];
    carried.introFlags |= kIntroCarriedBorn;  // as the relocation marks a file's born placement
    // Registered last, once the data pointer and the carried flag are in place, so the manager
    // never sees the unit half set up.
    GetUnitActivationManager().RegisterUnit(unit, false);
    return unit;
  }
  // Kept apart from ArriveHarbour so that a test can run a birth pass first and have its births
  // wait for the object.
  static void BuoysResident() {
    ObjectRecord* buoy = CreateObjectRecord(kBuoyObject);
    buoy->state = kObjectResident;
    buoy->facts.objectId = kBuoyObject;
  }

  ::test::InstanceWorld world_;
  UnqueuedBuoyObjects objects_;
  ScopedService<BirthQueueObjects> useObjects_{BirthQueueObjectsSlot(), objects_};
  ReplayedUnitRecords records_;
  ScopedService<SavedBirthRecordStore> useRecords_{SavedBirthRecordStoreSlot(), records_};
  ::test::PlacedLayout placed_{packer::LayOutUnitData(ReactivatedHarbour())};
};

TEST_F(ReactivationTest, PlacementsTheRestoreRemovedAreBornAgainFromTheRestoredState) {
  StreamUnit& harbour = ArriveHarbour();
  BuoysResident();
  // With the object resident, a single pass with a budget of 0 is enough to birth both placements.
  RunUnitBirthPasses(TimeBudget(0));
  ASSERT_NE(FindInstanceByIntroID(8001), nullptr);
  ASSERT_NE(FindInstanceByIntroID(8002), nullptr);
  RemoveAllInstances();  // the restore's teardown
  ASSERT_EQ(FindInstanceByIntroID(8001), nullptr);

  // Reactivation replays the unit's saved records and marks the unit as awaiting a birth pass; the
  // instances are looked for only after the next pass has run.
  ReactivateWorldUnit(harbour);

  EXPECT_EQ(records_.visited, std::vector<int32_t>{kStepsDockId}) << "the restored records of the unit are replayed";
  EXPECT_NE(harbour.state & StreamUnit::kAwaitingBirthPass, 0);
  RunUnitBirthPasses(TimeBudget(0));
  EXPECT_NE(FindInstanceByIntroID(8001), nullptr);
  EXPECT_NE(FindInstanceByIntroID(8002), nullptr);
  EXPECT_EQ(FindInstanceByIntroID(8003), nullptr) << "born in the file: never the world's to birth";
}

TEST_F(ReactivationTest, BirthsQueuedBeforeTheRestoreGoAndLivingPlacementsStayBorn) {
  StreamUnit& harbour = ArriveHarbour();
  RunUnitBirthPasses(TimeBudget(0));
  ASSERT_EQ(GetPendingBirthCount(), 2u) << "waiting for their object";

  // Drops the two births queued before the restore. The later pass queues them afresh, so they do
  // not end up in the queue twice.
  ReactivateWorldUnit(harbour);
  EXPECT_EQ(GetPendingBirthCount(), 0u);

  BuoysResident();
  RunUnitBirthPasses(TimeBudget(0));
  ASSERT_NE(FindInstanceByIntroID(8001), nullptr) << "queued again by the pass";
  // The address is kept for comparison: finding the same pointer after another reactivation and
  // pass shows the instance was left in place and not replaced.
  Instance* living = FindInstanceByIntroID(8001);
  ReactivateWorldUnit(harbour);
  RunUnitBirthPasses(TimeBudget(0));
  EXPECT_EQ(FindInstanceByIntroID(8001), living) << "an instance still there is not born twice";
  EXPECT_EQ(GetPendingBirthCount(), 0u);
}

TEST_F(ReactivationTest, AUnitNotLoadedIsLeftAlone) {
  StreamUnit& harbour = ArriveHarbour();
  RunUnitBirthPasses(TimeBudget(0));
  // Only the state changes; the two queued births remain. Reactivation must then do nothing at
  // all, so the count stays 2, where a loaded unit's would drop to 0.
  harbour.state = StreamUnit::kUnloading;
  ReactivateWorldUnit(harbour);
  EXPECT_TRUE(records_.visited.empty());
  EXPECT_EQ(GetPendingBirthCount(), 2u);
}

}  // namespace
}  // namespace zyn
