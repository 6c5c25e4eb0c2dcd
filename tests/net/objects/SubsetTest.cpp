// A subset empties its objects in steps: masters are handed over or deleted first, then
// duplicas are removed, and objects still referenced past the time-out are dropped.

#include <gtest/gtest.h>

#include "net/objects/DOFilter.h"
#include "net/objects/DOSubset.h"
#include "net/objects/RefTemplate.h"
#include "net/objects/calls/CallRegister.h"
#include "net/objects/calls/DOCallContext.h"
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
  EXPECT_FALSE(world.store.GetAll().Contains(DOHandle::Make(kThingClass, 1)));
  EXPECT_TRUE(world.store.GetAll().Contains(DOHandle::Make(kThingClass, 5)));
  EXPECT_TRUE(subset->TerminationStep());  // the duplica goes and nothing is left
  EXPECT_FALSE(world.store.GetAll().Contains(DOHandle::Make(kThingClass, 5)));
  // The kit's own objects are not the subset's.
  EXPECT_TRUE(world.store.GetAll().Contains(station->PeekHandle()));
  EXPECT_TRUE(world.env.leftBehind.empty());
  subset->Release();
}

TEST_F(SubsetTest, AMasterThatMigratesOnLeavingGoesToTheStationThatTakesOverAndIsLeftAloneMeanwhile) {
  DispatchedCore kit;
  Corvane::CallRegister calls(kit.GetScheduler());  // where the migration's answer finds it
  DuplicatedObject* station = world.AddStation(2);
  DuplicatedObject* thing = world.AddThing(1);
  DOHandle stays = world.AddThing(2)->PeekHandle();
  static_cast<TestObject*>(thing)->migrates = true;
  world.env.takeOver = station->PeekHandle();
  Corvane::DOSubset* subset = MakeUserDOs(kLongTimeoutMs);
  EXPECT_FALSE(subset->TerminationStep());
  EXPECT_TRUE(thing->HasPendingOperation());  // on its way to station 2
  EXPECT_EQ(world.store.Find(stays), nullptr);  // no migration: deleted
  EXPECT_FALSE(subset->TerminationStep());
  auto migrations = world.outbox.Sent("MIGRATE");
  ASSERT_EQ(migrations.size(), 1u);  // a migrating master is left alone
  EXPECT_EQ(world.outbox.Sent("CREATE").size(), 1u);  // the target received the whole object first

  // Station 2 accepts: the master is now a duplica, which the next steps remove.
  Corvane::DOCallContext* accepted = calls.Find(static_cast<uint16_t>(migrations[0].extra));
  ASSERT_NE(accepted, nullptr);
  accepted->SetOutcome(Corvane::Result(Corvane::kOutcomeCallSuccess));
  accepted->Release();
  EXPECT_TRUE(thing->IsADuplica());
  EXPECT_EQ(thing->GetMasterStation().GetHandle(), station->PeekHandle());
  EXPECT_TRUE(subset->TerminationStep());
  EXPECT_EQ(world.store.Find(DOHandle::Make(kThingClass, 1)), nullptr);
  subset->Release();
}

TEST_F(SubsetTest, WithoutAStationToTakeOverOrASessionAMigratingMasterIsDeleted) {
  for (bool session : {true, false}) {
    DuplicatedObject* thing = world.AddThing(1);
    static_cast<TestObject*>(thing)->migrates = true;
    world.env.sessionRole = session ? 1 : 0;
    Corvane::DOSubset* subset = MakeUserDOs(kLongTimeoutMs);
    EXPECT_FALSE(subset->TerminationStep());
    EXPECT_EQ(world.store.Find(DOHandle::Make(kThingClass, 1)), nullptr) << session;
    EXPECT_TRUE(world.outbox.Sent("MIGRATE").empty());
    subset->Release();
    world.env.sessionRole = 1;
  }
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
