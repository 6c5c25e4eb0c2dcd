#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "net/kit/calls/CallContext.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/threads/ThreadedMode.h"
#include "platform/threads/Thread.h"

namespace {

struct FlagJob : Corvane::Job {
  void Execute() override { ran.store(true, std::memory_order_release); }
  std::atomic<bool> ran{false};
};

// Bounded: a run that never happens fails instead of hanging.
constexpr int kMaxTurns = 200;

TEST(KitSchedulerThreads, AJobQueuedFromAnotherThreadWakesAWaitingDispatch) {
  Corvane::SetThreadedMode(true);
  Corvane::Scheduler scheduler(8, nullptr);
  auto* job = new FlagJob;
  job->AddRef();
  std::thread other([&] {
    platform::SleepMs(20);
    scheduler.Queue(job);
  });
  int turns = 0;
  while (!job->ran.load(std::memory_order_acquire) && turns++ < kMaxTurns) scheduler.Dispatch(100, Corvane::Scheduler::kKeepDispatching);
  other.join();
  EXPECT_TRUE(job->ran.load());
  job->Release();
}

TEST(KitSchedulerThreads, ASchedulerThreadRunsTheCoresJobsAndForcesLocksOn) {
  Corvane::SetSchedulerThreadEnabled(true);
  Corvane::SetThreadSafetyEnabled(false);
  Corvane::Core* core = Corvane::Core::Acquire();
  EXPECT_TRUE(Corvane::IsThreadSafetyEnabled());
  EXPECT_TRUE(Corvane::IsThreadedMode());
  Corvane::Scheduler* scheduler = core->GetScheduler();
  ASSERT_TRUE(scheduler->HasRunningWorkers());
  EXPECT_EQ(scheduler->GetWorkerThreads()->GetThreadCount(), 1u);
  auto* job = new FlagJob;
  job->AddRef();
  scheduler->Queue(job);
  for (int turns = 0; !job->ran.load(std::memory_order_acquire) && turns < kMaxTurns * 10; ++turns) platform::SleepMs(1);
  EXPECT_TRUE(job->ran.load());
  Corvane::Scheduler::DispatchCurrent(0);  // the worker dispatches: nothing here
  Corvane::Core::ReleaseInstance();  // stops and joins the worker
  EXPECT_EQ(Corvane::Core::GetLiveCount(), 0u);
  job->Release();
}

struct CompletingJob : Corvane::Job {
  explicit CompletingJob(Corvane::CallContext& context) : context(context) {}
  void Execute() override {
    if (++runs < 3) return Delay(10);
    context.SetSuccess(Corvane::Result(Corvane::kOutcomeSuccess));
  }
  Corvane::CallContext& context;
  int runs = 0;
};

TEST(KitSchedulerThreads, AThreadThatDoesNotDispatchWaitsForTheWorkerToEndTheCall) {
  Corvane::SetSchedulerThreadEnabled(true);
  Corvane::Core* core = Corvane::Core::Acquire();
  Corvane::CallContext context;
  ASSERT_TRUE(context.Start());
  core->GetScheduler()->Queue(new CompletingJob(context));
  EXPECT_TRUE(context.Wait(10000));
  EXPECT_EQ(context.GetState(), Corvane::CallContext::kSucceeded);
  Corvane::Core::ReleaseInstance();
}

}  // namespace
