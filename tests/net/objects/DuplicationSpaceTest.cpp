// Duplication spaces: role filters built from the classes that declare the space, role
// tests by master or duplica, and pair matching that never duplicates an object on its own
// station, asks a master only once per station and leaves a station the master holds;
// matching all pairs or cell by cell, members to their cells, one object in its roles,
// a duplica's need, and the match statistics.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "net/objects/DOOperations.h"
#include "net/objects/spaces/DuplicationSpace.h"
#include "net/objects/spaces/MatchOperationTriggers.h"
#include "net/objects/spaces/MatchStatistics.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/objects/GridSpace.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::DuplicationSpace;

constexpr uint32_t kSpaceId = 7;
constexpr uint32_t kViewerClass = 21;

/// Viewers are the space's observers (the world's things take part in no role).
class ViewerSpaceClass : public TestClass {
 public:
  ViewerSpaceClass(uint32_t classId, const char16_t* name, uint32_t role) : TestClass(classId, name), role_(role) {}
  void GetDuplicationSpaces(uint32_t role, uint32_t* ids, uint32_t* count) override {
    *count = role == role_ ? 1 : 0;
    if (ids != nullptr && *count == 1) ids[0] = kSpaceId;
  }

 private:
  uint32_t role_;
};

class RangeSpace : public DuplicationSpace {
 public:
  RangeSpace() { SetID(kSpaceId); }
  const char16_t* GetName() const override { return u"RangeSpace"; }
  bool IsInRange(DuplicatedObject&, DuplicatedObject&, uint32_t) override {
    ++rangeTests;
    return inRange;
  }
  bool IsInCell(DuplicatedObject&, DuplicatedObject&, uint32_t) override { return false; }
  void OnSessionCreated() override {}
  bool inRange = true;
  int rangeTests = 0;
};

class DuplicationSpaceTest : public ::testing::Test {
 protected:
  DuplicatedObject* Thing(uint32_t id) {
    DuplicatedObject* o = DuplicatedObject::CreateWithID(world.local, kThingClass, id);
    o->Publish(0);
    return o;
  }
  DuplicatedObject* ArrivedThing(uint32_t id, uint32_t master) {
    DuplicatedObject* d = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, id),
                                                        Corvane::MasterStationRef(StationHandle(master), 1));
    Corvane::AddToStoreOperation add(d, StationHandle(master), false);
    Corvane::ExecuteOperation(*d, add);
    return d;
  }
  DuplicatedObject* Viewer(uint32_t id, uint32_t master) {
    DuplicatedObject* d = DuplicatedObject::MakeDuplica(DOHandle::Make(kViewerClass, id),
                                                        Corvane::MasterStationRef(StationHandle(master), 1));
    Corvane::AddToStoreOperation add(d, StationHandle(master), false);
    Corvane::ExecuteOperation(*d, add);
    return d;
  }

  ObjectWorld world;
  ViewerSpaceClass viewers{kViewerClass, u"Viewer", DuplicationSpace::kRoleObserver};
  RangeSpace space;
};

TEST_F(DuplicationSpaceTest, RoleFiltersComeFromTheDeclaringClassesAndTestMastersAndDuplicasByTheirBits) {
  world.AddStation(1);
  world.AddStation(2);
  DuplicatedObject* viewer = Viewer(1, 2);
  EXPECT_FALSE(space.IsObserver(*viewer, ~0u));  // no filter before the first use
  space.Acquire();
  space.Acquire();
  EXPECT_TRUE(space.IsObserver(*viewer, DuplicationSpace::kDuplicaObservers));
  EXPECT_FALSE(space.IsObserver(*viewer, DuplicationSpace::kMasterObservers));
  EXPECT_TRUE(space.IsMember(*viewer, DuplicationSpace::kDuplicaMembers));
  EXPECT_FALSE(space.IsObject(*viewer, ~0u));
  EXPECT_FALSE(space.IsCell(*viewer, ~0u));
  space.Release();
  EXPECT_TRUE(space.IsObserver(*viewer, DuplicationSpace::kDuplicaObservers));
  space.Release();
  EXPECT_EQ(space.GetUseCount(), 0u);
  EXPECT_FALSE(space.IsObserver(*viewer, DuplicationSpace::kDuplicaObservers));
}

TEST_F(DuplicationSpaceTest, APairIsDuplicatedOnceAndNeverOnItsOwnStationOrWithItself) {
  world.AddStation(1);
  world.AddStation(2);
  world.AddStation(3);
  DuplicatedObject* thing = Thing(5);
  DuplicatedObject* remoteViewer = Viewer(1, 2);
  DuplicatedObject* localViewer = DuplicatedObject::CreateWithID(world.local, kViewerClass, 2);
  localViewer->Publish(0);

  space.MatchPair(*thing, *thing, false, false);
  space.MatchPair(*thing, *localViewer, false, false);  // both on station 1
  EXPECT_EQ(space.rangeTests, 0);

  space.inRange = false;
  space.MatchPair(*thing, *remoteViewer, false, false);
  EXPECT_FALSE(thing->GetDuplicationSet().Contains(StationHandle(2)));
  space.inRange = true;
  space.MatchPair(*thing, *remoteViewer, false, false);
  EXPECT_TRUE(thing->GetDuplicationSet().Contains(StationHandle(2)));
  world.outbox.sent.clear();
  space.MatchPair(*thing, *remoteViewer, false, false);  // held already: nothing runs
  EXPECT_TRUE(world.outbox.sent.empty());

  // A duplica asks its master, once per station; both ways duplicates the observer too.
  DuplicatedObject* arrived = ArrivedThing(6, 3);
  world.outbox.sent.clear();
  space.MatchPair(*arrived, *remoteViewer, false, true);
  space.MatchPair(*arrived, *remoteViewer, false, false);
  int asked = 0;
  for (const SentMessage& m : world.outbox.sent) asked += m.kind == "ACTION" && m.object == arrived->PeekHandle();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(arrived->GetCachedDuplicationSet().Contains(StationHandle(2)));
  EXPECT_TRUE(remoteViewer->GetCachedDuplicationSet().Contains(StationHandle(3)));
}

class GridMatchTest : public ::testing::Test {
 protected:
  GridMatchTest() {
    for (uint32_t id = 1; id <= 3; ++id) world.AddStation(id);
  }
  /// A published master here.
  DuplicatedObject* Local(uint32_t classId, uint32_t id) {
    DuplicatedObject* o = DuplicatedObject::CreateWithID(world.local, classId, id);
    o->Publish(0);
    return o;
  }
  /// A duplica from its master's station.
  DuplicatedObject* Remote(uint32_t classId, uint32_t id, uint32_t master) {
    DuplicatedObject* d =
        DuplicatedObject::MakeDuplica(DOHandle::Make(classId, id), Corvane::MasterStationRef(StationHandle(master), 1));
    Corvane::AddToStoreOperation add(d, StationHandle(master), false);
    Corvane::ExecuteOperation(*d, add);
    return d;
  }
  static bool HeldBy(DuplicatedObject& master, uint32_t station) {
    return master.GetDuplicationSet().Contains(StationHandle(station));
  }

  ObjectWorld world;
  GridClass viewers{kGridViewerClass, u"Viewer", DuplicationSpace::kRoleObserver};
  GridClass markers{kMarkerClass, u"Marker", DuplicationSpace::kRoleObject};
  GridClass boths{kBothClass, u"Both", DuplicationSpace::kRoleObject | DuplicationSpace::kRoleObserver};
  CellClass cells;
  GridSpace space;
};

TEST_F(GridMatchTest, AllPairsDuplicateEveryObjectInRangeOnTheStationOfEachRemoteObserver) {
  space.allPairs = true;
  space.Acquire();
  DuplicatedObject* m5 = Local(kMarkerClass, 5);
  DuplicatedObject* m6 = Local(kMarkerClass, 6);
  Remote(kGridViewerClass, 1, 2);
  Remote(kGridViewerClass, 2, 3);
  Local(kGridViewerClass, 3);  // an observer mastered here is no observer by the initial word
  space.outOfRange = {"m6-v2"};
  space.Match();
  EXPECT_EQ(space.ranges, (std::vector<std::string>{"m5-v1", "m5-v2", "m6-v1", "m6-v2"}));
  EXPECT_TRUE(HeldBy(*m5, 2));
  EXPECT_TRUE(HeldBy(*m5, 3));
  EXPECT_TRUE(HeldBy(*m6, 2));
  EXPECT_FALSE(HeldBy(*m6, 3));
  EXPECT_EQ(space.GetStatistics().accumulatedWeight, Corvane::MatchStatistics::kDefaultWeight);
  space.Release();
}

TEST_F(GridMatchTest, ACellMatchesItsMembersByRoleInTheirOrderAndKeepsTheLargestListsForTheNextRun) {
  space.Acquire();
  auto* cell = static_cast<CellObject*>(Local(kCellClass, 1));
  Local(kMarkerClass, 5);          // objects only
  Remote(kGridViewerClass, 1, 2);  // observers only
  Remote(kGridViewerClass, 9, 2);  // in no cell
  Remote(kBothClass, 1, 3);        // both roles
  Local(kBothClass, 2);
  space.cellOf = {{"m5", "c1"}, {"v1", "c1"}, {"b1", "c1"}, {"b2", "c1"}};
  space.Match();
  ASSERT_EQ(cell->sizes.size(), 1u);
  EXPECT_EQ(cell->sizes[0], (std::vector<uint32_t>{1, 1, 2}));
  // Objects against observers, then against both; each of both against the observers and,
  // one way then the other, every later one (pairs of one station are never tested).
  EXPECT_EQ(space.ranges, (std::vector<std::string>{"m5-v1", "m5-b1", "b1-v1", "b1-b2", "b2-b1", "b2-v1"}));
  EXPECT_EQ(space.GetCellListRoom(0), 1u);
  EXPECT_EQ(space.GetCellListRoom(1), 1u);
  EXPECT_EQ(space.GetCellListRoom(2), 2u);

  // Symmetric: a pair of both is tested once and duplicated both ways.
  space.ranges.clear();
  space.SetSymmetric(true);
  space.Match();
  EXPECT_EQ(space.ranges, (std::vector<std::string>{"m5-v1", "m5-b1", "b1-v1", "b1-b2", "b2-v1"}));
  EXPECT_TRUE(HeldBy(*Corvane::DOCore::FindObject(DOHandle::Make(kBothClass, 2)), 3));
  space.Release();
}

TEST_F(GridMatchTest, AMemberIsDuplicatedOnTheStationOfTheRemoteCellItLiesIn) {
  space.Acquire();
  DuplicatedObject* m5 = Local(kMarkerClass, 5);
  DuplicatedObject* m6 = Local(kMarkerClass, 6);
  Remote(kCellClass, 1, 2);
  Local(kCellClass, 2);  // a cell mastered here takes no members by the initial word
  space.cellOf = {{"m5", "c1"}, {"m6", "c2"}};
  space.Match();
  EXPECT_TRUE(HeldBy(*m5, 2));
  EXPECT_TRUE(m6->GetDuplicationSet().IsEmpty());
  space.Release();
}

TEST_F(GridMatchTest, OneObjectIsMatchedInEveryRoleItHas) {
  space.Acquire();
  DuplicatedObject* m5 = Local(kMarkerClass, 5);
  Local(kMarkerClass, 6);
  Remote(kGridViewerClass, 1, 2);
  DuplicatedObject* v2 = Remote(kGridViewerClass, 2, 3);
  DuplicatedObject* b1 = Remote(kBothClass, 1, 2);
  space.MatchObject(*m5);
  EXPECT_EQ(space.ranges, (std::vector<std::string>{"m5-v1", "m5-v2", "m5-b1"}));
  space.ranges.clear();
  space.MatchObject(*v2);
  EXPECT_EQ(space.ranges, (std::vector<std::string>{"m5-v2", "m6-v2", "b1-v2"}));
  space.ranges.clear();
  space.MatchObject(*b1);  // an object of both kinds, and an observer that is a duplica
  EXPECT_EQ(space.ranges, (std::vector<std::string>{"b1-v2", "m5-b1", "m6-b1"}));
  EXPECT_TRUE(HeldBy(*m5, 2));
  EXPECT_TRUE(HeldBy(*m5, 3));
  space.Release();
}

TEST_F(GridMatchTest, ADuplicaIsStillNeededInRangeOfAnObserverOrInACellMasteredHere) {
  space.Acquire();
  DuplicatedObject* m7 = Remote(kMarkerClass, 7, 2);
  DuplicatedObject* v8 = Remote(kGridViewerClass, 8, 2);
  Remote(kGridViewerClass, 4, 3);  // observers elsewhere do not count
  Local(kGridViewerClass, 1);
  Local(kCellClass, 1);
  space.outOfRange = {"m7-v1"};
  EXPECT_FALSE(space.IsDuplicaStillNeeded(*m7));
  EXPECT_EQ(space.ranges, (std::vector<std::string>{"m7-v1"}));
  space.outOfRange.clear();
  EXPECT_TRUE(space.IsDuplicaStillNeeded(*m7));
  for (uint32_t flag : space.flags) EXPECT_EQ(flag, DuplicationSpace::kCheckingNeed);

  EXPECT_FALSE(space.IsDuplicaStillNeeded(*v8));  // an observer only: needed in a cell
  space.cellOf = {{"v8", "c1"}};
  EXPECT_TRUE(space.IsDuplicaStillNeeded(*v8));
  EXPECT_FALSE(space.IsDuplicaStillNeeded(*Local(kMarkerClass, 9)));  // a master is no duplica
  space.Release();
}

TEST(MatchStatistics, TheFirstTenRunsGiveTheirMeanAndLaterOnesAnAverageOfWeightOneTenth) {
  Corvane::MatchStatistics stats;
  float sum = 0;
  for (uint32_t run = 1; run <= 10; ++run) {
    stats.Record(run * 10);
    sum += static_cast<float>(run * 10);
    EXPECT_NEAR(stats.smoothedMs, sum / static_cast<float>(run), 1e-3f) << run;
  }
  EXPECT_EQ(stats.lastMs, 100u);
  const float before = stats.smoothedMs;
  stats.Record(1000);
  EXPECT_NEAR(stats.smoothedMs, 0.9f * before + 0.1f * 1000.0f, 1e-3f);
}

TEST(MatchOperationTriggers, APeriodicSpaceIsDueOncePerPeriodAndAnotherOnlyOnOperations) {
  kit_test::ManualTimeSource source;
  Corvane::ScopedKitTimeSource use{&source};
  Corvane::MatchOperationTriggers triggers;
  EXPECT_TRUE(triggers.IsDue());
  source.now += 250;
  EXPECT_FALSE(triggers.IsDue());
  source.now += 1;
  EXPECT_TRUE(triggers.IsDue());
  triggers.periodic = false;
  source.now += 1000;
  EXPECT_FALSE(triggers.IsDue());
}

}  // namespace
}  // namespace objects_test
