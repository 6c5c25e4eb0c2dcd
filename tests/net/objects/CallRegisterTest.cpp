// The call register: ids 1, 2, 3 … that wrap to 1 and skip the ids still held, a full
// register that refuses a call before anything is sent, expiry one millisecond after the
// deadline, the calls of one vanished station failed and the others kept, answers found
// by id, and visits that survive calls leaving meanwhile.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/calls/CallRegister.h"
#include "net/objects/protocol/RMCContext.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::CallContext;
using Corvane::RMCContext;

constexpr uint16_t kRegisterMethod = 4;

/// A registered call of a kind on an object, aimed at a station.
class KindCall : public Corvane::DOCallContext {
 public:
  KindCall(uint32_t kind, DOHandle station, DOHandle object) : DOCallContext(station, false), kind_(kind) {
    SetTargetObject(object);
    Start();
  }
  uint32_t GetKind() const override { return kind_; }

 private:
  uint32_t kind_;
};

class CallRegisterTest : public ::testing::Test {
 protected:
  CallRegisterTest() {
    world.AddStation(2);
    world.AddStation(3);
  }
  /// A call in progress aimed at the station, registered.
  std::unique_ptr<RMCContext> Prepare(DOHandle station) {
    auto call = std::make_unique<RMCContext>(station, false);
    EXPECT_TRUE(call->PrepareCall(DOHandle::Make(kThingClass, 1), kRegisterMethod));
    return call;
  }

  DispatchedCore kit;
  ObjectWorld world;
  Corvane::CallRegister calls{kit.GetScheduler()};
};

TEST_F(CallRegisterTest, IdsCountFromOneWrapPastTheLastToOneAndSkipTheOnesStillHeld) {
  std::vector<std::unique_ptr<RMCContext>> held;
  for (uint16_t expected : {1, 2, 3}) {
    held.push_back(Prepare(StationHandle(2)));
    EXPECT_EQ(held.back()->GetCallID(), expected);
  }
  // Ids 1 and 3 stay held; the others come and go until the count wraps.
  held.erase(held.begin() + 1);
  for (uint32_t id = 4; id <= 0xFFFF; ++id) {
    auto passing = Prepare(StationHandle(2));
    ASSERT_EQ(passing->GetCallID(), id);
  }
  EXPECT_EQ(Prepare(StationHandle(2))->GetCallID(), 2);  // 1 is held
  EXPECT_EQ(Prepare(StationHandle(2))->GetCallID(), 4);  // 3 is held
  EXPECT_EQ(calls.GetCount(), 2u);
  EXPECT_EQ(held[0]->GetRefCount(), 2);  // the register holds one
}

TEST_F(CallRegisterTest, WithEveryIdHeldACallIsRefusedAndNothingIsSent) {
  std::vector<std::unique_ptr<RMCContext>> held;
  // No target station: a station's 16-bit reference counts could not hold this many calls.
  for (uint32_t i = 0; i < Corvane::CallRegister::kMaxCalls; ++i) held.push_back(Prepare(DOHandle()));
  ASSERT_EQ(calls.GetCount(), Corvane::CallRegister::kMaxCalls);
  RMCContext refused(StationHandle(2), false);
  Corvane::SignalErrorCode(0);
  EXPECT_FALSE(refused.PrepareCall(DOHandle::Make(kThingClass, 1), kRegisterMethod));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorInvalidOperation);
  EXPECT_EQ(refused.GetCallID(), 0);
  EXPECT_EQ(refused.GetState(), CallContext::kFailed);  // no wait hangs on it
  EXPECT_FALSE(refused.Send());
  EXPECT_TRUE(world.outbox.Sent("MESSAGE").empty());
  // One call leaving frees its id for the next.
  const uint16_t freed = held[100]->GetCallID();
  held[100].reset();
  RMCContext next(StationHandle(2), false);
  ASSERT_TRUE(next.PrepareCall(DOHandle::Make(kThingClass, 1), kRegisterMethod));
  EXPECT_EQ(next.GetCallID(), freed);
}

TEST_F(CallRegisterTest, ACallExpiresOneMillisecondAfterItsDeadlineAndOneWithoutNeverDoes) {
  kit_test::ManualTimeSource clock;
  Corvane::ScopedKitTimeSource useClock(&clock);
  auto timed = Prepare(StationHandle(2));
  auto untimed = Prepare(StationHandle(2));
  const uint64_t now = Corvane::GetKitTime();
  timed->SetDeadline(now);
  calls.CheckExpiredCalls(0);
  EXPECT_EQ(timed->GetState(), CallContext::kCallInProgress);
  clock.now += 1;
  calls.CheckExpiredCalls(0);
  EXPECT_EQ(timed->GetState(), CallContext::kFailed);
  EXPECT_EQ(timed->GetOutcome().GetCode(), Corvane::kOutcomeErrorCallTimeout);
  clock.now += 1000000;
  calls.CheckExpiredCalls(0);
  EXPECT_EQ(untimed->GetState(), CallContext::kCallInProgress);
  EXPECT_EQ(calls.GetCount(), 1u);
}

TEST_F(CallRegisterTest, TheExpiryJobRunsOnTheSchedulerAtItsPeriod) {
  // The kit's own clock: the scheduler's dispatches take real time.
  auto timed = Prepare(StationHandle(2));
  timed->SetDeadline(Corvane::GetKitTime());
  calls.StartExpiryJob();
  for (int i = 0; i < DispatchedCore::kMaxDispatches && timed->GetState() == CallContext::kCallInProgress; ++i) {
    kit.GetScheduler().Dispatch(DispatchedCore::kDispatchMs, Corvane::Scheduler::kKeepDispatching);
  }
  EXPECT_EQ(timed->GetOutcome().GetCode(), Corvane::kOutcomeErrorCallTimeout);
}

TEST_F(CallRegisterTest, AVanishedStationFailsExactlyTheCallsAimedAtIt) {
  auto toTwo = Prepare(StationHandle(2));
  auto alsoToTwo = Prepare(StationHandle(2));
  auto toThree = Prepare(StationHandle(3));
  calls.QueueCancelCallToStation(StationHandle(2));
  EXPECT_EQ(toTwo->GetState(), CallContext::kCallInProgress);  // the job has not run yet
  ASSERT_TRUE(kit.RunUntilIdle());
  for (RMCContext* call : {toTwo.get(), alsoToTwo.get()}) {
    EXPECT_EQ(call->GetState(), CallContext::kFailed);
    EXPECT_EQ(call->GetOutcome().GetCode(), Corvane::kOutcomeErrorTargetStationDisconnect);
  }
  EXPECT_EQ(toThree->GetState(), CallContext::kCallInProgress);
  EXPECT_EQ(calls.GetCount(), 1u);
}

/// A call that, told of a core error, ends the call registered after it: the visit must
/// neither break nor visit the gone one.
class EndingNeighbour : public RMCContext {
 public:
  using RMCContext::RMCContext;
  void OnCoreError(uint32_t code) override {
    heard.push_back(code);
    if (neighbour != nullptr) neighbour->CompleteUnknown(kCancelled);
  }
  RMCContext* neighbour = nullptr;
  std::vector<uint32_t> heard;
};

TEST_F(CallRegisterTest, AnswersFindTheirCallByIdAndAVisitSurvivesCallsLeavingDuringIt) {
  EndingNeighbour first(StationHandle(2), false);
  ASSERT_TRUE(first.PrepareCall(DOHandle::Make(kThingClass, 1), kRegisterMethod));
  EndingNeighbour second(StationHandle(2), false);
  ASSERT_TRUE(second.PrepareCall(DOHandle::Make(kThingClass, 1), kRegisterMethod));
  EndingNeighbour third(StationHandle(2), false);
  ASSERT_TRUE(third.PrepareCall(DOHandle::Make(kThingClass, 1), kRegisterMethod));
  first.neighbour = &second;
  calls.NotifyCoreError(1);
  EXPECT_EQ(first.heard, std::vector<uint32_t>{1});
  EXPECT_TRUE(second.heard.empty());
  EXPECT_EQ(third.heard, std::vector<uint32_t>{1});
  EXPECT_EQ(second.GetState(), CallContext::kCancelled);

  Corvane::DOCallContext* found = calls.Find(third.GetCallID());
  ASSERT_EQ(found, &third);
  EXPECT_EQ(third.GetRefCount(), 3);  // the caller's, the register's and the finder's
  found->Release();
  EXPECT_EQ(calls.Find(second.GetCallID() == 0 ? 2 : 0), nullptr);  // an id no call holds
}

TEST_F(CallRegisterTest, FetchesAndMigrationsAreFoundByObjectAndStationAndFetchesCompleteByObject) {
  DuplicatedObject* a = world.AddThing(5);
  DuplicatedObject* b = world.AddThing(6);
  KindCall fetchA(Corvane::DOCallContext::kKindFetch, StationHandle(2), a->PeekHandle());
  KindCall fetchB(Corvane::DOCallContext::kKindFetch, StationHandle(3), b->PeekHandle());
  KindCall migrationA(Corvane::DOCallContext::kKindMigration, StationHandle(3), a->PeekHandle());
  for (Corvane::DOCallContext* call : {static_cast<Corvane::DOCallContext*>(&fetchA), static_cast<Corvane::DOCallContext*>(&fetchB),
                                       static_cast<Corvane::DOCallContext*>(&migrationA)}) {
    ASSERT_TRUE(calls.Register(*call));
  }

  struct Lookup {
    DOHandle object;
    DOHandle station;
    Corvane::DOCallContext* fetch;
    bool migrating;
  };
  const Lookup lookups[] = {
      {a->PeekHandle(), DOHandle(), &fetchA, true},
      {a->PeekHandle(), StationHandle(2), &fetchA, false},
      {a->PeekHandle(), StationHandle(3), nullptr, true},
      {b->PeekHandle(), DOHandle(), &fetchB, false},
      {b->PeekHandle(), StationHandle(2), nullptr, false},
  };
  for (const Lookup& l : lookups) {
    Corvane::DOCallContext* found = calls.FindPendingFetch(l.object, l.station);
    EXPECT_EQ(found, l.fetch);
    if (found != nullptr) found->Release();
    EXPECT_EQ(calls.HasPendingMigration(l.object, l.station), l.migrating);
  }

  // The object arrived: its fetches succeed, the migration and the other fetch go on.
  calls.CompleteFetches(a->PeekHandle(), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(fetchA.GetState(), CallContext::kSucceeded);
  EXPECT_EQ(migrationA.GetState(), CallContext::kCallInProgress);
  calls.CompleteFetches(b->PeekHandle(), Corvane::kOutcomeErrorLocalStationLeaving);
  EXPECT_EQ(fetchB.GetState(), CallContext::kFailed);
  EXPECT_EQ(fetchB.GetOutcome().GetCode(), Corvane::kOutcomeErrorLocalStationLeaving);
  EXPECT_EQ(calls.FindPendingFetch(a->PeekHandle(), DOHandle()), nullptr);
  migrationA.Cancel(CallContext::kCancelled);
}

}  // namespace
}  // namespace objects_test
