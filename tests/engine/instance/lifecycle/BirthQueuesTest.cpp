// The pending and distance births: what joins, what the object requests are, and births
// once objects are resident and the focus is near, within a budget.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/componentcore/PartMask.h"
#include "engine/instance/TimeBudget.h"
#include "engine/instance/units/IntroRecord.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// Keeps requests and releases in one log, so their order and number can be compared together.
class CountingQueueObjects final : public BirthQueueObjects {
 public:
  void Request(uint32_t id) override { log.push_back("request " + std::to_string(id)); }
  void Release(uint32_t id) override { log.push_back("release " + std::to_string(id)); }
  std::vector<std::string> log;
};

// Declares a single id dead and reports no saved state, so a refusal in these tests comes from
// death or from a live instance.
class DeadIds final : public SavedIntroState {
 public:
  bool FindInstanceState(uint32_t, SavedInstanceRecord&) override { return false; }
  bool HasSavedInstanceRecord(uint32_t) override { return false; }
  bool IsIntroDead(uint32_t id) override { return id == deadId; }
  uint32_t deadId = 0;
};

constexpr uint16_t kCrateObject = 71;

class BirthQueuesTest : public testing::Test {
 protected:
  // The records share one object and have ids 5000 to 5002 at x = 0, 100 and 200. The distance
  // test depends on this spacing.
  void SetUp() override {
    for (uint32_t i = 0; i < kRecords; ++i) {
      std::memset(&records_[i], 0, sizeof(IntroRecord));
      records_[i].objectId = kCrateObject;
      records_[i].uniqueId = 5000 + i;
      records_[i].position[0] = 100.0f * static_cast<float>(i);
    }
  }
  // Queue entries and instances go before the object record they use is erased.
  void TearDown() override {
    ClearBirthQueues();
    RemoveAllInstances();
    EraseObjectRecord(kCrateObject);
  }
  // Without this call the object has no record, and pending births keep waiting for it.
  void MakeResident() {
    ObjectRecord* crate = CreateObjectRecord(kCrateObject);
    crate->state = kObjectResident;
    crate->facts.objectId = kCrateObject;
  }

  static constexpr uint32_t kRecords = 3;
  ::test::InstanceWorld world_;
  CountingQueueObjects objects_;
  ScopedService<BirthQueueObjects> useObjects_{BirthQueueObjectsSlot(), objects_};
  DeadIds dead_;
  ScopedService<SavedIntroState> useDead_{SavedIntroStateSlot(), dead_};
  IntroRecord records_[kRecords];
};

TEST_F(BirthQueuesTest, PendingRecordsWaitForTheirObjectThenAreBornAndLeave) {
  ScheduleIntroBirth(records_[0], 4);
  ScheduleIntroBirth(records_[0], 4);
  ScheduleIntroBirth(records_[1], 4);
  EXPECT_EQ(GetPendingBirthCount(), 2u) << "a queued record is not queued twice";
  EXPECT_NE(records_[0].introFlags & kIntroQueued, 0);
  // A budget of 0 sets no limit: the pass visits the whole queue. False means that the pass was
  // not cut short, even though both nodes are still waiting.
  EXPECT_FALSE(ProcessPendingBirths(TimeBudget(0)));
  EXPECT_EQ(GetPendingBirthCount(), 2u) << "not resident: they wait";
  MakeResident();
  EXPECT_FALSE(ProcessPendingBirths(TimeBudget(0)));
  EXPECT_EQ(GetPendingBirthCount(), 0u);
  ASSERT_NE(FindInstanceByIntroID(5000), nullptr);
  // The unit number given when scheduling becomes the stream unit of the born instance.
  EXPECT_EQ(GetStreamComponent(FindInstanceByIntroID(5001))->currentUnitId, 4);
  EXPECT_EQ(records_[0].introFlags & kIntroQueued, 0) << "the queued bit goes with the node";
  // Three calls queued two nodes. Each node requests the object when it joins and releases it when
  // it leaves, even though both name the same object.
  EXPECT_EQ(objects_.log, (std::vector<std::string>{"request 71", "request 71", "release 71", "release 71"}));
  ScheduleIntroBirth(records_[0], 4);
  EXPECT_EQ(GetPendingBirthCount(), 0u) << "a live id is marked born, not queued";
}

TEST_F(BirthQueuesTest, DistanceRecordsJoinWhenTheFocusComesNearUnlessDeadOrBornMeanwhile) {
  for (IntroRecord& r : records_) {
    r.introFlags = kIntroDistanceActivated;
    r.activationRadius = 50;
  }
  dead_.deadId = 5002;
  for (IntroRecord& r : records_) ScheduleIntroBirth(r, 1);
  EXPECT_EQ(GetDistanceBirthCount(), 2u) << "a dead id never waits";
  EXPECT_NE(records_[2].birthFlags & kIntroBorn, 0);
  ScheduleDistanceBirth(records_[2], 1);
  EXPECT_EQ(GetDistanceBirthCount(), 2u) << "not even when scheduled for distance directly";
  EXPECT_TRUE(objects_.log.empty()) << "far records request nothing";
  world_.Add(5001);  // came back by another path
  // Record 1 at x = 100 is 40 away, within the radius of 50, but its id is already live, so it is
  // dropped. Record 0 at x = 0 is 140 away and stays.
  ProcessDistanceBirths(Vector3{140, 0, 0, 0});
  EXPECT_EQ(GetDistanceBirthCount(), 1u);
  EXPECT_EQ(GetPendingBirthCount(), 0u) << "a live instance drops the entry without a birth";
  // The distance from record 0 is the root of 30² + 40², exactly 50, so the radius itself counts
  // as near.
  ProcessDistanceBirths(Vector3{0, 30, 40, 0});
  EXPECT_EQ(GetPendingBirthCount(), 1u) << "exactly at the radius is near";
  // The request comes with the move to the pending queue; waiting for distance asks for nothing.
  EXPECT_EQ(objects_.log, (std::vector<std::string>{"request 71"}));
}

TEST_F(BirthQueuesTest, AUsedUpBudgetStopsBeforeTheNextNodeAndUnitsCancelTheirRecords) {
  MakeResident();
  ScheduleIntroBirth(records_[0], 1);
  ScheduleIntroBirth(records_[1], 2);
  records_[2].introFlags = kIntroDistanceActivated;
  ScheduleIntroBirth(records_[2], 2);
  TimeBudget spent(1);
  // Spins until the budget has run out, so the pass below starts with no time left.
  while (!spent.IsUsedUp()) {
  }
  // True reports that the budget ended the pass. The object is resident, so both nodes would
  // otherwise have been born.
  EXPECT_TRUE(ProcessPendingBirths(spent));
  EXPECT_EQ(GetPendingBirthCount(), 2u);
  // Unit 2 has one record in each queue, and a single call removes both.
  CancelUnitBirths(2);
  EXPECT_EQ(GetPendingBirthCount(), 1u);
  EXPECT_EQ(GetDistanceBirthCount(), 0u);
  EXPECT_EQ(records_[1].introFlags & kIntroQueued, 0);
  EXPECT_EQ(records_[2].introFlags & kIntroQueued, 0);
  CancelPendingBirth(5000);
  EXPECT_EQ(GetPendingBirthCount(), 0u);
  // The two pairs belong to records 0 and 1. Record 2 waited for distance and was cancelled there,
  // so it neither requested nor released anything.
  EXPECT_EQ(objects_.log,
            (std::vector<std::string>{"request 71", "request 71", "release 71", "release 71"}));
}

// Hands the queues whatever role the test last set, so one object can play each side in turn.
class FixedNetworkRole final : public BirthQueueNetwork {
 public:
  BirthNetworkRole GetRole() override { return role; }
  BirthNetworkRole role = BirthNetworkRole::kOffline;
};

TEST_F(BirthQueuesTest, AClientLeavesTheHostsReplicatedObjectsUnbornAndBirthsTheRest) {
  constexpr uint32_t kHostReplicates = 0x4000000;
  struct Case {
    BirthNetworkRole role;
    uint32_t objectFlags;
    uint8_t recordFlags;
    bool born;
  };
  // Either the object's flag word or the record's network flag marks something as replicated by
  // the host. Each alone is enough to keep a client from the birth, while offline and host
  // stations ignore both.
  const Case cases[] = {
      {BirthNetworkRole::kOffline, kHostReplicates, 0x01, true},
      {BirthNetworkRole::kHost, kHostReplicates, 0x01, true},
      {BirthNetworkRole::kClient, 0, 0, true},
      {BirthNetworkRole::kClient, kHostReplicates, 0, false},
      {BirthNetworkRole::kClient, 0, 0x01, false},
  };
  FixedNetworkRole network;
  ScopedService<BirthQueueNetwork> useNetwork(BirthQueueNetworkSlot(), network);
  MakeResident();
  for (const Case& c : cases) {
    network.role = c.role;
    IsObjectResident(kCrateObject)->facts.flagWord = c.objectFlags;
    records_[0].networkFlags = c.recordFlags;
    // Each case starts without the born mark, so what an earlier case left on the record cannot
    // decide this one.
    records_[0].birthFlags = 0;
    ScheduleIntroBirth(records_[0], 1);
    EXPECT_FALSE(ProcessPendingBirths(TimeBudget(0)));
    EXPECT_EQ(GetPendingBirthCount(), 0u) << "the node leaves either way";
    EXPECT_EQ(FindInstanceByIntroID(5000) != nullptr, c.born) << static_cast<int>(c.role);
    // Frees id 5000 again; a live instance would keep the next case from queueing its record.
    RemoveAllInstances();
  }
}

TEST_F(BirthQueuesTest, AStationOnlineWithoutASessionBirthsNothingUntilItHasARole) {
  FixedNetworkRole network;
  ScopedService<BirthQueueNetwork> useNetwork(BirthQueueNetworkSlot(), network);
  MakeResident();
  network.role = BirthNetworkRole::kNoSession;
  ScheduleIntroBirth(records_[0], 1);
  // False here does not mean that the queue was served: without a role the pass leaves the node in
  // place, whereas a client's refusal removes it.
  EXPECT_FALSE(ProcessPendingBirths(TimeBudget(0)));
  EXPECT_EQ(GetPendingBirthCount(), 1u) << "the node waits";
  EXPECT_EQ(FindInstanceByIntroID(5000), nullptr);
  network.role = BirthNetworkRole::kHost;
  EXPECT_FALSE(ProcessPendingBirths(TimeBudget(0)));
  EXPECT_EQ(GetPendingBirthCount(), 0u);
  EXPECT_NE(FindInstanceByIntroID(5000), nullptr) << "born once the station hosts";
  RemoveAllInstances();
}

TEST_F(BirthQueuesTest, APartGoingInactiveCancelsTheBirthsOfItsRecordsOnly) {
  records_[0].part = -1;
  records_[1].part = 3;
  records_[2].part = 3;
  records_[2].introFlags = kIntroDistanceActivated;
  for (IntroRecord& r : records_) ScheduleIntroBirth(r, 6);
  // Record 1 is already queued for unit 6, so this adds nothing and the entry keeps its first
  // unit. That is why cancelling for unit 7 finds nothing to remove.
  ScheduleIntroBirth(records_[1], 7);
  PartMask active;
  // Only part -1 is active, so the two records of part 3 are the ones to cancel.
  active.Set(-1);
  CancelUnitPartBirths(7, active);
  EXPECT_EQ(GetPendingBirthCount(), 2u) << "another unit's records stay";
  // Takes record 1 from the pending queue and record 2 from the distance queue; record 0 belongs
  // to the active part and stays.
  CancelUnitPartBirths(6, active);
  EXPECT_EQ(GetPendingBirthCount(), 1u);
  EXPECT_EQ(GetDistanceBirthCount(), 0u);
  EXPECT_EQ(records_[1].introFlags & kIntroQueued, 0);
  EXPECT_EQ(records_[2].introFlags & kIntroQueued, 0);
  EXPECT_NE(records_[0].introFlags & kIntroQueued, 0);
  // Two requests for records 0 and 1, but one release, for record 1. Record 0 still holds its
  // request, and record 2 never made one.
  EXPECT_EQ(objects_.log, (std::vector<std::string>{"request 71", "request 71", "release 71"}));
}

}  // namespace
}  // namespace zyn
