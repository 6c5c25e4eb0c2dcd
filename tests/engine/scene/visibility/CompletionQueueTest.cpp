// Completion queue A on real workers and without them: every finished job is taken once,
// also one that finishes behind the first 32 listed, callbacks may queue more jobs while the
// queue drains, the drain returns once nothing is left, and a job too small to hand over
// runs at once on the queuing thread.

#include "engine/scene/visibility/CompletionQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/core/jobs/JobChain.h"
#include "engine/core/jobs/JobHarness.h"
#include "engine/core/memory/LinearArena.h"
#include "platform/threads/Semaphore.h"
#include "tests/engine/core/jobs/JobTestSupport.h"

namespace {

using zyn::CompletionCallbackBlock;
using zyn::CompletionQueue;
using zyn::CompletionRecord;

/// A job that only reports that it finished.
class JobHarness_JobTestFinish final : public zyn::JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    const auto& completion = *static_cast<const zyn::CullingJobCompletion*>(job_.GetInput(0).data);
    zyn::FinishCullingJob(completion, nullptr, 0);
  }
};

struct Tally {
  CompletionQueue* queue;
  zyn::LinearArena* arena;
  zyn::CullingContext* context;
  std::vector<uint32_t> taken;
};

/// Work items of a job the queue hands to the workers, and of one it runs at once.
constexpr uint32_t kHandedOver = CompletionQueue::kItemsWorthAHandOver;
constexpr uint32_t kRunHere = CompletionQueue::kItemsWorthAHandOver - 1;

/// The callback block: the tally, the job's number and how many jobs it queues when taken.
struct FinishBlock {
  CompletionCallbackBlock head;
  uint32_t number;
  uint32_t children;
};

CompletionRecord* QueueFinish(Tally& tally, uint32_t number, uint32_t children, uint32_t items);

void OnFinished(void* owner, void* block, void* argument) {
  auto& tally = *static_cast<Tally*>(argument);
  EXPECT_EQ(owner, &tally);
  const auto& finished = *static_cast<const FinishBlock*>(block);
  tally.taken.push_back(finished.number);
  for (uint32_t i = 0; i < finished.children; ++i) {
    QueueFinish(tally, finished.number * 10 + i + 1, 0, i % 2 == 0 ? kRunHere : kHandedOver);
  }
}

CompletionRecord* QueueFinish(Tally& tally, uint32_t number, uint32_t children, uint32_t items) {
  const FinishBlock block{{&OnFinished}, number, children};
  zyn::Job job;
  CompletionRecord* record = tally.queue->BeginJob(*tally.arena, *tally.context, &job, &block, sizeof(block));
  job.run = &zyn::RunJobHarness<JobHarness_JobTestFinish>;
  tally.queue->AddJob(job, record, items);
  return record;
}

class CompletionQueueTest : public ::testing::TestWithParam<uint32_t> {
 protected:
  CompletionQueueTest() : system_(jobtest::LogicalForWorkers(GetParam())) {
    queue_.Init(&tally_);
    context_.completionSemaphore = queue_.Semaphore();
  }
  jobtest::ScopedJobSystem system_;
  zyn::LinearArena arena_{0x40000, 0, 0, nullptr, "zynScene", 0};
  zyn::CullingContext context_;
  CompletionQueue queue_;
  Tally tally_{&queue_, &arena_, &context_, {}};
};

TEST_P(CompletionQueueTest, EveryJobAndEveryJobItsCallbackQueuesIsTakenOnceAndTheDrainEnds) {
  constexpr uint32_t kJobs = 100;
  for (uint32_t i = 1; i <= kJobs; ++i) QueueFinish(tally_, i * 100, i % 3, i % 4 == 0 ? kRunHere : kHandedOver);
  queue_.Drain(&tally_);
  EXPECT_TRUE(queue_.Empty());
  EXPECT_EQ(queue_.Count(), 0u);
  std::vector<uint32_t> expected;
  for (uint32_t i = 1; i <= kJobs; ++i) {
    expected.push_back(i * 100);
    for (uint32_t c = 0; c < i % 3; ++c) expected.push_back(i * 1000 + c + 1);
  }
  std::sort(expected.begin(), expected.end());
  std::sort(tally_.taken.begin(), tally_.taken.end());
  EXPECT_EQ(tally_.taken, expected);
  EXPECT_EQ(queue_.Semaphore()->GetCount(), 0) << "one count per job, each taken once";
  EXPECT_EQ(queue_.JobsQueued(), expected.size());
}

TEST_P(CompletionQueueTest, AJobTooSmallToHandOverOrRunHereHasFinishedWhenAddedAndIsTakenOnce) {
  EXPECT_TRUE(zyn::IsCullingJobDone(QueueFinish(tally_, 1, 0, 0)->job));
  EXPECT_TRUE(zyn::IsCullingJobDone(QueueFinish(tally_, 2, 1, kRunHere)->job));
  const FinishBlock block{{&OnFinished}, 3, 0};
  zyn::Job job;
  CompletionRecord* record = queue_.BeginJob(arena_, context_, &job, &block, sizeof(block));
  job.run = &zyn::RunJobHarness<JobHarness_JobTestFinish>;
  queue_.RunJobHere(job, record);
  EXPECT_TRUE(zyn::IsCullingJobDone(record->job));
  QueueFinish(tally_, 4, 0, kHandedOver);
  EXPECT_EQ(queue_.Count(), 4u);
  queue_.Drain(&tally_);
  std::sort(tally_.taken.begin(), tally_.taken.end());
  EXPECT_EQ(tally_.taken, (std::vector<uint32_t>{1, 2, 3, 4, 21}));
  EXPECT_EQ(queue_.Semaphore()->GetCount(), 0);
  EXPECT_EQ(queue_.JobsQueued(), 5u) << "jobs run here count as queued jobs";
}

INSTANTIATE_TEST_SUITE_P(Workers, CompletionQueueTest, ::testing::Values(0u, 1u, 4u));

/// Records listed by hand, finished by the test: the scan's bounds without any timing.
class CompletionQueueScanTest : public ::testing::Test {
 protected:
  CompletionQueueScanTest() : system_(jobtest::LogicalForWorkers(0)) {
    queue_.Init(&tally_);
    context_.completionSemaphore = queue_.Semaphore();
  }
  CompletionRecord* List(uint32_t number) {
    const FinishBlock block{{&OnFinished}, number, 0};
    zyn::Job job;
    CompletionRecord* record = queue_.BeginJob(arena_, context_, &job, &block, sizeof(block));
    job.run = [](zyn::Job*) {};  // the test finishes the record itself
    queue_.AddJob(job, record, kHandedOver);
    records_.push_back(record);
    return record;
  }
  void Finish(CompletionRecord* record) { zyn::FinishCullingJob(record->job.completion, nullptr, 0); }

  jobtest::ScopedJobSystem system_;
  zyn::LinearArena arena_{0x40000, 0, 0, nullptr, "zynScene", 0};
  zyn::CullingContext context_;
  CompletionQueue queue_;
  Tally tally_{&queue_, &arena_, &context_, {}};
  std::vector<CompletionRecord*> records_;
};

TEST_F(CompletionQueueScanTest, ARecordFinishedBehindTheFirst32IsTakenForItsCount) {
  for (uint32_t i = 0; i < 40; ++i) List(i);
  for (const uint32_t late : {35u, 39u, 33u}) {
    Finish(records_[late]);
    CompletionCallbackBlock* block = queue_.TakeFinished();
    ASSERT_NE(block, nullptr) << late;
    EXPECT_EQ(reinterpret_cast<FinishBlock*>(block)->number, late);
    EXPECT_EQ(queue_.Semaphore()->GetCount(), 0);
  }
  EXPECT_EQ(queue_.Count(), 37u);
  for (uint32_t i = 0; i < 40; ++i) {
    if (i != 35 && i != 39 && i != 33) Finish(records_[i]);
  }
  queue_.Drain(&tally_);
  EXPECT_EQ(tally_.taken.size(), 37u);
  EXPECT_EQ(queue_.TakeFinished(), nullptr) << "an empty list takes nothing and waits for nothing";
}

TEST_F(CompletionQueueScanTest, TheLastRecordTakenFixesTheTail) {
  List(1);
  List(2);
  Finish(records_[1]);
  ASSERT_NE(queue_.TakeFinished(), nullptr);
  List(3);  // appended behind the first, which must now be the tail
  Finish(records_[0]);
  Finish(records_[2]);
  queue_.Drain(&tally_);
  EXPECT_EQ(tally_.taken, (std::vector<uint32_t>{1, 3}));
}

}  // namespace
