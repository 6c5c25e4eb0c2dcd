// References to duplicated objects: system and user counts, typed access, assignment, and
// the master station reference's copies and self-assignment.

#include <gtest/gtest.h>

#include "net/kit/errors/LastError.h"
#include "net/objects/ObjectErrors.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::DORef;
using Corvane::MasterStationRef;
using Corvane::RefTemplate;

// A class no test object belongs to.
class Unrelated : public Corvane::RootDO {
 public:
  static constexpr uint32_t StaticClassId() { return 77; }
};

class ReferenceTest : public ::testing::Test {
 protected:
  ObjectWorld world;
};

TEST_F(ReferenceTest, KindsCountInTheirCountersAndAssignmentReleasesFirst) {
  DuplicatedObject* a = world.AddThing(1);
  DuplicatedObject* b = world.AddThing(2);
  RefTemplate<> ref(a->PeekHandle());
  EXPECT_EQ(ref.Get(), a);
  EXPECT_EQ(a->GetTotalReferences(), 2);
  EXPECT_EQ(a->GetSystemReferences(), 1);
  ref.SetKind(DORef::kUser);
  EXPECT_EQ(a->GetTotalReferences(), 2);
  EXPECT_EQ(a->GetSystemReferences(), 0);
  ref.SetKind(DORef::kSystem);
  ref = b->PeekHandle();
  EXPECT_EQ(a->GetTotalReferences(), 1);
  EXPECT_EQ(a->GetSystemReferences(), 0);
  EXPECT_EQ(b->GetSystemReferences(), 1);
  RefTemplate<> copy(ref);
  EXPECT_EQ(b->GetSystemReferences(), 2);
  copy = copy;
  EXPECT_EQ(copy.Get(), b);
  EXPECT_EQ(b->GetSystemReferences(), 2);
  RefTemplate<> missing(Corvane::DOHandle::Make(kThingClass, 99));
  EXPECT_EQ(missing.Get(), nullptr);
  EXPECT_EQ(missing.GetHandle(), Corvane::DOHandle::Make(kThingClass, 99));
}

TEST_F(ReferenceTest, TypedAccessChecksTheClass) {
  DuplicatedObject* a = world.AddThing(3);
  RefTemplate<Corvane::RootDO> root(a);
  EXPECT_EQ(root.GetTyped(), a);
  RefTemplate<Unrelated> other(a->PeekHandle());
  EXPECT_EQ(other.GetTyped(), nullptr);
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorWrongClass);
  RefTemplate<Corvane::RootDO> empty;
  EXPECT_EQ(empty.GetTyped(), nullptr);
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kWarningEmptyReference);
  EXPECT_TRUE(a->IsAKindOf(1));
  EXPECT_TRUE(a->IsAKindOf(2));
  EXPECT_FALSE(a->IsAKindOf(77));
}

TEST_F(ReferenceTest, MasterStationReferencesHoldTheirOwnSystemReference) {
  {
    MasterStationRef none;
    EXPECT_TRUE(none.GetHandle().IsEmpty());
    EXPECT_EQ(none.GetStation(), nullptr);
    EXPECT_EQ(none.GetVersion(), 0);
  }
  DuplicatedObject* s2 = world.AddStation(2);
  uint16_t total = s2->GetTotalReferences();
  uint16_t system = s2->GetSystemReferences();
  {
    MasterStationRef held(s2->PeekHandle(), 7);
    EXPECT_EQ(held.GetStation(), s2);
    EXPECT_EQ(held.GetVersion(), 7);
    EXPECT_EQ(s2->GetTotalReferences(), total + 1);
    EXPECT_EQ(s2->GetSystemReferences(), system + 1);
    MasterStationRef copy(held);
    EXPECT_EQ(s2->GetSystemReferences(), system + 2);
    MasterStationRef older(s2->PeekHandle(), 200);
    older = held;  // the version is copied as it is, older or not
    EXPECT_EQ(older.GetVersion(), 7);
    EXPECT_EQ(s2->GetSystemReferences(), system + 3);
    held = held;
    EXPECT_EQ(held.GetStation(), s2);
    EXPECT_EQ(s2->GetSystemReferences(), system + 3);
  }
  EXPECT_EQ(s2->GetTotalReferences(), total);
  EXPECT_EQ(s2->GetSystemReferences(), system);

  // Not resident yet: the handle alone; a copy made once it is resident holds it.
  MasterStationRef early(StationHandle(4), 1);
  EXPECT_EQ(early.GetStation(), nullptr);
  DuplicatedObject* s4 = world.AddStation(4);
  MasterStationRef later(early);
  EXPECT_EQ(later.GetStation(), s4);
}

TEST_F(ReferenceTest, SelfAssignmentFindsNothingOnceTheStationHasGone) {
  DuplicatedObject* s2 = world.AddStation(2);
  MasterStationRef held(s2->PeekHandle(), 3);
  s2->DeleteMain();  // the value's reference is now the last one
  EXPECT_EQ(world.stations.deleted, 0);
  held = held;
  EXPECT_EQ(held.GetStation(), nullptr);
  EXPECT_EQ(held.GetHandle(), StationHandle(2));
  EXPECT_EQ(world.stations.deleted, 1);
}

}  // namespace
}  // namespace objects_test
