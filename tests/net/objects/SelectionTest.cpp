// Selections: handle order whatever the order of arrival, double insertion and absent
// removal refused, holes reused and squeezed, references held only where asked; the store
// keeps to the object it holds for a handle.

#include <gtest/gtest.h>

#include "net/kit/errors/LastError.h"
#include "net/objects/DuplicatedObjectStates.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

TEST(SelectionTest, MembersStayInHandleOrderThroughRemovalsAndReturns) {
  ObjectWorld world;
  std::vector<DuplicatedObject*> things;
  for (uint32_t id : {5u, 1u, 9u, 3u, 7u}) things.push_back(world.AddThing(id));
  Corvane::Selection holding(Corvane::Selection::kHoldsReferences);
  for (DuplicatedObject* o : things) EXPECT_TRUE(holding.Add(*o));
  EXPECT_FALSE(holding.Add(*things[0]));
  EXPECT_EQ(Corvane::GetLastErrorCode(), 0xA0000004u);
  EXPECT_EQ(things[0]->GetSystemReferences(), 1);
  EXPECT_FALSE(holding.Remove(DOHandle::Make(kThingClass, 2)));
  EXPECT_EQ(Corvane::GetLastErrorCode(), 0xA0000006u);
  EXPECT_TRUE(holding.Remove(DOHandle::Make(kThingClass, 1)));
  EXPECT_TRUE(holding.Remove(DOHandle::Make(kThingClass, 3)));
  EXPECT_TRUE(holding.Remove(DOHandle::Make(kThingClass, 7)));
  EXPECT_FALSE(holding.Remove(DOHandle::Make(kThingClass, 3)));
  EXPECT_EQ(holding.Find(DOHandle::Make(kThingClass, 3)), nullptr);
  EXPECT_TRUE(holding.Add(*things[3]));  // id 3 comes back
  std::vector<uint32_t> order;
  for (DuplicatedObject* o : holding) order.push_back(o->PeekHandle().GetObjectId());
  EXPECT_EQ(order, (std::vector<uint32_t>{3, 5, 9}));
  // Below the lowest member: nothing found, the lowest member next.
  EXPECT_EQ(holding.Find(DOHandle::Make(kThingClass, 1)), nullptr);
  EXPECT_EQ(holding.FindFrom(DOHandle::Make(kThingClass, 1).GetValue()), things[3]);
  EXPECT_FALSE(holding.Remove(DOHandle::Make(kThingClass, 1)));
  EXPECT_EQ(holding.Size(), 3u);
  EXPECT_EQ(things[1]->GetSystemReferences(), 0);  // id 1 left: its reference went with it
  holding.Clear();
  EXPECT_TRUE(holding.IsEmpty());
  for (DuplicatedObject* o : things) EXPECT_EQ(o->GetSystemReferences(), 0);
  // The store itself holds none.
  EXPECT_EQ(world.store.GetAll().Size(), 5u);
  EXPECT_EQ(things[2]->GetTotalReferences(), 1);
}

TEST(SelectionTest, EachReferenceKindHoldsWhatItSaysAndAChangeOfKindMovesTheCounts) {
  ObjectWorld world;
  DuplicatedObject* o = world.AddThing(1);
  struct Case {
    uint8_t kind;
    uint16_t total;
    uint16_t system;
  };
  for (Case c : {Case{Corvane::Selection::kHoldsReferences, 2, 1}, Case{Corvane::Selection::kHoldsTotalReferences, 2, 0},
                 Case{Corvane::Selection::kHoldsNoReferences, 1, 0}}) {
    Corvane::Selection selection(c.kind);
    EXPECT_TRUE(selection.AddByHandle(o->PeekHandle())) << int{c.kind};
    EXPECT_EQ(o->GetTotalReferences(), c.total) << int{c.kind};
    EXPECT_EQ(o->GetSystemReferences(), c.system) << int{c.kind};
    EXPECT_TRUE(selection.RemoveObject(*o));
    EXPECT_EQ(o->GetTotalReferences(), 1) << int{c.kind};
    EXPECT_EQ(o->GetSystemReferences(), 0) << int{c.kind};
  }
  Corvane::Selection moving(Corvane::Selection::kHoldsReferences);
  moving.Add(*o);
  moving.SetReferenceKind(Corvane::Selection::kHoldsTotalReferences);
  EXPECT_EQ(o->GetTotalReferences(), 2);
  EXPECT_EQ(o->GetSystemReferences(), 0);
  moving.SetReferenceKind(Corvane::Selection::kHoldsNoReferences);
  EXPECT_EQ(o->GetTotalReferences(), 1);
  moving.Clear();
  EXPECT_EQ(o->GetTotalReferences(), 1);
  EXPECT_FALSE(moving.AddByHandle(DOHandle::Make(kThingClass, 77)));  // not in the store

  // A station's duplication set counts its members in the total only; any other object's
  // also as system references.
  DuplicatedObject* station = world.AddStation(2);
  EXPECT_EQ(station->GetDuplicationSet().GetReferenceKind(), Corvane::Selection::kHoldsTotalReferences);
  EXPECT_EQ(o->GetDuplicationSet().GetReferenceKind(), Corvane::Selection::kHoldsReferences);
  EXPECT_TRUE(world.store.IsInStore(o->PeekHandle()));
  EXPECT_FALSE(world.store.IsInStore(DOHandle::Make(kThingClass, 77)));
}

}  // namespace
}  // namespace objects_test

namespace objects_test {
namespace {

TEST(StoreTest, AnObjectClaimingAStoredHandleNeitherJoinsNorDisplacesItsOwner) {
  ObjectWorld world;
  DuplicatedObject* owner = world.AddThing(1);
  DuplicatedObject* station = world.AddStation(2);
  DuplicatedObject* claimant =
      DuplicatedObject::MakeDuplica(owner->PeekHandle(), Corvane::MasterStationRef(station->PeekHandle(), 1));
  Corvane::AddToStoreOperation arrive(claimant, station->PeekHandle(), false);
  Corvane::ExecuteOperation(*claimant, arrive);
  EXPECT_TRUE(claimant->IsIn(&Corvane::DuplicatedObjectStates::Duplica));
  EXPECT_EQ(world.store.Find(owner->PeekHandle()), owner);
  EXPECT_FALSE(world.store.GetDuplicas().Contains(owner->PeekHandle()));
  // Its going takes nothing of the owner's with it.
  claimant->DeleteMain();
  EXPECT_EQ(world.store.GetAll().Find(owner->PeekHandle()), owner);
  EXPECT_EQ(world.store.GetMasters().Find(owner->PeekHandle()), owner);
}

TEST(StoreTest, AnObjectThatTookItsMainReferenceBackOutsideTheStoreJoinsItsSelectionOnEntering) {
  ObjectWorld world;
  DuplicatedObject* station = world.AddStation(2);
  DuplicatedObject* d = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, 1), Corvane::MasterStationRef(station->PeekHandle(), 2));
  Corvane::DORef held(d, Corvane::DORef::kUser);
  d->DeleteMain();  // unpublished: the main reference is simply given up
  {
    Corvane::AddToStoreOperation here(d, world.local, false);  // takes it back and fetches
    ASSERT_TRUE(Corvane::ExecuteOperation(*d, here));
  }
  ASSERT_TRUE(d->IsIn(&Corvane::DuplicatedObjectStates::DuplicaFetching));
  EXPECT_FALSE(world.store.GetAll().Contains(d->PeekHandle()));
  Corvane::AddToStoreOperation arrived(d, station->PeekHandle(), false);
  ASSERT_TRUE(Corvane::ExecuteOperation(*d, arrived));
  EXPECT_EQ(world.store.Find(d->PeekHandle()), d);
  EXPECT_EQ(world.store.GetDuplicas().Find(d->PeekHandle()), d);
  held.Release();
}

}  // namespace
}  // namespace objects_test
