/*
 * Follows a CallContext from idle through in progress to succeeded, failed or cancelled, and
 * checks what each change sets off. Ending a call runs its callbacks, may drop a reference and
 * takes the call out of the CallContextRegister. Journal and Counted record which callbacks ran
 * and in what order. Tests that need a scheduler or the register switch off the scheduler thread
 * and thread safety before acquiring the core, drive the work from their own thread, and restore
 * the settings after releasing it.
 */
#include "net/kit/calls/CallContext.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "net/kit/errors/LastError.h"
#include "net/kit/calls/CallContextRegister.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/jobs/Job.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/kit/time/KitClock.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/kit/RecordingLogDevice.h"

namespace {

using Corvane::CallContext;
using Corvane::Result;

// Records the callbacks it is given, in order.
struct Journal {
  void Note(int value) { notes.push_back(value); }
  // Adds the call's state to 100, so a note shows both that the callback ran and which state it
  // saw.
  static void First(CallContext* context, void* journal) {
    static_cast<Journal*>(journal)->notes.push_back(100 + static_cast<int>(context->GetState()));
  }
  static void Second(CallContext*, void* journal) { static_cast<Journal*>(journal)->notes.push_back(200); }
  std::vector<int> notes;
};

TEST(KitCallContext, CallbacksRunOnceInListOrderWhenTheCallEnds) {
  Journal journal;
  CallContext context;
  EXPECT_EQ(context.GetState(), CallContext::kIdle);
  // The last argument picks the end of the list: true appends and false puts the callback in
  // front, so First runs before Second although it is registered later.
  context.RegisterCallback(&Journal::Second, &journal, true);
  context.RegisterCallback(&Journal::First, &journal, false);  // at the front
  ASSERT_TRUE(context.Start());
  EXPECT_TRUE(journal.notes.empty());
  EXPECT_FALSE(context.Start());  // already in progress
  context.SetFailure(Result(Corvane::kOutcomeErrorCallTimeout));
  // 103 is 100 plus the failed state, so the state has already changed when the callbacks run.
  EXPECT_EQ(journal.notes, (std::vector<int>{103, 200}));
  EXPECT_EQ(context.GetOutcome().GetCode(), Corvane::kOutcomeErrorCallTimeout);
  // Starting again resets: the callbacks are gone and the outcome is unknown again.
  context.SetDeadline(5000);
  ASSERT_TRUE(context.Start());
  EXPECT_EQ(context.GetCallbackCount(), 0u);
  EXPECT_EQ(context.GetDeadline(), 0u);
  EXPECT_EQ(context.GetOutcome().GetCode(), Corvane::kOutcomeUnknown);
  context.SetOutcome(Result(Corvane::kOutcomeSuccess));
  EXPECT_EQ(context.GetState(), CallContext::kSucceeded);
  // Still the two notes from the first run: ending the call a second time found no callbacks to
  // invoke.
  EXPECT_EQ(journal.notes.size(), 2u);
}

TEST(KitCallContext, ResetAndCancelFollowTheAllowedChanges) {
  CallContext context;
  ASSERT_TRUE(context.Start());
  // Clears the last error, so the code read below can only come from the refused Reset.
  Corvane::SignalErrorCode(0);
  EXPECT_FALSE(context.Reset());
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorInvalidOperation);
  // A call can be cancelled only through its handler; without one the request is refused and the
  // call stays in progress.
  EXPECT_FALSE(context.Cancel(CallContext::kCancelled));  // no cancel handler
  Journal journal;
  context.SetCancelHandler(new Corvane::Callback<Journal, int>(&journal, &Journal::Note, 9));
  EXPECT_FALSE(context.Cancel(CallContext::kIdle));  // not a change from in progress
  EXPECT_TRUE(context.Cancel(CallContext::kCancelled));
  EXPECT_EQ(context.GetState(), CallContext::kCancelled);
  EXPECT_EQ(journal.notes, (std::vector<int>{9}));
  // On a call that has already ended, Cancel reports success without running the handler again, so
  // a caller may repeat it.
  EXPECT_TRUE(context.Cancel(CallContext::kCancelled));  // terminal: nothing more
  EXPECT_EQ(journal.notes.size(), 1u);
  EXPECT_TRUE(context.Reset());
  EXPECT_EQ(context.GetState(), CallContext::kIdle);
  EXPECT_TRUE(context.Reset());
}

TEST(KitCallContext, FlagsAndReleaseOnCompletion) {
  auto* context = new CallContext;
  context->AddFlags(CallContext::kUnreliable);
  // The unreliable flag is valid only together with the one-way flag.
  EXPECT_FALSE(context->AreFlagsValid());
  context->AddFlags(CallContext::kOneWay);
  EXPECT_TRUE(context->AreFlagsValid());
  EXPECT_TRUE(context->HasFlags(CallContext::kUnreliable | CallContext::kOneWay));
  context->ClearFlags(CallContext::kUnreliable);
  // HasFlags asks for all the given flags: the one-way flag is still set, but that is not enough.
  EXPECT_FALSE(context->HasFlags(CallContext::kUnreliable | CallContext::kOneWay));
  // Completion drops one reference because of the flag set below. This second one keeps the
  // context alive, so its count can be read afterwards.
  context->AddRef();
  context->AddFlags(CallContext::kReleaseOnCompletion);
  ASSERT_TRUE(context->Start());
  context->SetSuccess(Result(Corvane::kOutcomeSuccess));
  EXPECT_EQ(context->GetRefCount(), 1u);  // the completion let one go
  context->Release();
}

TEST(KitCallbackAdapters, TheObjectIsInvokedThenDeletedOrOnlyDeletedWhenTheCallFailed) {
  // Logs its invocation and its destruction, so the log shows both the order and that each object
  // is deleted once. It keeps a reference to the log, which therefore has to outlive the contexts
  // holding these objects.
  struct Counted : Corvane::CallbackRoot {
    explicit Counted(std::vector<std::string>& log, const char* name) : log(log), name(name) {}
    ~Counted() override { log.push_back(std::string("deleted ") + name); }
    void Invoke() override { log.push_back(std::string("invoked ") + name); }
    std::vector<std::string>& log;
    const char* name;
  };
  std::vector<std::string> log;
  {
    CallContext failing;
    failing.Start();
    // InvokeAndDeleteCallback invokes its object whatever the outcome.
    // InvokeOnSuccessAndDeleteCallback skips the invocation after a failure but still deletes, so
    // an object handed over is freed either way.
    failing.RegisterCallback(&Corvane::InvokeAndDeleteCallback, new Counted(log, "a"), true);
    failing.RegisterCallback(&Corvane::InvokeOnSuccessAndDeleteCallback, new Counted(log, "b"), true);
    failing.SetFailure(Result(Corvane::kOutcomeErrorObjectNotFound));
  }
  EXPECT_EQ(log, (std::vector<std::string>{"invoked a", "deleted a", "deleted b"}));
  log.clear();
  CallContext succeeding;
  succeeding.Start();
  succeeding.RegisterCallback(&Corvane::InvokeOnSuccessAndDeleteCallback, new Counted(log, "c"), true);
  succeeding.SetSuccess(Result(Corvane::kOutcomeSuccess));
  EXPECT_EQ(log, (std::vector<std::string>{"invoked c", "deleted c"}));
}

TEST(KitCallContext, DestroyingACallInProgressCancelsIt) {
  Journal journal;
  {
    CallContext context;
    context.Start();
    context.SetCancelHandler(new Corvane::Callback<Journal, int>(&journal, &Journal::Note, 4));
    context.RegisterCallback(&Journal::First, &journal, true);
  }
  // The completion callback runs before the cancel handler: 104 is 100 plus the state it saw, and
  // 4 is the argument bound to the handler. The journal is declared outside the scope because both
  // write to it during the destructor.
  EXPECT_EQ(journal.notes, (std::vector<int>{104, 4}));
}

// A job that completes a call when it runs, or waits for it from inside the dispatch.
class CallJob : public Corvane::Job {
 public:
  CallJob(CallContext& context, bool waitInside) : context_(context), waitInside_(waitInside) {}
  // The waiting variant stores its result and last error for the test to check later. The other
  // one puts itself off twice by 5 and completes the call on its third run, so the waiter has to
  // go through several dispatches.
  void Execute() override {
    if (waitInside_) {
      Corvane::SignalErrorCode(0);
      waited = context_.Wait(100);
      error = Corvane::GetLastErrorCode();
    } else if (++runs < 3) {
      Delay(5);
    } else {
      context_.SetSuccess(Result(Corvane::kOutcomeSuccess));
    }
  }
  int runs = 0;
  // Starts as true, so a false afterwards shows that the inner wait really ran and was refused.
  bool waited = true;
  uint32_t error = 0;

 private:
  CallContext& context_;
  bool waitInside_;
};

TEST(KitCallContextWait, AWaitDrivesTheSchedulerWhenTheKitHasNoThreadOfItsOwn) {
  // Both settings have to be in place before the core is acquired.
  Corvane::SetSchedulerThreadEnabled(false);
  Corvane::SetThreadSafetyEnabled(false);
  Corvane::Core* core = Corvane::Core::Acquire();
  CallContext context;
  EXPECT_FALSE(context.Wait(50));  // idle: not ended
  ASSERT_TRUE(context.Start());
  EXPECT_FALSE(context.Wait(0));  // a poll
  // Queue takes over the reference from new, as the other job shows, which the test never
  // releases. The extra one keeps this job readable after it has run.
  auto* inside = new CallJob(context, true);
  inside->AddRef();
  core->GetScheduler()->Queue(inside);
  core->GetScheduler()->Queue(new CallJob(context, false));
  // No other thread dispatches here, so the wait must run the queued jobs itself or it would never
  // return.
  EXPECT_TRUE(context.Wait(CallContext::kWaitForever));
  EXPECT_EQ(context.GetState(), CallContext::kSucceeded);
  EXPECT_FALSE(inside->waited);
  // Waiting from inside a dispatch is refused with its own error code, distinct from a timeout.
  EXPECT_EQ(inside->error, Corvane::kErrorInvalidWait);
  inside->Release();

  CallContext never;
  never.Start();
  Corvane::SignalErrorCode(0);
  EXPECT_FALSE(never.Wait(30));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorTimeout);
  // A timed-out wait leaves the call in progress. Ending it here keeps its destructor from
  // cancelling it after the core has gone.
  never.SetFailure(Result(Corvane::kOutcomeErrorCallTimeout));
  Corvane::Core::ReleaseInstance();
  Corvane::SetSchedulerThreadEnabled(true);
  Corvane::SetThreadSafetyEnabled(true);
  // Acquiring the core with thread safety off also turned the threaded mode off, so it is restored
  // separately for later tests.
  Corvane::SetThreadedMode(true);
}

}  // namespace

namespace {

TEST(KitCallContextRegister, StartedCallsAreFoundByKeyAndFailWhenTheirDeadlinePasses) {
  // Kit time moves only when the test changes source.now, so whether a deadline has passed does
  // not depend on how fast the test runs.
  kit_test::ManualTimeSource source;
  Corvane::ScopedKitTimeSource use(&source);
  Corvane::SetSchedulerThreadEnabled(false);
  Corvane::SetThreadSafetyEnabled(false);
  Corvane::Core* core = Corvane::Core::Acquire();
  Corvane::CallContextRegister* calls = core->GetCallContextRegister();
  ASSERT_NE(calls, nullptr);
  CallContext due, later, undated;
  ASSERT_TRUE(due.StartAndRegister());
  ASSERT_TRUE(later.StartAndRegister());
  // Gets no deadline and keeps the 0 that Start leaves, which the expiry check must not take for a
  // time long past.
  ASSERT_TRUE(undated.StartAndRegister());
  EXPECT_EQ(later.GetRegisterKey(), due.GetRegisterKey() + 1);
  EXPECT_EQ(calls->Find(due.GetRegisterKey()), &due);
  const uint64_t now = Corvane::GetKitTime();
  due.SetDeadline(now);
  later.SetDeadline(now + 1000);
  calls->CheckExpiredCalls(0);
  EXPECT_EQ(due.GetState(), CallContext::kCallInProgress);  // a deadline of now has not passed
  source.now += 100;  // the expiry job's period
  // Runs the register's periodic job on this thread. The deadline of due now lies in the past,
  // while later still has time left and stays registered.
  core->GetScheduler()->Dispatch(Corvane::Scheduler::kNoTimeout, 0);
  EXPECT_EQ(due.GetState(), CallContext::kFailed);
  EXPECT_EQ(due.GetOutcome().GetCode(), Corvane::kOutcomeExpired);
  // A key of 0 means the call is not registered; the register dropped it as it failed.
  EXPECT_EQ(due.GetRegisterKey(), 0u);
  EXPECT_EQ(calls->Find(later.GetRegisterKey()), &later);
  EXPECT_EQ(calls->GetCount(), 2u);
  later.SetSuccess(Result(Corvane::kOutcomeSuccess));  // leaving the call unregisters it
  EXPECT_EQ(calls->GetCount(), 1u);
  {
    kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
    Corvane::Core::ReleaseInstance();  // the register goes with the core
    ASSERT_EQ(recording.Lines().size(), 1u);
    EXPECT_EQ(recording.Lines()[0], u"(Error) Canceling pending calls on teardown.");
  }
  // The teardown cancels what is still registered but does not delete it: the context is a local
  // of this test and can still be read.
  EXPECT_EQ(undated.GetState(), CallContext::kCancelled);
  Corvane::SetSchedulerThreadEnabled(true);
  Corvane::SetThreadSafetyEnabled(true);
  Corvane::SetThreadedMode(true);
}

// A call in progress fails if its end point has the given address, or if its connection key equals
// a given key other than 0. Either match is enough.
TEST(KitCallContextRegister, CallsOnAVanishedEndPointOrItsConnectionFailAndOthersStay) {
  Corvane::SetSchedulerThreadEnabled(false);
  Corvane::SetThreadSafetyEnabled(false);
  Corvane::Core* core = Corvane::Core::Acquire();
  Corvane::CallContextRegister* calls = core->GetCallContextRegister();
  ASSERT_NE(calls, nullptr);
  // The register only compares end-point addresses: two distinct ones stand in here.
  alignas(8) static char gone[8], kept[8];
  auto* goneEndPoint = reinterpret_cast<Corvane::EndPoint*>(gone);
  auto* keptEndPoint = reinterpret_cast<Corvane::EndPoint*>(kept);
  struct Case {
    Corvane::EndPoint* endPoint;
    uint32_t connectionKey;
    bool started;
    CallContext::State expected;
  };
  const Case cases[] = {
      {goneEndPoint, 0, true, CallContext::kFailed},     // sent over it
      {keptEndPoint, 7, true, CallContext::kFailed},     // another end point of that connection
      {keptEndPoint, 8, true, CallContext::kCallInProgress},
      {nullptr, 0, true, CallContext::kCallInProgress},  // no end point: a key of 0 matches nothing
      {goneEndPoint, 7, false, CallContext::kIdle},      // not in progress
  };
  CallContext contexts[std::size(cases)];
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The end point is set before the start, so it has to survive the reset that Start performs.
    contexts[i].SetEndPoint(cases[i].endPoint, cases[i].connectionKey);
    if (cases[i].started) {
      ASSERT_TRUE(contexts[i].StartAndRegister());
    }
  }
  calls->CancelCallsOnEndPoint(goneEndPoint, 7);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(contexts[i].GetState(), cases[i].expected);
    if (cases[i].expected == CallContext::kFailed) {
      EXPECT_EQ(contexts[i].GetOutcome().GetCode(), Corvane::kOutcomeEndPointGone);
      EXPECT_EQ(contexts[i].GetRegisterKey(), 0u);
    }
  }
  EXPECT_EQ(calls->GetCount(), 2u);
  // With a key of 0 only the address counts. Context 2 fails because its end point matches;
  // context 3 has a key of 0 as well, but no end point, and must be left alone.
  calls->CancelCallsOnEndPoint(keptEndPoint, 0);
  EXPECT_EQ(contexts[2].GetState(), CallContext::kFailed);
  EXPECT_EQ(contexts[3].GetState(), CallContext::kCallInProgress);
  // Ends the last registered call, so releasing the core finds nothing left to cancel.
  contexts[3].SetSuccess(Result(Corvane::kOutcomeSuccess));
  Corvane::Core::ReleaseInstance();
  Corvane::SetSchedulerThreadEnabled(true);
  Corvane::SetThreadSafetyEnabled(true);
  Corvane::SetThreadedMode(true);
}

}  // namespace
