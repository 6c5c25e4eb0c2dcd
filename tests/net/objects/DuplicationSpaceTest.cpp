// Duplication spaces: role filters built from the classes that declare the space, role
// tests by master or duplica, and pair matching that never duplicates an object on its own
// station, asks a master only once per station and leaves a station the master holds.

#include <gtest/gtest.h>

#include <vector>

#include "net/objects/DOOperations.h"
#include "net/objects/spaces/DuplicationSpace.h"
#include "net/objects/spaces/MatchOperationTriggers.h"
#include "tests/net/kit/ManualTimeSource.h"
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
