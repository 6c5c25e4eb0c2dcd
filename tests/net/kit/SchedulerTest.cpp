#include "net/kit/jobs/Scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "net/kit/calls/CallContext.h"
#include "net/kit/jobs/JobWait.h"
#include "net/kit/jobs/MethodCallJob.h"
#include "net/kit/jobs/PeriodicJob.h"
#include "net/kit/jobs/StepSequenceJob.h"
#include "net/kit/jobs/TimedSignal.h"
#include "net/kit/threads/ThreadedMode.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/kit/RecordingLogDevice.h"

namespace {

using Corvane::Job;
using Corvane::Scheduler;

// A job whose run does what the test says and counts itself.
class ScriptedJob : public Job {
 public:
  explicit ScriptedJob(std::function<void(ScriptedJob&)> body = {}) : body_(std::move(body)) {}
  void Execute() override {
    ++runs;
    if (body_) body_(*this);
  }
  void Poll() override {
    ++polls;
    if (onPoll) onPoll(*this);
  }
  void Complete() override {
    ++completions;
    Job::Complete();
  }
  int runs = 0;
  int polls = 0;
  int completions = 0;
  std::function<void(ScriptedJob&)> onPoll;

 private:
  std::function<void(ScriptedJob&)> body_;
};

// One scheduler on a kit clock the test moves, single-threaded.
class SchedulerTest : public ::testing::Test {
 protected:
  SchedulerTest() { Corvane::SetThreadedMode(false); }
  ~SchedulerTest() override { Corvane::SetThreadedMode(true); }

  // Queued with a reference kept by the test.
  template <typename J>
  J* Keep(J* job) {
    job->AddRef();
    scheduler_.Queue(job);
    return job;
  }
  void Pass() { scheduler_.Dispatch(Scheduler::kNoTimeout, 0); }

  kit_test::ManualTimeSource source_;
  Corvane::ScopedKitTimeSource use_{&source_};
  Scheduler scheduler_{8, nullptr};
};

TEST_F(SchedulerTest, AnIdleJobRunsAtTheNextDispatchAndIsLetGoWhenComplete) {
  ScriptedJob* job = Keep(new ScriptedJob);
  EXPECT_EQ(scheduler_.CountJobs(), 1u);
  EXPECT_EQ(job->GetState(), Job::kReady);
  Pass();
  EXPECT_EQ(job->runs, 1);
  EXPECT_EQ(job->completions, 1);
  EXPECT_EQ(job->GetState(), Job::kCompleted);
  EXPECT_EQ(job->GetRunCount(), 1u);
  EXPECT_EQ(job->GetRefCount(), 1u);  // the scheduler's reference went
  EXPECT_EQ(scheduler_.CountJobs(), 0u);
  Pass();
  EXPECT_EQ(job->runs, 1);
  job->Release();
}

TEST_F(SchedulerTest, ADelayedJobRunsAgainNoEarlierThanItsDelayAndIsNotCompletedMeanwhile) {
  ScriptedJob* job = Keep(new ScriptedJob([](ScriptedJob& j) {
    if (j.runs == 1) j.Delay(50);
  }));
  Pass();
  EXPECT_EQ(job->runs, 1);
  source_.now += 49;
  Pass();
  EXPECT_EQ(job->runs, 1);
  EXPECT_EQ(job->completions, 0);
  EXPECT_EQ(job->GetState(), Job::kDelayed);
  source_.now += 1;
  Pass();
  EXPECT_EQ(job->runs, 2);
  EXPECT_EQ(job->completions, 1);
  job->Release();
}

TEST_F(SchedulerTest, ATimedJobDueNowIsPromotedAndOneDueAMillisecondLaterIsNot) {
  auto* due = new ScriptedJob;
  due->Delay(0);
  auto* later = new ScriptedJob;
  later->Delay(1);
  Keep(due);
  Keep(later);
  Pass();
  EXPECT_EQ(due->runs, 1);
  EXPECT_EQ(later->runs, 0);
  source_.now += 1;
  Pass();
  EXPECT_EQ(later->runs, 1);
  due->Release();
  later->Release();
}

TEST_F(SchedulerTest, AFlushRunsDueEarlyJobsAtOnceAndPeriodicOnesAtTheirTime) {
  struct Counted : Corvane::PeriodicJob {
    explicit Counted(uint32_t period) : PeriodicJob(period) {}
    void Execute() override { ++runs; }
    int runs = 0;
  };
  auto* oneOff = new Counted(0);
  oneOff->Delay(500);
  auto* periodic = new Counted(40);
  periodic->Delay(500);
  Keep(oneOff);
  Keep(periodic);
  scheduler_.SetFlush(true);
  Pass();
  EXPECT_EQ(oneOff->runs, 1);
  EXPECT_EQ(oneOff->GetState(), Job::kCompleted);
  EXPECT_EQ(periodic->runs, 0);
  source_.now += 500;
  Pass();
  EXPECT_EQ(periodic->runs, 1);
  EXPECT_EQ(periodic->GetState(), Job::kDelayed);  // re-armed by its period
  source_.now += 40;
  Pass();
  EXPECT_EQ(periodic->runs, 2);
  EXPECT_TRUE(scheduler_.Remove(periodic));
  EXPECT_EQ(scheduler_.CountJobs(), 0u);
  oneOff->Release();
  periodic->Release();
}

TEST_F(SchedulerTest, AWaitingJobIsPolledEveryPassAndRunsOnlyWhenItsPollMakesItReady) {
  ScriptedJob* job = Keep(new ScriptedJob([](ScriptedJob& j) {
    if (j.runs == 1) j.Suspend();
  }));
  job->onPoll = [](ScriptedJob& j) {
    if (j.polls == 5) j.MakeReady();
  };
  Pass();
  EXPECT_EQ(job->runs, 1);
  EXPECT_EQ(job->GetState(), Job::kWaiting);
  const int pollsAfterOne = job->polls;
  EXPECT_GE(pollsAfterOne, 1);
  for (int i = 0; i < 5 && job->runs == 1; ++i) Pass();
  EXPECT_EQ(job->polls, 5);
  EXPECT_EQ(job->runs, 2);
  EXPECT_EQ(job->GetState(), Job::kCompleted);
  job->Release();
}

TEST_F(SchedulerTest, RemoveTakesAJobOutOfWhicheverContainerHoldsIt) {
  ScriptedJob* ready = Keep(new ScriptedJob);
  auto* timed = new ScriptedJob;
  timed->Delay(100);
  Keep(timed);
  auto* waiting = new ScriptedJob;
  waiting->Suspend();
  Keep(waiting);
  EXPECT_EQ(scheduler_.CountJobs(), 3u);
  EXPECT_EQ(scheduler_.GetJobCounter().GetValue(), 3u);
  for (ScriptedJob* job : {ready, timed, waiting}) {
    EXPECT_TRUE(scheduler_.Remove(job));
    EXPECT_EQ(job->GetRefCount(), 1u);
    EXPECT_FALSE(scheduler_.Remove(job));
  }
  EXPECT_EQ(scheduler_.CountJobs(), 0u);
  EXPECT_EQ(scheduler_.GetJobCounter().GetValue(), 0u);
  source_.now += 200;
  Pass();
  for (ScriptedJob* job : {ready, timed, waiting}) {
    EXPECT_EQ(job->runs, 0);
    job->Release();
  }
}

TEST_F(SchedulerTest, PerDispatchJobsRunAtBothEndsOfADispatchAndStayListed) {
  auto* transport = new ScriptedJob;
  scheduler_.AddPerDispatchJob(transport);
  transport->AddRef();
  Pass();
  EXPECT_EQ(transport->runs, 2);
  EXPECT_EQ(transport->GetState(), Job::kIdle);
  scheduler_.Dispatch(Scheduler::kNoTimeout, Scheduler::kPerDispatchOnly);
  EXPECT_EQ(transport->runs, 4);
  ScriptedJob* ordinary = Keep(new ScriptedJob);
  scheduler_.Dispatch(Scheduler::kNoTimeout, Scheduler::kPerDispatchOnly);
  EXPECT_EQ(ordinary->runs, 0);  // only the per-dispatch jobs
  Scheduler::RunTransportJobsOnly();  // no core: nothing
  EXPECT_EQ(transport->runs, 6);
  scheduler_.RemovePerDispatchJob(transport);
  EXPECT_EQ(transport->GetRefCount(), 1u);
  Pass();
  EXPECT_EQ(transport->runs, 6);
  EXPECT_EQ(ordinary->runs, 1);
  transport->Release();
  ordinary->Release();
}

TEST_F(SchedulerTest, ALongPauseBetweenDispatchesIsLoggedOnceWithItsMilliseconds) {
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  Pass();
  source_.now += 1500;
  Pass();
  source_.now += 999;
  Pass();
  ASSERT_EQ(recording.Lines().size(), 1u);
  EXPECT_EQ(recording.Lines()[0],
            u"(Warning) A long delay has been observed between two calls to Scheduler::Dispatch (1500 ms)");
  EXPECT_EQ(scheduler_.GetDispatchProfile().GetCount(), 2u);
}

TEST_F(SchedulerTest, TheBusyRatioIsTheShareOfThePreviousPassInItsCycle) {
  ScriptedJob* slow = Keep(new ScriptedJob([this](ScriptedJob&) { source_.now += 30; }));
  Pass();  // a pass of 30 ms
  source_.now += 70;
  Pass();  // 30 busy, 70 idle
  EXPECT_EQ(scheduler_.GetBusyRatio().GetValue(), 30u);
  EXPECT_EQ(scheduler_.GetJobProcessing().GetCount(), 1u);
  slow->Release();
}

// Steps of a sequence, recorded by name.
class Sequence : public Corvane::StepSequenceJob {
 public:
  explicit Sequence(Corvane::CallContext* context) : context_(context) {
    SetNextStep(Step(&Sequence::First, u"Sequence::First"));
  }
  void First() {
    steps.push_back(u"First");
    SetNextStep(Step(&Sequence::Second, u"Sequence::Second"));
  }
  void Second() {
    steps.push_back(u"Second");
    if (++secondRuns == 1) return Delay(20);
    context_->Start();
    ContinueWhenDone(context_, Step(&Sequence::Third, u"Sequence::Third"));
    Suspend();
  }
  void Third() {
    steps.push_back(u"Third");
    Finish();
  }
  std::vector<std::u16string> steps;
  int secondRuns = 0;

 private:
  Corvane::CallContext* context_;
};

TEST_F(SchedulerTest, StepsRunOnUntilOneDelaysSuspendsOrFinishes) {
  Corvane::CallContext context;
  Sequence* job = Keep(new Sequence(&context));
  Pass();
  EXPECT_EQ(job->steps, (std::vector<std::u16string>{u"First", u"Second"}));
  EXPECT_EQ(job->GetState(), Job::kDelayed);
  source_.now += 20;
  Pass();
  EXPECT_EQ(job->GetState(), Job::kWaiting);
  EXPECT_EQ(job->GetRefCount(), 3u);  // the test, the waiting list and the pending call
  Pass();
  EXPECT_EQ(job->steps.size(), 3u);  // still waiting for the call
  source_.now += 5;
  context.SetSuccess(Corvane::Result(Corvane::kOutcomeSuccess));
  EXPECT_EQ(job->GetState(), Job::kReady);
  EXPECT_EQ(job->GetCurrentStep().name, std::u16string(u"Sequence::Third"));
  EXPECT_EQ(job->GetStepStartTime(), Corvane::GetKitTimeNow());
  Pass();
  EXPECT_EQ(job->steps, (std::vector<std::u16string>{u"First", u"Second", u"Second", u"Third"}));
  EXPECT_EQ(job->GetStepCount(), 4u);
  EXPECT_EQ(job->GetState(), Job::kCompleted);
  EXPECT_EQ(job->GetRefCount(), 1u);
  job->Release();
}

TEST(KitMethodCallJob, TheNameAddsTheArgumentToTheBaseName) {
  struct Target {
    void Cancel(Corvane::DOHandle) {}
    void Check(int) {}
  } target;
  Corvane::MethodCallJob<Target, Corvane::DOHandle> cancel(&target, &Target::Cancel,
                                                           Corvane::DOHandle::Make(3, 0x2A));
  EXPECT_EQ(std::u16string(cancel.GetName()), u"\tArgument: 0xc0002a");
  Corvane::MethodCallJob<Target, int, Corvane::PeriodicJob> check(&target, &Target::Check, -4, 100u);
  EXPECT_EQ(std::u16string(check.GetName()), u"\tArgument: -4");
  EXPECT_EQ(std::u16string(check.GetName()), u"\tArgument: -4");  // made again alike
}

TEST_F(SchedulerTest, MethodCallsPeriodicCallsAndWaitsRunThroughTheScheduler) {
  struct Target {
    void Add(int n) { total += n; }
    int total = 0;
  } target;
  auto* once = new Corvane::MethodCallJob<Target, int>(&target, &Target::Add, 2);
  auto* every = new Corvane::MethodCallJob<Target, int, Corvane::PeriodicJob>(&target, &Target::Add, 10, 100u);
  every->AddRef();
  EXPECT_EQ(std::u16string(once->GetName()), u"\tArgument: 2");
  EXPECT_EQ(std::u16string(every->GetName()), u"\tArgument: 10");
  scheduler_.Queue(once);
  scheduler_.Queue(every);
  Pass();
  EXPECT_EQ(target.total, 12);
  source_.now += 100;
  Pass();
  EXPECT_EQ(target.total, 22);
  EXPECT_TRUE(scheduler_.Remove(every));
  every->Release();

  static bool waited = false;
  waited = false;
  auto* limit = new Corvane::JobWait(300);
  limit->SetCompletionCallback([](Job*, uintptr_t* argument) { return waited = *argument == 7; }, 7);
  scheduler_.Queue(limit);
  source_.now += 299;
  Pass();
  EXPECT_FALSE(waited);
  source_.now += 1;
  Pass();
  EXPECT_TRUE(waited);
}

TEST(KitTimedSignal, APeriodicSignalFiresOnceEveryPeriodWhilePolled) {
  kit_test::ManualTimeSource source;
  Corvane::ScopedKitTimeSource use(&source);
  Corvane::TimedSignal signal;
  EXPECT_FALSE(signal.Check());  // off
  signal.ArmPeriodic(10000);
  int fired = 0;
  for (int ms = 0; ms < 35000; ms += 100) {
    source.now += 100;
    fired += signal.Check() ? 1 : 0;
  }
  EXPECT_EQ(fired, 3);
  signal.Arm(50, Corvane::TimedSignal::kOneShot);
  source.now += 50;
  EXPECT_TRUE(signal.Check());
  EXPECT_EQ(signal.GetMode(), Corvane::TimedSignal::kOff);
  EXPECT_FALSE(signal.Check());
  signal.ArmLatched(50);
  source.now += 60;
  EXPECT_TRUE(signal.Check());
  EXPECT_TRUE(signal.Check());  // latched
}

}  // namespace
