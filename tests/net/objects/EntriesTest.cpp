// The kit's entry points on objects: reviving one, discarding a duplica, dropping a
// station; fetching a duplica from its master and migrating a master elsewhere.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/jobs/Job.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/DuplicatedObjectStates.h"
#include "net/objects/FetchContext.h"
#include "net/objects/MigrationContext.h"
#include "net/objects/calls/DOCallContext.h"
#include "net/objects/ObjectErrors.h"
#include "net/objects/RefTemplate.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::DuplicatedObjectStates;
using Corvane::MasterStationRef;
using Corvane::RefTemplate;

// Drives objects through revival, discarding, fetching and migration, then judges each call by the
// messages caught in the world's outbox, the object's state and flags, the store and the core's
// count of pending fetches. Other stations exist only as handles: their answers are played by
// running an add or remove operation in their name, or by setting a context's outcome. The outbox
// gathers messages over a whole test, so steps that count them clear it first or reckon with
// earlier ones. The later tests start contexts that wait, and there the answer has to come through
// the scheduler while the wait runs.
class EntriesTest : public ::testing::Test {
 protected:
  /// A duplica of station 2's object that arrived from it.
  DuplicatedObject* ArrivedDuplica(uint32_t objectId) {
    DuplicatedObject* d = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, objectId), MasterStationRef(StationHandle(2), 2));
    Corvane::AddToStoreOperation arrive(d, StationHandle(2), false);
    Corvane::ExecuteOperation(*d, arrive);
    return d;
  }
  /// A duplica this station asks for: it is fetching.
  DuplicatedObject* FetchedDuplica(DOHandle handle) {
    DuplicatedObject* d = DuplicatedObject::MakeDuplica(handle, MasterStationRef(StationHandle(2), 2));
    // Naming the local station as the source makes this add a request: a FETCH goes out and the
    // object waits for its content. The same add with station 2 as source, as in ArrivedDuplica,
    // is the arrival itself.
    Corvane::AddToStoreOperation add(d, world.local, false);
    Corvane::ExecuteOperation(*d, add);
    return d;
  }
  /// The call of the id a message carries: the one the object-duplication call register
  /// gave it (the register still holds it).
  Corvane::CallContext* Registered(const SentMessage& message) {
    // Find hands out a reference that is given back at once, so the returned pointer is borrowed
    // and good only while the register holds the call. A test that ends the call and looks at it
    // afterwards must take its own reference first.
    Corvane::DOCallContext* call = world.calls->Find(static_cast<uint16_t>(message.extra));
    if (call != nullptr) call->Release();
    return call;
  }

  // Declared before the world, so it is built first and destroyed last; the scheduler and call
  // register are there for as long as the world's objects and core.
  DispatchedCore kit;
  ObjectWorld world;
};

TEST_F(EntriesTest, ReviveTakesBackALostMainReferenceInTheWayThatFitsTheObject) {
  world.AddStation(2);
  // A published master removed while still referenced publishes itself again.
  DuplicatedObject* master = world.AddThing(1);
  // This reference keeps the object alive once DeleteMain has given up the main one; otherwise
  // there might be nothing left to revive.
  RefTemplate<> holdMaster(master);
  master->DeleteMain();
  ASSERT_FALSE(master->HasFlag(DuplicatedObject::kFlagMainRef));
  master->Revive();
  EXPECT_TRUE(master->HasFlag(DuplicatedObject::kFlagMainRef));
  EXPECT_EQ(master->GetState(), &DuplicatedObjectStates::MasterPublished);

  // A published duplica removed by its master is fetched again.
  DuplicatedObject* duplica = ArrivedDuplica(2);
  RefTemplate<> holdDuplica(duplica);
  // The removal names station 2, the duplica's master, as its source, so it counts as the master's
  // deletion and not as a local discard.
  Corvane::RemoveFromStoreOperation deleted(duplica, true, false, StationHandle(2));
  ASSERT_TRUE(Corvane::ExecuteOperation(*duplica, deleted));
  world.outbox.sent.clear();
  duplica->Revive();
  EXPECT_EQ(duplica->GetState(), &DuplicatedObjectStates::DuplicaFetching);
  // The main reference is back at once, while the content is still being fetched.
  EXPECT_TRUE(duplica->HasFlag(DuplicatedObject::kFlagMainRef));
  EXPECT_EQ(world.outbox.Sent("FETCH").size(), 1u);

  // An unpublished object simply takes it again; one that holds it is left as it is.
  DuplicatedObject* plain = DuplicatedObject::CreateWithID(world.local, kThingClass, 3);
  RefTemplate<> holdPlain(plain);
  plain->DeleteMain();
  // Counted after the main reference has gone, so the first Revive must give total + 1 and the
  // second must stay there. A second main reference would show as total + 2.
  uint16_t total = plain->GetTotalReferences();
  plain->Revive();
  EXPECT_TRUE(plain->HasFlag(DuplicatedObject::kFlagMainRef));
  EXPECT_EQ(plain->GetTotalReferences(), total + 1);
  plain->Revive();
  EXPECT_EQ(plain->GetTotalReferences(), total + 1);
  plain->DeleteMain();
}

TEST_F(EntriesTest, ADiscardedDuplicaTellsItsMasterAndLeavesTellingNobodyElse) {
  world.AddStation(2);
  DuplicatedObject* duplica = ArrivedDuplica(4);
  // Copied beforehand because discarding takes the object out of the store and may destroy it;
  // afterwards it is looked up by handle and the pointer is not used again.
  DOHandle handle = duplica->PeekHandle();
  world.outbox.sent.clear();
  ASSERT_TRUE(static_cast<Corvane::RootDO*>(duplica)->DiscardDuplica());
  ASSERT_EQ(world.outbox.sent.size(), 1u);
  EXPECT_EQ(world.outbox.sent[0].kind, "ACTION");
  EXPECT_EQ(world.outbox.sent[0].station, StationHandle(2));
  EXPECT_EQ(world.store.Find(handle), nullptr);

  DuplicatedObject* master = world.AddThing(5);
  // A master is refused with an error code and keeps its main reference, so a mistaken call does
  // not cost the object.
  EXPECT_FALSE(static_cast<Corvane::RootDO*>(master)->DiscardDuplica());
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorNeedsDuplica);
  EXPECT_TRUE(master->HasFlag(DuplicatedObject::kFlagMainRef));
}

TEST_F(EntriesTest, ALeavingStationLeavesMastersDuplicationSetsAndOtherObjectsCachedOnes) {
  DuplicatedObject* s2 = world.AddStation(2);
  DuplicatedObject* s3 = world.AddStation(3);
  DuplicatedObject* master = world.AddThing(1);
  ObjectWorld::Duplicate(*master, s3->PeekHandle());
  DuplicatedObject* migrating = world.AddThing(2);
  ObjectWorld::Duplicate(*migrating, s3->PeekHandle());
  // The mark alone makes RemoveStation pass over the duplication set; no migration is running. It
  // is cleared at the end so that the object is not torn down as if one were.
  migrating->SetMigrationInProgress(true);
  DuplicatedObject* duplica = ArrivedDuplica(3);
  // A duplica keeps its holders in the cached set, so station 3 is put there by hand for
  // RemoveStation to find.
  duplica->GetCachedDuplicationSet().Add(*s3);

  for (DuplicatedObject* o : {master, migrating, duplica}) o->RemoveStation(s3->PeekHandle());
  EXPECT_FALSE(master->GetDuplicationSet().Contains(s3->PeekHandle()));
  EXPECT_TRUE(migrating->GetDuplicationSet().Contains(s3->PeekHandle()));  // its migration decides
  EXPECT_FALSE(duplica->GetCachedDuplicationSet().Contains(s3->PeekHandle()));
  duplica->RemoveStation(s2->PeekHandle());  // not a member: nothing to drop
  migrating->SetMigrationInProgress(false);
}

TEST_F(EntriesTest, AFetchIsSentToTheMasterAndSucceedsWhenTheObjectArrives) {
  world.AddStation(2);
  DuplicatedObject* d = FetchedDuplica(DOHandle::Make(kThingClass, 7));
  auto fetches = world.outbox.Sent("FETCH");
  ASSERT_EQ(fetches.size(), 1u);
  EXPECT_EQ(fetches[0].object, d->PeekHandle());
  EXPECT_EQ(fetches[0].station, StationHandle(2));
  Corvane::CallContext* fetch = Registered(fetches[0]);
  ASSERT_NE(fetch, nullptr);
  // Signed values make a deadline already past come out negative instead of as a huge unsigned
  // number. The range leaves a second for the test's own running time: a fetch started 5 ms ago
  // gives 29995.
  int64_t ahead = static_cast<int64_t>(fetch->GetDeadline()) - static_cast<int64_t>(Corvane::GetKitTime());
  EXPECT_GT(ahead, 29000);
  EXPECT_LE(ahead, 30000);
  // The arrival runs on the same object that was waiting, now with the master's station as source;
  // that ends the pending fetch and makes the duplica ready.
  Corvane::AddToStoreOperation arrived(d, StationHandle(2), false);
  ASSERT_TRUE(Corvane::ExecuteOperation(*d, arrived));
  EXPECT_EQ(world.core.GetPendingFetchCount(), 0u);
  EXPECT_EQ(d->GetState(), &DuplicatedObjectStates::DuplicaReady);
}

TEST_F(EntriesTest, AFetchThatExpiresRemovesTheHalfMadeDuplicaUnlessItIsWellKnown) {
  world.AddStation(2);
  Corvane::WellKnownDOHandle entry;
  entry.Register(kThingClass);
  struct Case {
    DOHandle handle;
    bool removed;
  };
  for (Case c : {Case{DOHandle::Make(kThingClass, 8), true}, Case{entry.GetHandle(), false}}) {
    // Emptied for each case, so that the first FETCH found below belongs to this case's object.
    world.outbox.sent.clear();
    DuplicatedObject* d = FetchedDuplica(c.handle);
    Corvane::CallContext* fetch = Registered(world.outbox.Sent("FETCH").at(0));
    ASSERT_NE(fetch, nullptr);
    fetch->SetDeadline(1);  // as if 30 s had gone by
    kit.core->GetCallContextRegister()->CheckExpiredCalls(0);
    EXPECT_EQ(world.core.GetPendingFetchCount(), 0u);
    // Compares two truths: the object must be gone exactly when the case says so. For the removed
    // one d no longer points to a live object, so it is used only in the other branch.
    EXPECT_EQ(world.store.Find(c.handle) == nullptr, c.removed) << c.handle.GetValue();
    if (!c.removed) {
      EXPECT_TRUE(d->HasFlag(DuplicatedObject::kFlagMainRef));
      // The well-known duplica survives its failed fetch with its main reference, so the test has
      // to drop it itself.
      d->DeleteMain();
    }
  }
  Corvane::WellKnownDOHandle::ResetAll();  // the entry goes with this scope
}

TEST_F(EntriesTest, AFetchStillPendingWhenItsCoreGoesEndsAndLeavesItsObjectAlone) {
  world.AddStation(2);
  auto* core = new Corvane::DOCore;  // stands second: the fetch is started on it by hand
  // The test holds the construction's reference; the core keeps only a pointer.
  auto* fetch = new Corvane::FetchContext(DOHandle::Make(kThingClass, 12), StationHandle(2), true);
  // Adding and starting separately puts the fetch on this core; StartFetch in the other tests is
  // counted on the world's core, which has to outlive the test body.
  core->AddPendingFetch(*fetch);
  ASSERT_TRUE(fetch->Start());
  delete core;
  EXPECT_EQ(fetch->GetState(), Corvane::CallContext::kFailed);
  EXPECT_EQ(fetch->GetOutcome().GetCode(), Corvane::kOutcomeErrorLocalStationLeaving);
  // Once the core has gone, the fetch must not try to remove its object on failure, as the store
  // it would turn to is no longer its own to change.
  EXPECT_FALSE(fetch->RemovesOnFailure());
  fetch->Release();
}

TEST_F(EntriesTest, NothingIsFetchedWhileAStationLeavesAndARefusedArrivalFailsTheWaitingFetch) {
  world.AddStation(2);
  // Either end leaving is enough to hold back the fetch: first the master's station, then the
  // local one. The duplica is dropped in each pass so that the next can make the same handle
  // again.
  for (DOHandle leaving : {StationHandle(2), world.local}) {
    world.env.leaving = {leaving.GetValue()};
    FetchedDuplica(DOHandle::Make(kThingClass, 9))->DeleteMain();
    EXPECT_TRUE(world.outbox.Sent("FETCH").empty());
  }
  world.env.leaving.clear();
  DuplicatedObject* d = FetchedDuplica(DOHandle::Make(kThingClass, 10));
  Corvane::CallContext* fetch = Registered(world.outbox.Sent("FETCH").at(0));
  // The refused arrival ends the call, and the register may then let go of it. This reference
  // keeps the context readable for the checks of state and outcome.
  fetch->AddRef();
  world.core.GetCoreState().SetState(Corvane::SystemComponent::kTerminating);  // closing: arrivals refused
  Corvane::AddToStoreOperation arrived(d, StationHandle(2), false);
  EXPECT_FALSE(Corvane::ExecuteOperation(*d, arrived));
  EXPECT_EQ(fetch->GetState(), Corvane::CallContext::kFailed);
  EXPECT_EQ(fetch->GetOutcome().GetCode(), Corvane::kOutcomeErrorAccessDenied);
  fetch->Release();
  // And a closing core starts no fetch at all.
  Corvane::FetchContext late(DOHandle::Make(kThingClass, 11), StationHandle(2), true);
  EXPECT_FALSE(late.StartFetch());
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorInvalidHandleOrState);
  // The core belongs to the world, so it is set back to ready before the fixture is torn down.
  world.core.GetCoreState().SetState(Corvane::SystemComponent::kReady, true);
}

TEST_F(EntriesTest, AMigrationIsRefusedWhereItCannotGoAndOtherwiseMovesTheMaster) {
  DuplicatedObject* s2 = world.AddStation(2);
  DuplicatedObject* s3 = world.AddStation(3);
  DuplicatedObject* master = world.AddThing(1);
  // Station 3 already holds a duplica, so the migration further down has a holder to inform
  // besides its target.
  ObjectWorld::Duplicate(*master, s3->PeekHandle());
  DuplicatedObject* duplica = ArrivedDuplica(2);
  DuplicatedObject* busy = world.AddThing(3);
  busy->SetMigrationInProgress(true);

  struct Case {
    const char* what;
    DuplicatedObject* object;
    DOHandle target;
    // Zero means that the case expects no particular last error, and the check is skipped.
    uint32_t error;
    uint32_t outcome;
  };
  const Case refusals[] = {
      {"to the local station", master, world.local, Corvane::kErrorMigrationToLocalStation, Corvane::kOutcomeErrorStationNotReached},
      {"of a duplica", duplica, StationHandle(3), Corvane::kErrorNeedsMaster, Corvane::kOutcomeErrorStationNotReached},
      {"while migrating", busy, StationHandle(2), Corvane::kErrorInvalidHandleOrState, Corvane::kOutcomeErrorMigrationInProgress},
      {"to a station not here", master, StationHandle(9), 0, Corvane::kOutcomeErrorStationNotReached},
  };
  for (const Case& c : refusals) {
    // Cleared in every round, or the code left by the previous case could pass for this one's.
    Corvane::SignalErrorCode(0);
    auto* migration = new Corvane::MigrationContext(*c.object, c.target);
    EXPECT_FALSE(migration->StartMigration()) << c.what;
    if (c.error != 0) {
      EXPECT_EQ(Corvane::GetLastErrorCode(), c.error) << c.what;
    }
    EXPECT_EQ(migration->GetState(), Corvane::CallContext::kFailed) << c.what;
    EXPECT_EQ(migration->GetOutcome().GetCode(), c.outcome) << c.what;
    migration->Release();
  }
  // A refusal must leave the marks as they were: master was never marked, and busy keeps the mark
  // set above, which belongs to another migration.
  EXPECT_FALSE(master->HasPendingOperation());
  EXPECT_TRUE(busy->HasPendingOperation());
  busy->SetMigrationInProgress(false);

  // To station 2, not yet a duplica holder: it gets the whole object, then every holder
  // hears of the new master and version.
  world.outbox.sent.clear();
  auto* migration = new Corvane::MigrationContext(*master, s2->PeekHandle());
  // The new version is fixed when the context is built, one above the current, and is compared
  // again after success, when the master reference has changed.
  EXPECT_EQ(migration->GetNewVersion(), master->GetMasterStation().GetVersion() + 1);
  ASSERT_TRUE(migration->StartMigration());
  EXPECT_TRUE(master->HasPendingOperation());
  // Only station 2 lacks the object, so there is one CREATE. The holders then are stations 2 and
  // 3, which makes two MIGRATE messages.
  ASSERT_EQ(world.outbox.Sent("CREATE").size(), 1u);
  EXPECT_EQ(world.outbox.Sent("CREATE")[0].station, s2->PeekHandle());
  auto sent = world.outbox.Sent("MIGRATE");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(world.outbox.migrationTargets[0], s2->PeekHandle());
  EXPECT_EQ(world.outbox.migrationSets[0], (std::vector<DOHandle>{s2->PeekHandle(), s3->PeekHandle()}));
  // Stands for the target's acceptance. Only now does the object here change its master reference
  // and turn from master into a ready duplica; until then it stays marked as pending.
  migration->SetOutcome(Corvane::Result(Corvane::kOutcomeCallSuccess));
  EXPECT_FALSE(master->HasPendingOperation());
  EXPECT_EQ(master->GetMasterStation().GetHandle(), s2->PeekHandle());
  EXPECT_EQ(master->GetMasterStation().GetVersion(), migration->GetNewVersion());
  EXPECT_EQ(master->GetState(), &DuplicatedObjectStates::DuplicaReady);
  migration->Release();

  // A failed migration leaves the master where it was.
  DuplicatedObject* other = world.AddThing(4);
  auto* failing = new Corvane::MigrationContext(*other, s3->PeekHandle());
  ASSERT_TRUE(failing->StartMigration());
  // Failure clears the pending mark and nothing else, so the object can be used as a master again
  // at once.
  failing->SetOutcome(Corvane::Result(Corvane::kOutcomeErrorTargetStationDisconnect));
  EXPECT_FALSE(other->HasPendingOperation());
  EXPECT_TRUE(other->IsADuplicationMaster());
  failing->Release();
}

/// Kit time that moves on by a step at every reading, so a wait sees its deadline come.
class PassingTime : public Corvane::KitTimeSource {
 public:
  // Steps before returning, so the first reading is 101000 and the next 102000. A deadline 30000
  // ahead of the first is reached thirty readings later, with no real waiting.
  uint64_t ReadMilliseconds() override { return now += kStepMs; }

 private:
  static constexpr uint64_t kStepMs = 1000;
  uint64_t now = 100000;
};

/// A job that runs a test's step once, the way an answer from another station arrives.
class StepJob : public Corvane::Job {
 public:
  explicit StepJob(std::function<void()> step) : step_(std::move(step)) {}
  void Execute() override { step_(); }

 private:
  std::function<void()> step_;
};

TEST_F(EntriesTest, ASynchronousFetchWaitsForItsObjectAndEndsAtItsDeadlineWithoutAnAnswer) {
  world.AddStation(2);
  const DOHandle handle = DOHandle::Make(kThingClass, 13);
  // The master's answer arrives through the scheduler, which only the wait runs here.
  bool answered = false;
  // The answer is queued and not run inside the send, so it arrives while StartFetch is waiting.
  // Other kinds of message are passed over, or they would queue further arrivals.
  world.outbox.onSent = [&](const SentMessage& message) {
    if (message.kind != "FETCH") return;
    kit.GetScheduler().Queue(new StepJob([&] {
      DuplicatedObject* d = DuplicatedObject::MakeDuplica(handle, MasterStationRef(StationHandle(2), 2));
      Corvane::AddToStoreOperation arrive(d, StationHandle(2), false);
      Corvane::ExecuteOperation(*d, arrive);
      answered = true;
    }));
  };
  // The last argument asks for a fetch that waits. StartFetch then returns only when the fetch has
  // ended, so the context can live on the stack.
  Corvane::FetchContext fetch(handle, StationHandle(2), true, true);
  EXPECT_TRUE(fetch.StartFetch());
  EXPECT_TRUE(answered);
  EXPECT_EQ(fetch.GetState(), Corvane::CallContext::kSucceeded);
  ASSERT_NE(world.store.Find(handle), nullptr);
  EXPECT_TRUE(world.store.Find(handle)->HasFlag(DuplicatedObject::kFlagMainRef));
  EXPECT_EQ(world.core.GetPendingFetchCount(), 0u);

  // A master that never answers: the wait ends as the fetch expires.
  world.outbox.onSent = nullptr;
  // The time source comes before the scope that installs it and the context after both, so on the
  // way out the context goes first and the source last.
  PassingTime time;
  Corvane::ScopedKitTimeSource useTime(&time);
  Corvane::FetchContext silent(DOHandle::Make(kThingClass, 14), StationHandle(2), true, true);
  EXPECT_FALSE(silent.StartFetch());
  EXPECT_EQ(silent.GetState(), Corvane::CallContext::kFailed);
  EXPECT_EQ(silent.GetOutcome().GetCode(), Corvane::kOutcomeExpired);
  EXPECT_EQ(world.core.GetPendingFetchCount(), 0u);
  // The outbox was not cleared in between: one FETCH for each of the two fetches, so waiting does
  // not send the request again.
  EXPECT_EQ(world.outbox.Sent("FETCH").size(), 2u);
}

TEST_F(EntriesTest, ASynchronousFetchStartedInsideADispatchGoesOnWithoutWaiting) {
  world.AddStation(2);
  const DOHandle handle = DOHandle::Make(kThingClass, 15);
  Corvane::FetchContext fetch(handle, StationHandle(2), true, true);
  // Starts as true so that the check for false can pass only if the job ran and StartFetch
  // refused.
  bool started = true;
  uint32_t error = 0;
  auto* job = new StepJob([&] {
    started = fetch.StartFetch();
    // Read inside the job, directly after the call, before anything the scheduler runs later can
    // set another code.
    error = Corvane::GetLastErrorCode();
  });
  // Keeps the job alive past its own execution, since RunUntilCompleted still has to look at it;
  // released afterwards.
  job->AddRef();
  kit.GetScheduler().Queue(job);
  ASSERT_TRUE(kit.RunUntilCompleted(job));
  job->Release();
  // False here means that the wait was refused, not that the fetch failed. The request has been
  // sent, and a later arrival still completes it, so the context must stay alive until then.
  EXPECT_FALSE(started);
  EXPECT_EQ(error, Corvane::kErrorInvalidWait);
  EXPECT_EQ(fetch.GetState(), Corvane::CallContext::kCallInProgress);  // the fetch itself goes on
  ASSERT_EQ(world.outbox.Sent("FETCH").size(), 1u);
  DuplicatedObject* d = DuplicatedObject::MakeDuplica(handle, MasterStationRef(StationHandle(2), 2));
  Corvane::AddToStoreOperation arrive(d, StationHandle(2), false);
  Corvane::ExecuteOperation(*d, arrive);
  EXPECT_EQ(fetch.GetState(), Corvane::CallContext::kSucceeded);
}

TEST_F(EntriesTest, ACallContextGoneInProgressEndsCancelledAndLetsItsObjectGo) {
  world.AddStation(2);
  DuplicatedObject* master = world.AddThing(16);
  {
    Corvane::FetchContext fetch(DOHandle::Make(kThingClass, 17), StationHandle(2), true);
    ASSERT_TRUE(fetch.StartFetch());
    EXPECT_EQ(world.core.GetPendingFetchCount(), 1u);
    // Leaving the block destroys the migration first and then the fetch, both still in progress.
    // Each must undo its hold: the mark on the master, and the entry in the core's pending
    // fetches, which would otherwise point to a dead context.
    Corvane::MigrationContext migration(*master, StationHandle(2));
    ASSERT_TRUE(migration.StartMigration());
    EXPECT_TRUE(master->HasPendingOperation());
  }
  EXPECT_EQ(world.core.GetPendingFetchCount(), 0u);
  EXPECT_FALSE(master->HasPendingOperation());
  EXPECT_TRUE(master->IsADuplicationMaster());
}

TEST_F(EntriesTest, ASynchronousMigrationWaitsForTheStationsAnswer) {
  DuplicatedObject* s2 = world.AddStation(2);
  DuplicatedObject* master = world.AddThing(18);
  Corvane::MigrationContext* answering = nullptr;
  world.outbox.onSent = [&](const SentMessage& message) {
    if (message.kind != "MIGRATE" || answering == nullptr) return;
    // Taken once and set to null, so a migration that sends several MIGRATE messages is answered
    // once. The second part relies on this too: the callback stays installed, but with nothing to
    // answer it leaves that migration silent.
    Corvane::MigrationContext* migration = std::exchange(answering, nullptr);
    kit.GetScheduler().Queue(new StepJob([migration] { migration->SetOutcome(Corvane::Result(Corvane::kOutcomeCallSuccess)); }));
  };
  Corvane::MigrationContext migration(*master, s2->PeekHandle(), true);
  // Set only now because the callback is installed before the context exists, and before the start
  // because the message goes out during it.
  answering = &migration;
  EXPECT_TRUE(migration.StartMigration());
  EXPECT_EQ(migration.GetState(), Corvane::CallContext::kSucceeded);
  EXPECT_EQ(master->GetMasterStation().GetHandle(), s2->PeekHandle());
  EXPECT_FALSE(master->HasPendingOperation());

  // Unanswered until the deadline its caller gave: it expires and the master stays here.
  DuplicatedObject* other = world.AddThing(19);
  PassingTime time;
  Corvane::ScopedKitTimeSource useTime(&time);
  Corvane::MigrationContext silent(*other, s2->PeekHandle(), true);
  // Read from the passing clock, which moves 1000 at each reading, so the deadline comes about
  // five readings later.
  silent.SetDeadline(Corvane::GetKitTime() + 5000);
  EXPECT_FALSE(silent.StartMigration());
  EXPECT_EQ(silent.GetOutcome().GetCode(), Corvane::kOutcomeExpired);
  EXPECT_TRUE(other->IsADuplicationMaster());
  EXPECT_FALSE(other->HasPendingOperation());
}

}  // namespace
}  // namespace objects_test
