// Duplicated objects: handles, creation, publication, deletion by references, the states
// they run through, master changes and the refusals on the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "net/kit/errors/LastError.h"
#include "net/objects/DuplicatedObjectStates.h"
#include "net/objects/ObjectErrors.h"
#include "net/objects/OperationRegistry.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::DuplicatedObjectStates;
using Corvane::MasterStationRef;
using Corvane::RefTemplate;

// Each test gets a fresh ObjectWorld, so counters, the outbox and the journal start anew. The
// tests act by two routes, direct calls such as Publish and Delete and operations handed to
// ExecuteOperation, and then read the state pointer, the flags, the store and the sent messages.
class DuplicatedObjectTest : public ::testing::Test {
 protected:
  ObjectWorld world;
  // Refers into `world`, so it has to be declared after it.
  Corvane::DOStore& store = world.store;
};

TEST_F(DuplicatedObjectTest, HandlesKeepTheClassInTheTopBitsAndRefuseObjectIdZero) {
  // 5 << 22 is 0x01400000 and object id 1 fills the low end, so the class starts at bit 22 and the
  // object id has the 22 bits below it.
  EXPECT_EQ(DOHandle::Make(5, 1).GetValue(), 0x01400001u);
  world.env.sessionRole = 0;
  DuplicatedObject* o = DuplicatedObject::Create(kThingClass, 0);  // no session: no id yet
  ASSERT_NE(o, nullptr);
  // Clears the last error, so the check that follows shows GetHandle itself signalled one. The
  // same is done again before GetObjectID.
  Corvane::SignalErrorCode(0);
  EXPECT_EQ(o->GetHandle().GetValue(), 0u);
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorInvalidHandleOrState);
  Corvane::SignalErrorCode(0);
  EXPECT_EQ(o->GetObjectID(), 0u);
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorInvalidHandleOrState);
  EXPECT_EQ(DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, 0), MasterStationRef()), nullptr);
  EXPECT_EQ(store.Find(o->PeekHandle()), nullptr);
  // The object has no id and is not found in the store; its main reference is the last one, so
  // dropping it deletes the object at once.
  o->DeleteMain();
  EXPECT_EQ(world.things.deleted, 1);
}

TEST_F(DuplicatedObjectTest, ACreatedMasterIsStoredAndASecondWithItsHandleIsNotMade) {
  DuplicatedObject* o = DuplicatedObject::CreateWithID(world.local, kThingClass, 7);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->GetState(), &DuplicatedObjectStates::MasterCreated);
  EXPECT_EQ(o->GetMasterStation().GetVersion(), DuplicatedObject::kFirstMasterVersion);
  EXPECT_TRUE(o->HasFlag(DuplicatedObject::kFlagCreated | DuplicatedObject::kFlagMainRef));
  EXPECT_EQ(store.Find(DOHandle::Make(kThingClass, 7)), o);
  EXPECT_TRUE(store.GetMasters().Contains(o->PeekHandle()));
  EXPECT_TRUE(o->IsADuplicationMaster());
  // The handle is already in the store, so the call gives null. `created` staying at 1 shows that
  // the class was not even asked for a second object.
  EXPECT_EQ(DuplicatedObject::CreateWithID(world.local, kThingClass, 7), nullptr);
  EXPECT_EQ(world.things.created, 1);
  o->DeleteMain();
  EXPECT_EQ(store.Find(DOHandle::Make(kThingClass, 7)), nullptr);
}

TEST_F(DuplicatedObjectTest, PublishRefusesWhatItMustAndTwiceChangesNothing) {
  DuplicatedObject* o = DuplicatedObject::CreateWithID(world.local, kThingClass, 3);
  // Role 0 means no session. The refusal does not spoil the object: the same call succeeds once
  // the role is 1.
  world.env.sessionRole = 0;
  EXPECT_FALSE(o->Publish(0));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorNoSession);
  world.env.sessionRole = 1;
  ASSERT_TRUE(o->Publish(0));
  EXPECT_EQ(o->GetState(), &DuplicatedObjectStates::MasterPublished);
  EXPECT_TRUE(o->HasFlag(DuplicatedObject::kFlagPublished));
  // Taken after the successful publication, so the later comparison shows that the refused second
  // call altered neither flags nor state.
  uint16_t flags = o->GetFlags();
  EXPECT_FALSE(o->Publish(0));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorAlreadyPublished);
  EXPECT_EQ(o->GetFlags(), flags);
  EXPECT_EQ(o->GetState(), &DuplicatedObjectStates::MasterPublished);

  // An object its class made without the creation path cannot be published.
  DuplicatedObject* bare = world.things.CreateObject();
  EXPECT_FALSE(bare->Publish(0));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorNotCreatedThroughClass);
  bare->DeleteMain();
  EXPECT_FALSE(bare == nullptr);
}

TEST_F(DuplicatedObjectTest, ObjectsMadeWithoutASessionTakeSequentialIdsWhenPublished) {
  world.env.sessionRole = 0;
  DuplicatedObject* made[3];
  for (auto*& o : made) {
    o = DuplicatedObject::Create(kThingClass, 0);
    EXPECT_EQ(o->GetState(), &DuplicatedObjectStates::MasterCreatedNoID);
  }
  world.env.sessionRole = 1;
  // The id is chosen by Publish, which also sets the master station and enters the object in the
  // store. For i = 0, 1, 2 the ids are 1, 2, 3, and the class's counter then stands at 4.
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(made[i]->Publish(0));
    EXPECT_EQ(made[i]->PeekHandle(), DOHandle::Make(kThingClass, i + 1));
    EXPECT_EQ(made[i]->GetMasterStation().GetHandle(), world.local);
    EXPECT_EQ(made[i]->GetMasterStation().GetVersion(), 2);
    EXPECT_EQ(store.Find(made[i]->PeekHandle()), made[i]);
    EXPECT_TRUE(store.GetMasters().Contains(made[i]->PeekHandle()));
  }
  EXPECT_EQ(world.things.GetNextSequentialID(), 4u);
}

TEST_F(DuplicatedObjectTest, APublishedMasterLivesByItsMainReferenceAndDiesAtItsLastRelease) {
  DuplicatedObject* s2 = world.AddStation(2);
  DuplicatedObject* s3 = world.AddStation(3);
  DuplicatedObject* o = world.AddThing(9);
  ObjectWorld::Duplicate(*o, s2->PeekHandle());
  ObjectWorld::Duplicate(*o, s3->PeekHandle());
  ASSERT_EQ(o->GetDuplicationSet().Size(), 2u);
  {
    RefTemplate<> a(o->PeekHandle());
    RefTemplate<> b(o, Corvane::DORef::kUser);
    // The main reference plus a and b make 3, and one of the three counts as a system reference.
    // When the scope closes, the main reference alone keeps the object.
    EXPECT_EQ(o->GetTotalReferences(), 3);
    EXPECT_EQ(o->GetSystemReferences(), 1);
  }
  EXPECT_EQ(o->GetTotalReferences(), 1);
  EXPECT_EQ(world.things.deleted, 0);
  // Drops whatever the setup sent, so the indexes below count from the first message of Delete.
  world.outbox.sent.clear();
  // Without this extra reference Delete would release the last one, and the state and flags
  // checked below would be read from a deleted object.
  RefTemplate<> last(o->PeekHandle());
  // Delete tells the stations in the duplication set, here 2 and then 3, moves the object to
  // MasterRemoved and gives up the main reference. The object can still be found by its handle
  // while something references it.
  ASSERT_TRUE(o->Delete());
  ASSERT_EQ(world.outbox.sent.size(), 2u);
  EXPECT_EQ(world.outbox.sent[0].kind, "DELETE");
  EXPECT_EQ(world.outbox.sent[0].station, s2->PeekHandle());
  EXPECT_EQ(world.outbox.sent[1].station, s3->PeekHandle());
  EXPECT_EQ(o->GetState(), &DuplicatedObjectStates::MasterRemoved);
  EXPECT_FALSE(o->HasFlag(DuplicatedObject::kFlagMainRef));
  EXPECT_EQ(world.things.deleted, 0);
  EXPECT_EQ(store.Find(DOHandle::Make(kThingClass, 9)), o);
  // The last release deletes the object and takes its handle out of both the store and the masters
  // list.
  last.Release();
  EXPECT_EQ(world.things.deleted, 1);
  EXPECT_EQ(store.Find(DOHandle::Make(kThingClass, 9)), nullptr);
  EXPECT_FALSE(store.GetMasters().Contains(DOHandle::Make(kThingClass, 9)));
}

TEST_F(DuplicatedObjectTest, ACopyOutOfTheStoreNoLongerHoldsItsMastersStation) {
  // A station that masters itself, as a joiner's own station does once migrated to it,
  // goes when it leaves the store.
  DuplicatedObject* s2 = world.AddStation(2);
  // The station now holds a reference to itself through its master station. If leaving the store
  // did not drop that reference, the count could not reach zero and the object would never be
  // deleted.
  s2->SetMasterStation(MasterStationRef(s2->PeekHandle(), 2));
  ASSERT_EQ(s2->GetMasterStation().GetStation(), s2);
  const int stationsDeleted = world.stations.deleted;
  {
    // An operation holds a reference to its target, so it gets a scope of its own; the deletion
    // can be counted once the operation is gone.
    Corvane::RemoveFromStoreOperation remove(s2, true, false, world.local);
    ASSERT_TRUE(Corvane::ExecuteOperation(*s2, remove));
  }
  EXPECT_EQ(store.Find(StationHandle(2)), nullptr);
  EXPECT_EQ(world.stations.deleted, stationsDeleted + 1);

  // A removed duplica that something still references keeps its master's handle and
  // version, and lets the station go.
  DuplicatedObject* s3 = world.AddStation(3);
  // Taken before the duplica exists. The duplica's hold on its master's station adds to this
  // count, so finding the same number after the removal shows that the hold was dropped.
  const uint16_t stationReferences = s3->GetTotalReferences();
  DuplicatedObject* d = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, 41), MasterStationRef(s3->PeekHandle(), 4));
  Corvane::AddToStoreOperation arrive(d, s3->PeekHandle(), false);
  ASSERT_TRUE(Corvane::ExecuteOperation(*d, arrive));
  ASSERT_EQ(d->GetMasterStation().GetStation(), s3);
  // Keeps the duplica alive past its removal from the store, so its master station can still be
  // examined.
  RefTemplate<> kept(d->PeekHandle());
  {
    Corvane::RemoveFromStoreOperation remove(d, true, false, world.local);
    ASSERT_TRUE(Corvane::ExecuteOperation(*d, remove));
  }
  EXPECT_EQ(kept.Get(), d);
  EXPECT_EQ(d->GetMasterStation().GetHandle(), s3->PeekHandle());
  EXPECT_EQ(d->GetMasterStation().GetVersion(), 4);
  EXPECT_EQ(s3->GetTotalReferences(), stationReferences);
  // Taken back into the store, it holds its master's station again.
  Corvane::AddToStoreOperation back(d, s3->PeekHandle(), false);
  ASSERT_TRUE(Corvane::ExecuteOperation(*d, back));
  EXPECT_TRUE(d->HasFlag(DuplicatedObject::kFlagMainRef));
  EXPECT_EQ(d->GetMasterStation().GetStation(), s3);
  EXPECT_EQ(d->GetMasterStation().GetVersion(), 4);
}

TEST_F(DuplicatedObjectTest, ADuplicaArrivesIsFetchedWhenAddedLocallyAndRefusesDeletion) {
  MasterStationRef master(StationHandle(2), 2);
  DuplicatedObject* remote = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, 40), master);
  EXPECT_EQ(remote->GetState(), &DuplicatedObjectStates::Initial);
  // The station given to the operation decides the path. Coming from the master, station 2, the
  // object goes from Initial to DuplicaPublished and no fetch is sent.
  Corvane::AddToStoreOperation arrive(remote, StationHandle(2), false);
  ASSERT_TRUE(Corvane::ExecuteOperation(*remote, arrive));
  EXPECT_EQ(remote->GetState(), &DuplicatedObjectStates::DuplicaPublished);
  EXPECT_TRUE(store.GetDuplicas().Contains(remote->PeekHandle()));
  EXPECT_TRUE(remote->IsADuplica());
  EXPECT_FALSE(remote->Delete());
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorNeedsMaster);

  DuplicatedObject* local = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, 41), master);
  // Added by this station itself, the duplica has to ask for its data: it goes to DuplicaFetching,
  // one FETCH is sent and the core counts one pending fetch.
  Corvane::AddToStoreOperation addHere(local, world.local, false);
  ASSERT_TRUE(Corvane::ExecuteOperation(*local, addHere));
  EXPECT_EQ(local->GetState(), &DuplicatedObjectStates::DuplicaFetching);
  EXPECT_TRUE(local->HasFlag(DuplicatedObject::kFlagFetching));
  ASSERT_EQ(world.outbox.Sent("FETCH").size(), 1u);
  EXPECT_EQ(world.core.GetPendingFetchCount(), 1u);
  // The same kind of operation again, now from the master. The object is already in the store, so
  // this ends the fetch and moves it on to DuplicaReady.
  Corvane::AddToStoreOperation fetched(local, StationHandle(2), false);
  ASSERT_TRUE(Corvane::ExecuteOperation(*local, fetched));
  EXPECT_EQ(local->GetState(), &DuplicatedObjectStates::DuplicaReady);
  EXPECT_FALSE(local->HasFlag(DuplicatedObject::kFlagFetching));
  EXPECT_EQ(world.core.GetPendingFetchCount(), 0u);  // the fetch succeeded as the object arrived

  // DELETE from the master removes it; it goes at its last release.
  Corvane::RemoveFromStoreOperation removed(local, true, false, StationHandle(2));
  ASSERT_TRUE(Corvane::ExecuteOperation(*local, removed));
  EXPECT_EQ(world.things.deleted, 0);  // the operation's own reference still holds it
}

TEST_F(DuplicatedObjectTest, AnOperationFromAnotherStationCompletesAFetchAndIsHandledInReady) {
  DuplicatedObject* d = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, 42), MasterStationRef(StationHandle(2), 2));
  Corvane::AddToStoreOperation addHere(d, world.local, false);
  Corvane::ExecuteOperation(*d, addHere);
  ASSERT_EQ(d->GetState(), &DuplicatedObjectStates::DuplicaFetching);
  // An operation coming from station 2 ends the fetch by itself: no second AddToStoreOperation is
  // needed to reach DuplicaReady.
  Corvane::UpdateDataSetOperation update(d, StationHandle(2), true, 0, nullptr);
  EXPECT_TRUE(Corvane::ExecuteOperation(*d, update));
  EXPECT_EQ(d->GetState(), &DuplicatedObjectStates::DuplicaReady);
}

TEST_F(DuplicatedObjectTest, AnOperationNoStateTakesMakesTheObjectFaultyForGood) {
  DuplicatedObject* o = world.AddThing(5);
  Corvane::UpdateDataSetOperation update(o, StationHandle(2), true, 0, nullptr);  // updates are for duplicas
  // A published master takes no update. Execution returns false, the operation records
  // kRefusedNoState, and the object goes to Faulty and out of the masters list.
  EXPECT_FALSE(Corvane::ExecuteOperation(*o, update));
  EXPECT_EQ(update.GetRefusal(), Corvane::kRefusedNoState);
  EXPECT_EQ(o->GetState(), &DuplicatedObjectStates::Faulty);
  EXPECT_FALSE(store.GetMasters().Contains(o->PeekHandle()));
  // Even a removal is refused in Faulty, so the object keeps its main reference and cannot be
  // deleted by this route.
  Corvane::RemoveFromStoreOperation remove(o, true, true);
  EXPECT_FALSE(Corvane::ExecuteOperation(*o, remove));
  EXPECT_EQ(o->GetState(), &DuplicatedObjectStates::Faulty);
  EXPECT_TRUE(o->HasFlag(DuplicatedObject::kFlagMainRef));
}

TEST_F(DuplicatedObjectTest, WellKnownObjectsAreMasteredByTheFirstStationAndMadeOnce) {
  Corvane::WellKnownDOHandle entry;
  entry.Register(kThingClass);
  DuplicatedObject* o = DuplicatedObject::CreateWellKnown(entry);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->GetMasterStation().GetHandle(), StationHandle(1));
  EXPECT_TRUE(o->IsWellKnown());
  // The entry remembers that its object was made, so a second call gives null and an error of its
  // own instead of a second object with the same handle.
  EXPECT_EQ(DuplicatedObject::CreateWellKnown(entry), nullptr);
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorWellKnownAlreadyCreated);
  // With role 0 the Publish of an ordinary object fails with kErrorNoSession, so the success below
  // sets well-known objects apart.
  world.env.sessionRole = 0;
  EXPECT_TRUE(o->Publish(0));  // well-known objects need no session
  o->DeleteMain();
  Corvane::WellKnownDOHandle::ResetAll();  // the entry goes with this scope
}

TEST_F(DuplicatedObjectTest, MasterVersionsCompareModulo256) {
  // The difference incoming - current is taken modulo 256 and means newer from 1 to 127. So 1
  // after 255 gives 2 and is newer, 128 against 1 gives 127 and is still newer, 129 against 1
  // gives 128 and is not, and equal versions give 0.
  struct Case {
    uint8_t incoming, current;
    bool newer;
  } cases[] = {{1, 255, true}, {200, 1, false}, {3, 2, true}, {2, 2, false}, {129, 1, false}, {128, 1, true}, {0, 200, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(MasterStationRef::IsNewerVersion(c.incoming, c.current), c.newer) << int(c.incoming) << " vs " << int(c.current);
  }
}

TEST_F(DuplicatedObjectTest, AStaleVersionMovesOnInAFaultRecoveryAndIsIgnoredInAMigration) {
  world.env.connections[StationHandle(3).GetValue()] = Corvane::DOEnvironment::Connection::kConnected;
  DuplicatedObject* d = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, 50), MasterStationRef(StationHandle(2), 9));
  Corvane::AddToStoreOperation arrive(d, StationHandle(2), false);
  Corvane::ExecuteOperation(*d, arrive);
  // Version 5 against the current 9 differs by 252 modulo 256, so it is not newer. Execution still
  // returns true, but the master and its version stay as they were.
  Corvane::ChangeMasterStationOperation stale(d, StationHandle(2), StationHandle(2), MasterStationRef(StationHandle(3), 5), {}, 4);
  EXPECT_TRUE(Corvane::ExecuteOperation(*d, stale));
  EXPECT_EQ(d->GetMasterStation().GetHandle(), StationHandle(2));
  EXPECT_EQ(d->GetMasterStation().GetVersion(), 9);
  // The same new master and version, now as a fault recovery. Station 3 is accepted although 5 is
  // stale, and the version becomes the current one plus one, 9 + 1 = 10, so it still moves
  // forward.
  Corvane::ChangeMasterStationOperation recovery(d, DOHandle(), StationHandle(2), MasterStationRef(StationHandle(3), 5), {}, 0);
  EXPECT_TRUE(Corvane::ExecuteOperation(*d, recovery));
  EXPECT_EQ(d->GetMasterStation().GetHandle(), StationHandle(3));
  EXPECT_EQ(d->GetMasterStation().GetVersion(), 10);
  EXPECT_EQ(d->GetState(), &DuplicatedObjectStates::DuplicaFetching);
}

TEST_F(DuplicatedObjectTest, AMigrationHereMakesTheDuplicaTheMasterWithItsDuplicas) {
  DuplicatedObject* s2 = world.AddStation(2);
  world.AddStation(3);
  world.env.connections[StationHandle(3).GetValue()] = Corvane::DOEnvironment::Connection::kConnected;
  world.env.connections[StationHandle(4).GetValue()] = Corvane::DOEnvironment::Connection::kConnecting;
  DuplicatedObject* d = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, 60), MasterStationRef(s2->PeekHandle(), 2));
  Corvane::AddToStoreOperation arrive(d, s2->PeekHandle(), false);
  Corvane::ExecuteOperation(*d, arrive);
  // The new master is this station, so the duplica turns into the master and builds its
  // duplication set from the list. The local station is left out, 3 is connected and joins, 4 is
  // still connecting and is queued, and 5 has no connection entry and is dropped. Station 2 is not
  // in the list but is added as the old master, which makes the size 2.
  Corvane::ChangeMasterStationOperation migrate(d, s2->PeekHandle(), s2->PeekHandle(), MasterStationRef(world.local, 3),
                                                {world.local, StationHandle(3), StationHandle(4), StationHandle(5)}, 4);
  ASSERT_TRUE(Corvane::ExecuteOperation(*d, migrate));
  EXPECT_EQ(d->GetState(), &DuplicatedObjectStates::MasterPublished);
  EXPECT_TRUE(store.GetMasters().Contains(d->PeekHandle()));
  EXPECT_FALSE(store.GetDuplicas().Contains(d->PeekHandle()));
  // The old master (still holding its main reference) and the connected station 3.
  EXPECT_TRUE(d->GetDuplicationSet().Contains(s2->PeekHandle()));
  EXPECT_TRUE(d->GetDuplicationSet().Contains(StationHandle(3)));
  EXPECT_EQ(d->GetDuplicationSet().Size(), 2u);
  ASSERT_EQ(world.env.queued.size(), 1u);  // station 4 joins when it is connected
  EXPECT_EQ(world.env.queued[0].first, StationHandle(4));
  EXPECT_EQ(world.env.queued[0].second->GetID(), Corvane::kOpChangeDupSet);
}

TEST_F(DuplicatedObjectTest, AnOperationForAConnectingStationRunsOnceWhenItIsConnected) {
  DuplicatedObject* s2 = world.AddStation(2);
  DuplicatedObject* o = world.AddThing(11);
  world.env.connections[s2->PeekHandle().GetValue()] = Corvane::DOEnvironment::Connection::kConnecting;
  world.outbox.sent.clear();
  Corvane::ChangeDupSetOperation add(o, s2->PeekHandle(), true, 0, false);
  // True here means accepted, not done: nothing is sent yet, and the operation waits in the
  // environment's queue.
  EXPECT_TRUE(Corvane::ExecuteOperation(*o, add));
  EXPECT_TRUE(world.outbox.sent.empty());
  ASSERT_EQ(world.env.queued.size(), 1u);
  world.env.connections[s2->PeekHandle().GetValue()] = Corvane::DOEnvironment::Connection::kConnected;
  // The operation is moved out before the queue is cleared, because clearing would otherwise
  // destroy it.
  auto later = std::move(world.env.queued[0].second);
  world.env.queued.clear();
  // The queued operation carries its own target and runs without `add`. The queue staying empty
  // afterwards shows that it was not put off a second time.
  EXPECT_TRUE(Corvane::ExecuteOperation(*later->GetTarget(), *later));
  ASSERT_EQ(world.outbox.sent.size(), 1u);
  EXPECT_EQ(world.outbox.sent[0].kind, "CREATE");
  EXPECT_EQ(world.outbox.sent[0].station, s2->PeekHandle());
  EXPECT_TRUE(o->GetDuplicationSet().Contains(s2->PeekHandle()));
  EXPECT_TRUE(world.env.queued.empty());
}

TEST_F(DuplicatedObjectTest, HooksRunInTheirOrderAndTheCoreOrAClosingCoreRefuses) {
  DuplicatedObject* o = world.AddThing(12);
  world.journal.clear();
  Corvane::ChangeDupSetOperation remove(o, StationHandle(2), false, 0, false);
  ASSERT_TRUE(Corvane::ExecuteOperation(*o, remove));
  // Comparing the whole journal fixes the order and also catches a hook that runs twice or not at
  // all.
  EXPECT_EQ(world.journal, (std::vector<std::string>{"datasets before ChangeDupSet", "begin ChangeDupSet",
                                                      "datasets after ChangeDupSet", "completed ChangeDupSet",
                                                      "end ChangeDupSet"}));
  world.journal.clear();
  world.core.GetOperationApproval().SetLocalOrigin(false);
  // Approval is asked for before the first hook, so a refusal leaves the journal empty. It shows
  // up both as the last error and in the operation's own refusal.
  world.core.GetOperationApproval().SetApprovalFunction([](Corvane::Operation&) { return false; });
  EXPECT_FALSE(Corvane::ExecuteOperation(*o, remove));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorRefusedByCore);
  EXPECT_EQ(remove.GetRefusal(), Corvane::kRefusedByCore);
  EXPECT_TRUE(world.journal.empty());
  // Left in place, the function would refuse the operations below as well, and the closing core
  // would not be what is tested.
  world.core.GetOperationApproval().SetApprovalFunction(nullptr);

  // A terminating core takes no new object into the store: the add is refused and the duplica
  // stays in Initial.
  world.core.GetCoreState().SetState(Corvane::SystemComponent::kTerminating);
  DuplicatedObject* d = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, 70), MasterStationRef(StationHandle(2), 2));
  Corvane::AddToStoreOperation add(d, StationHandle(2), false);
  EXPECT_FALSE(Corvane::ExecuteOperation(*d, add));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorInvalidHandleOrState);
  EXPECT_EQ(d->GetState(), &DuplicatedObjectStates::Initial);
  Corvane::ChangeDupSetOperation removeAgain(o, StationHandle(2), false, 0, false);
  EXPECT_TRUE(Corvane::ExecuteOperation(*o, removeAgain));  // other operations go on while closing
  // The refused duplica did not enter the store, so the test has to give it up itself.
  d->DeleteMain();
}

// Writes its priority into the journal the hooks also write to, so callbacks and hooks form one
// sequence whose order can be compared.
struct JournalCallback : Corvane::OperationCallback {
  JournalCallback(int priority, std::vector<std::string>& journal) : OperationCallback(priority), journal(journal) {}
  void OnOperation(Corvane::Operation& op) override {
    journal.push_back("callback " + std::to_string(GetPriority()));
    sawCurrent = Corvane::OperationRegistry::GetInstance()->GetCurrentOperation() == &op;
  }
  // Refers to the test's journal, which has to outlive the callback.
  std::vector<std::string>& journal;
  // Overwritten by each call, so it tells whether the operation was the current one during the
  // latest call.
  bool sawCurrent = false;
};

TEST_F(DuplicatedObjectTest, CallbacksRunAroundTheHooksByPriorityAndSkipTheReservedOnes) {
  DuplicatedObject* o = world.AddThing(13);
  // Making a registry puts it in use: callbacks registered with it are run by ExecuteOperation,
  // and GetInstance finds the current operation in it.
  Corvane::OperationRegistry registry;
  std::vector<std::unique_ptr<JournalCallback>> callbacks;
  // The priorities are registered in mixed order, so a sorted journal shows that the order comes
  // from the priority and not from registration.
  for (int priority : {600, -10, 1024, -512, 0, 10, -1024, 512, -600}) {
    callbacks.push_back(std::make_unique<JournalCallback>(priority, world.journal));
    registry.RegisterOperationCallback(callbacks.back().get());
  }
  world.journal.clear();
  Corvane::ChangeDupSetOperation remove(o, StationHandle(2), false, 0, false);
  ASSERT_TRUE(Corvane::ExecuteOperation(*o, remove));
  // The execution has three bands: below -512 before the first hook, between -512 and 512 after
  // the begin hook, and above 512 after the end hook. The callbacks at -512, 0 and 512 are the
  // reserved ones and do not run here.
  EXPECT_EQ(world.journal,
            (std::vector<std::string>{"callback -1024", "callback -600", "datasets before ChangeDupSet",
                                      "begin ChangeDupSet", "callback -10", "callback 10", "datasets after ChangeDupSet",
                                      "completed ChangeDupSet", "end ChangeDupSet", "callback 600", "callback 1024"}));
  // callbacks[0] has priority 600 and runs after the end hook, so the operation is still current
  // at that point. It is cleared by the time ExecuteOperation returns.
  EXPECT_TRUE(callbacks[0]->sawCurrent);
  EXPECT_EQ(registry.GetCurrentOperation(), nullptr);
  // A pushed operation sees every negative priority, its pop every positive one.
  world.journal.clear();
  // Unlike an execution, push and pop also run -512 and 512. Priority 0 is neither negative nor
  // positive and is left out again.
  registry.PushCurrentOperation(remove);
  EXPECT_EQ(registry.GetCurrentOperation(), &remove);
  registry.PopCurrentOperation(remove);
  EXPECT_EQ(registry.GetCurrentOperation(), nullptr);
  EXPECT_EQ(world.journal, (std::vector<std::string>{"callback -1024", "callback -600", "callback -512", "callback -10",
                                                     "callback 10", "callback 512", "callback 600", "callback 1024"}));
  EXPECT_TRUE(registry.UnregisterOperationCallback(callbacks[0].get()));
  EXPECT_FALSE(registry.UnregisterOperationCallback(callbacks[0].get()));
  // An outer operation that ends before the inner one leaves the inner one current.
  Corvane::ChangeDupSetOperation inner(o, StationHandle(3), false, 0, false);
  // `remove` is entered first and left first, so leaving has to take out that very entry and not
  // simply the latest one.
  registry.EnterInProgress(remove);
  registry.EnterInProgress(inner);
  registry.LeaveInProgress(remove);
  EXPECT_EQ(registry.GetCurrentOperation(), &inner);
  registry.LeaveInProgress(inner);
  EXPECT_EQ(registry.GetCurrentOperation(), nullptr);
}

TEST_F(DuplicatedObjectTest, ACallbackInOneBandRunsOnceAnExecutionAndTheOtherBandsPassOver) {
  DuplicatedObject* o = world.AddThing(14);
  Corvane::OperationRegistry registry;
  JournalCallback only(10, world.journal);
  registry.RegisterOperationCallback(&only);
  world.journal.clear();
  Corvane::ChangeDupSetOperation remove(o, StationHandle(2), false, 0, false);
  ASSERT_TRUE(Corvane::ExecuteOperation(*o, remove));
  // Priority 10 belongs to the middle band. A count of 1 shows that the early and late bands did
  // not run the callback as well.
  EXPECT_EQ(std::count(world.journal.begin(), world.journal.end(), "callback 10"), 1);
  EXPECT_EQ(registry.GetCurrentOperation(), nullptr);
}

TEST_F(DuplicatedObjectTest, AFaultThatLeavesAMasterHereDeletesWhatDoesNotSurviveIt) {
  DuplicatedObject* s3 = world.AddStation(3);
  DuplicatedObject* keep = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, 80), MasterStationRef(StationHandle(2), 2));
  DuplicatedObject* lose = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, 81), MasterStationRef(StationHandle(2), 2));
  // This is what sets the two objects apart: both have the same master and arrive in the same way.
  static_cast<TestObject*>(keep)->survives = true;
  for (DuplicatedObject* d : {keep, lose}) {
    Corvane::AddToStoreOperation arrive(d, StationHandle(2), false);
    Corvane::ExecuteOperation(*d, arrive);
  }
  // Keeps the object readable after the recovery has removed it; without it the checks on `lose`
  // would touch a deleted object.
  RefTemplate<> holdLose(lose);
  for (DuplicatedObject* d : {keep, lose}) {
    // Both objects first become mastered here, even the one that is then removed, which is why the
    // master check holds for both.
    Corvane::FaultRecoveryOperation recover(d, world.local, 3);
    EXPECT_TRUE(Corvane::ExecuteOperation(*d, recover));
    EXPECT_EQ(d->GetMasterStation().GetHandle(), world.local);
  }
  EXPECT_EQ(keep->GetState(), &DuplicatedObjectStates::MasterPublished);
  EXPECT_TRUE(keep->HasFlag(DuplicatedObject::kFlagMainRef));
  EXPECT_EQ(lose->GetState(), &DuplicatedObjectStates::MasterRemoved);
  EXPECT_FALSE(lose->HasFlag(DuplicatedObject::kFlagMainRef));
  holdLose.Release();
  EXPECT_EQ(store.Find(DOHandle::Make(kThingClass, 81)), nullptr);
  EXPECT_NE(s3, nullptr);
}

}  // namespace
}  // namespace objects_test
