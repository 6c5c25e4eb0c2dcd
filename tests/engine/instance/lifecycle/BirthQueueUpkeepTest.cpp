// The upkeep of the birth queues: distance births follow origin shifts, a unit is ready only
// when loaded with nothing pending, and a record whose id is in use is marked born.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/statics/Service.h"
#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// Ignores requests and releases, since these tests look at counts and flags and not at object
// traffic.
class QuietQueueObjects final : public BirthQueueObjects {
 public:
  void Request(uint32_t) override {}
  void Release(uint32_t) override {}
};

// Reports nothing saved and nothing dead except the one id in savedId, which a test sets to make a
// record's id count as in use.
class NothingSaved final : public SavedIntroState {
 public:
  bool FindInstanceState(uint32_t, SavedInstanceRecord&) override { return false; }
  bool HasSavedInstanceRecord(uint32_t id) override { return id == savedId; }
  bool IsIntroDead(uint32_t) override { return false; }
  uint32_t savedId = 0;
};

class BirthQueueUpkeepTest : public testing::Test {
 protected:
  void SetUp() override {
    std::memset(&record_, 0, sizeof(record_));
    record_.objectId = 90;
    record_.uniqueId = 6100;
    ResetStreamUnits();
  }
  void TearDown() override {
    // TearDown runs before the members are destroyed, so the queues are emptied while the record
    // they refer to and the installed services still exist.
    ClearBirthQueues();
    RemoveAllInstances();
    ResetStreamUnits();
  }

  ::test::InstanceWorld world_;
  QuietQueueObjects objects_;
  // Declared after the object it installs, so it is destroyed first and the slot does not outlive
  // its target.
  ScopedService<BirthQueueObjects> useObjects_{BirthQueueObjectsSlot(), objects_};
  NothingSaved saved_;
  ScopedService<SavedIntroState> useSaved_{SavedIntroStateSlot(), saved_};
  IntroRecord record_;
};

TEST_F(BirthQueueUpkeepTest, DistanceBirthsMoveWithTheOrigin) {
  record_.introFlags = kIntroDistanceActivated;
  record_.activationRadius = 10;
  record_.position[0] = 100;
  ScheduleIntroBirth(record_, 1);
  ASSERT_EQ(GetDistanceBirthCount(), 1u);
  // The waiting entry moves from (100, 0, 0) to (0, 5, 0). With radius 10, the focus at x = 100 is
  // now about 100 away and the focus at (0, 5, 0) is right on it.
  ShiftDistanceBirths(Vector3{-100, 5, 0, 0});
  ProcessDistanceBirths(Vector3{100, 0, 0, 0});
  EXPECT_EQ(GetDistanceBirthCount(), 1u) << "no longer at its old place";
  ProcessDistanceBirths(Vector3{0, 5, 0, 0});
  EXPECT_EQ(GetPendingBirthCount(), 1u) << "near where the shift moved it";
}

TEST_F(BirthQueueUpkeepTest, AUnitIsPendingUntilLoadedAndWithoutPendingBirths) {
  EXPECT_TRUE(IsUnitBirthPending(4)) << "not loaded";
  // Filling in the id and the loaded state of a slot is enough for the check; which slot it is
  // does not matter, because the unit is looked up by its id.
  StreamUnit& unit = GetStreamUnits()[2];
  unit.unitId = 4;
  unit.state = StreamUnit::kLoaded;
  EXPECT_FALSE(IsUnitBirthPending(4));
  ScheduleIntroBirth(record_, 4);
  EXPECT_TRUE(IsUnitBirthPending(4)) << "a record of the unit waits";
  // Cancelling empties the unit's queue entries, and the loaded unit counts as ready again without
  // a birth having happened.
  CancelUnitBirths(4);
  EXPECT_FALSE(IsUnitBirthPending(4));
}

TEST_F(BirthQueueUpkeepTest, ARecordIsMarkedBornOnlyWhenItsIdIsInUse) {
  EXPECT_FALSE(MarkIntroBornIfInUse(record_));
  EXPECT_EQ(record_.birthFlags & kIntroBorn, 0);
  saved_.savedId = 6100;
  EXPECT_TRUE(MarkIntroBornIfInUse(record_)) << "a saved record holds the id";
  EXPECT_NE(record_.birthFlags & kIntroBorn, 0);
  // Both the saved id and the born mark are taken back, so the next result can only come from the
  // live instance.
  saved_.savedId = 0;
  record_.birthFlags = 0;
  world_.Add(6100);
  EXPECT_TRUE(MarkIntroBornIfInUse(record_)) << "a live instance holds it";
}

}  // namespace
}  // namespace zyn
