// References and operations from a scheduler worker thread while the main thread resolves
// and releases references to the same object: every count comes back to where it was; a
// synchronous fetch and a synchronous remote call on the main thread wait for the answer a
// worker brings.

#include <gtest/gtest.h>

#include <atomic>

#include "net/kit/core/Core.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/FetchContext.h"
#include "net/objects/calls/CallRegister.h"
#include "net/objects/protocol/RMCContext.h"
#include "platform/threads/Thread.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

// Must stay even: ChurnJob adds on even rounds and removes on odd ones, so 2000 rounds make 1000
// matched pairs and leave the duplication set empty.
constexpr int kRounds = 2000;
// Bounded: a job that never runs fails instead of hanging.
constexpr int kMaxWaitMs = 20000;

struct ChurnJob : Corvane::Job {
  ChurnJob(DOHandle object, DOHandle station) : object(object), station(station) {}
  void Execute() override {
    for (int i = 0; i < kRounds; ++i) {
      // Declared before the operation, so it is destroyed after it and the object stays referenced
      // while the change runs.
      Corvane::RefTemplate<> ref(object);
      Corvane::ChangeDupSetOperation change(ref.Get(), station, i % 2 == 0, 0, false);
      Corvane::ExecuteOperation(*ref.Get(), change);
    }
    // Stored last, with release order; the main thread's acquire load then also sees everything
    // the loop wrote.
    done.store(true, std::memory_order_release);
  }
  DOHandle object;
  DOHandle station;
  std::atomic<bool> done{false};
};

/// A master's answer to a fetch: the whole object arrives from its station.
struct ArrivalJob : Corvane::Job {
  ArrivalJob(DOHandle object, DOHandle master) : object(object), master(master) {}
  void Execute() override {
    // The duplica names the remote station as its master, so the local side receives the object
    // rather than owning it.
    DuplicatedObject* d = DuplicatedObject::MakeDuplica(object, Corvane::MasterStationRef(master, 2));
    Corvane::AddToStoreOperation arrive(d, master, false);
    Corvane::ExecuteOperation(*d, arrive);
  }
  DOHandle object;
  DOHandle master;
};

TEST(ObjectThreads, AWorkersOperationsAndTheMainThreadsReferencesLeaveTheCountsWhole) {
  Corvane::SetSchedulerThreadEnabled(true);
  Corvane::SetThreadSafetyEnabled(false);
  Corvane::Core* core = Corvane::Core::Acquire();
  ASSERT_TRUE(core->GetScheduler()->HasRunningWorkers());
  {
    // The inner scope destroys the world before ReleaseInstance, because the world's call register
    // holds a reference to the core's scheduler.
    ObjectWorld world;
    DuplicatedObject* station = world.AddStation(2);
    DuplicatedObject* object = world.AddThing(1);
    // Taken before the job is queued: the published station may already carry references, so the
    // test compares against this baseline and not a fixed number.
    uint16_t stationTotal = station->GetTotalReferences();
    auto* job = new ChurnJob(object->PeekHandle(), station->PeekHandle());
    // The test's own reference keeps the job alive after the scheduler has finished with it, so
    // that done can still be polled; the Release below gives it back.
    job->AddRef();
    core->GetScheduler()->Queue(job);
    for (int i = 0; i < kRounds; ++i) {
      // Both references die at the end of each round, while the worker may be counting on the same
      // two objects.
      Corvane::RefTemplate<> user(object->PeekHandle(), Corvane::DORef::kUser);
      Corvane::RefTemplate<> system(station->PeekHandle());
    }
    for (int waited = 0; !job->done.load(std::memory_order_acquire) && waited < kMaxWaitMs; ++waited) platform::SleepMs(1);
    ASSERT_TRUE(job->done.load());
    job->Release();
    Corvane::MainLockHold hold;
    // A total of 1 with 0 system references means that the one left is not a system reference.
    EXPECT_EQ(object->GetTotalReferences(), 1);
    EXPECT_EQ(object->GetSystemReferences(), 0);
    EXPECT_EQ(station->GetTotalReferences(), stationTotal);
    EXPECT_TRUE(object->GetDuplicationSet().IsEmpty());
    // One message is expected for each add and remove pair: 2000 / 2 = 1000.
    EXPECT_EQ(world.outbox.sent.size(), static_cast<size_t>(kRounds / 2));
  }
  Corvane::Core::ReleaseInstance();
  Corvane::SetSchedulerThreadEnabled(false);
}

TEST(ObjectThreads, ASynchronousFetchOnTheMainThreadGetsItsAnswerFromAWorker) {
  Corvane::SetSchedulerThreadEnabled(true);
  Corvane::SetThreadSafetyEnabled(true);
  Corvane::Core* core = Corvane::Core::Acquire();
  ASSERT_TRUE(core->GetScheduler()->HasRunningWorkers());
  {
    ObjectWorld world;
    world.AddStation(2);
    // Only a handle: nothing creates the object here, so finding it in the store later proves that
    // the worker's job brought it.
    const DOHandle handle = DOHandle::Make(kThingClass, 1);
    // The master's answer: the object arrives, on the worker, while the main thread waits.
    world.outbox.onSent = [&](const SentMessage& message) {
      if (message.kind == "FETCH") core->GetScheduler()->Queue(new ArrivalJob(handle, StationHandle(2)));
    };
    Corvane::FetchContext fetch(handle, StationHandle(2), true, true);
    fetch.SetDeadline(Corvane::GetKitTime() + kMaxWaitMs);
    EXPECT_TRUE(fetch.StartFetch());
    // Taken once the blocking fetch has returned, and released before the world is torn down
    // because it is declared later.
    Corvane::MainLockHold hold;
    EXPECT_EQ(fetch.GetState(), Corvane::CallContext::kSucceeded);
    ASSERT_NE(world.store.Find(handle), nullptr);
    EXPECT_EQ(world.core.GetPendingFetchCount(), 0u);
    world.outbox.onSent = nullptr;
  }
  Corvane::Core::ReleaseInstance();
  Corvane::SetThreadSafetyEnabled(false);
  Corvane::SetSchedulerThreadEnabled(false);
}

/// The callee's answer to a remote call, read on the worker.
struct ResponseJob : Corvane::Job {
  // Carries the call's id instead of a pointer, so a job that runs after the call has left the
  // register finds null and drops its answer.
  ResponseJob(uint16_t callId, uint32_t value) : callId(callId), value(value) {}
  void Execute() override {
    Corvane::DOCallContext* call = Corvane::CallRegister::GetInstance()->Find(callId);
    if (call == nullptr) return;
    Corvane::ByteStream response;
    // The outcome goes first and the value after it, since AnsweringThing extracts just one
    // uint32_t, the value, from what follows.
    response.AppendValue<uint32_t>(Corvane::kOutcomeCallSuccess);
    response.AppendValue<uint32_t>(value);
    call->ProcessResponse(response);
    call->Release();
  }
  uint16_t callId;
  uint32_t value;
};

constexpr uint16_t kThreadMethod = 3;
// Differs from the 0 that the answer variable starts with, so an unwritten return slot cannot pass
// for a reply.
constexpr uint32_t kThreadAnswer = 77;

class AnsweringThing : public TestClass {
 public:
  // Class id 20 + 1 = 21 keeps this class apart from the world's own thing class.
  AnsweringThing() : TestClass(kThingClass + 1, u"Answering") {}
  bool ReadRMCReturn(Corvane::RMCReturn& call) override {
    // Slot 0 is the address the test passed to AddReturnSlot, so the worker writes straight into
    // the main thread's local variable, and a failed extraction is reported to the caller.
    return call.GetResponseStream()->ExtractValue(*static_cast<uint32_t*>(call.GetReturnSlot(0)));
  }
};

TEST(ObjectThreads, ASynchronousCallBlocksTheMainThreadOnItsEventUntilAWorkerReadsTheAnswer) {
  Corvane::SetSchedulerThreadEnabled(true);
  Corvane::SetThreadSafetyEnabled(true);
  Corvane::Core* core = Corvane::Core::Acquire();
  ASSERT_TRUE(core->GetScheduler()->HasRunningWorkers());
  {
    ObjectWorld world;
    AnsweringThing answering;
    Corvane::CallRegister calls(*core->GetScheduler());
    world.AddStation(2);
    Corvane::RMCContext call(StationHandle(2), true);
    ASSERT_TRUE(call.PrepareCall(DOHandle::Make(kThingClass + 1, 1), kThreadMethod));
    uint32_t answer = 0;
    call.AddReturnSlot(&answer);
    // Answers every message whatever its kind, and reads the call id only at the moment of
    // sending.
    world.outbox.onSent = [&](const SentMessage&) {
      core->GetScheduler()->Queue(new ResponseJob(call.GetCallID(), kThreadAnswer));
    };
    call.SetDeadline(Corvane::GetKitTime() + kMaxWaitMs);
    calls.StartExpiryJob();  // a lost answer fails the call instead of hanging the test
    EXPECT_TRUE(call.Call());
    Corvane::MainLockHold hold;
    EXPECT_EQ(answer, kThreadAnswer);
    EXPECT_EQ(calls.GetCount(), 0u);
    // The callback captures call by reference, and call is destroyed before the world, whose
    // destructor still deletes objects and could send messages.
    world.outbox.onSent = nullptr;
  }
  Corvane::Core::ReleaseInstance();
  // The switches outlive the core, so they are put back for whichever test runs next.
  Corvane::SetThreadSafetyEnabled(false);
  Corvane::SetSchedulerThreadEnabled(false);
}

}  // namespace
}  // namespace objects_test
