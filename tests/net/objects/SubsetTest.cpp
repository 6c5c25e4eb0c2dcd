// A subset empties its objects in steps: masters are handed over or deleted first, then
// duplicas are removed, and objects still referenced past the time-out are dropped.

#include <gtest/gtest.h>

#include "net/objects/DOFilter.h"
#include "net/objects/DOSubset.h"
#include "net/objects/RefTemplate.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

constexpr uint32_t kLongTimeoutMs = 3600 * 1000;

class SubsetTest : public ::testing::Test {
 protected:
  DuplicatedObject* AddThingDuplica(uint32_t objectId, DOHandle master) {
    DuplicatedObject* o = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, objectId),
                                                        Corvane::MasterStationRef(master, 1));
    Corvane::AddToStoreOperation add(o, master, false);
    Corvane::ExecuteOperation(*o, add);
    return o;
  }
  Corvane::DOSubset* MakeUserDOs(uint32_t timeoutMs) {
    auto* subset = new Corvane::DOSubset(u"UserDOs", new Corvane::UserDOFilter);
    subset->SetTerminationTimeout(timeoutMs);
    subset->StartTermination();
    return subset;
  }

  ObjectWorld world;
};

TEST_F(SubsetTest, MastersGoFirstThenDuplicasThenTheStepFinishes) {
  DuplicatedObject* station = world.AddStation(2);
  world.AddThing(1);
  AddThingDuplica(5, station->PeekHandle());
  ASSERT_EQ(world.store.GetDuplicas().Size(), 2u);

  Corvane::DOSubset* subset = MakeUserDOs(kLongTimeoutMs);
  EXPECT_EQ(std::u16string(subset->GetTypeName()), u"DOSubset");
  EXPECT_FALSE(subset->TerminationStep());  // the master was found (and deleted)
  EXPECT_EQ(world.env.handedOver, std::vector<DOHandle>{DOHandle::Make(kThingClass, 1)});
  EXPECT_FALSE(world.store.GetAll().Contains(DOHandle::Make(kThingClass, 1)));
  EXPECT_TRUE(world.store.GetAll().Contains(DOHandle::Make(kThingClass, 5)));
  EXPECT_TRUE(subset->TerminationStep());  // the duplica goes and nothing is left
  EXPECT_FALSE(world.store.GetAll().Contains(DOHandle::Make(kThingClass, 5)));
  // The kit's own objects are not the subset's.
  EXPECT_TRUE(world.store.GetAll().Contains(station->PeekHandle()));
  EXPECT_TRUE(world.env.leftBehind.empty());
  subset->Release();
}

TEST_F(SubsetTest, MastersHandedOverOrMigratingKeepTheStepGoing) {
  DuplicatedObject* thing = world.AddThing(1);
  world.env.handsOver = true;
  Corvane::DOSubset* subset = MakeUserDOs(kLongTimeoutMs);
  EXPECT_FALSE(subset->TerminationStep());
  EXPECT_TRUE(thing->IsADuplicationMaster());  // not deleted: it is on its way elsewhere
  thing->SetMigrationInProgress(true);
  EXPECT_FALSE(subset->TerminationStep());
  EXPECT_EQ(world.env.handedOver.size(), 1u);  // a migrating master is left alone
  thing->SetMigrationInProgress(false);
  subset->Release();
}

TEST_F(SubsetTest, ObjectsStillReferencedPastTheTimeoutAreDroppedFromTheStore) {
  DuplicatedObject* station = world.AddStation(2);
  DuplicatedObject* duplica = AddThingDuplica(5, station->PeekHandle());
  Corvane::DORef held(duplica, Corvane::DORef::kUser);

  Corvane::DOSubset* patient = MakeUserDOs(kLongTimeoutMs);
  EXPECT_FALSE(patient->TerminationStep());  // removed, but still referenced
  EXPECT_TRUE(world.store.GetAll().Contains(duplica->PeekHandle()));
  patient->Release();

  Corvane::DOSubset* impatient = MakeUserDOs(0);
  EXPECT_TRUE(impatient->TerminationStep());
  EXPECT_EQ(world.env.leftBehind, std::vector<DOHandle>{duplica->PeekHandle()});
  EXPECT_FALSE(world.store.GetAll().Contains(duplica->PeekHandle()));
  EXPECT_EQ(duplica->GetMasterStation().GetHandle(), DOHandle());
  EXPECT_EQ(held.Get(), duplica);  // dropped, not destroyed
  impatient->Release();
  held.Release();
}

}  // namespace
}  // namespace objects_test
