// The culling jobs' common ground on real workers: the two arena allocators and the
// completion protocol by which the scene learns that a job has finished.

#include <gtest/gtest.h>

#include <atomic>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/jobs/JobChain.h"
#include "engine/core/jobs/JobHarness.h"
#include "engine/core/memory/LinearArena.h"
#include "engine/scene/jobs/CullingJobCompletion.h"
#include "engine/scene/jobs/JobTHAllocator.h"
#include "engine/scene/jobs/ScratchAllocator.h"
#include "platform/threads/Semaphore.h"
#include "tests/engine/core/jobs/JobTestSupport.h"

namespace {

using zyn::CullingArray;
using zyn::CullingJobCompletion;
using zyn::CullingJobRecord;
using zyn::CullingResultBlock;

// Drives the job arenas and the completion protocol with real worker threads, then checks the
// allocators alone on one thread. Queue wires a job record, a request and a result buffer into a
// Job, the harness takes and marks blocks from the shared arena, and the test waits on the
// semaphore and the chain before reading the results. The jobs share the fixture's arena and
// semaphore, so disjoint blocks and one release per job are what the checks look for. Results may
// only be read after the waits, because the workers write them without a lock.
constexpr uint32_t kArenaBytes = 256 * 1024;
constexpr uint32_t kJobs = 8;
constexpr uint32_t kBlocksPerJob = 200;

/// One result entry: a block the job took and its byte size.
struct BlockEntry {
  void* data;
  uint32_t bytes;
  // Written out so that an entry is a full 16 bytes with eight-byte pointers and no byte of it
  // stays unset.
  uint32_t pad;
};

/// Input after the completion: how many blocks to take and of what element size.
struct AllocationRequest {
  // Borrowed from the fixture and shared by the queued jobs, so Alloc is called from several
  // workers at once.
  zyn::JobTHAllocator* lasting;
  uint32_t blocks;
  uint32_t elementSize;
};

/// Takes blocks of odd sizes from the shared arena, lists them in its result block, fills
/// them with its own mark and ends through the completion protocol.
class JobHarness_JobTestAllocations final : public zyn::JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    // The input indices follow the AddInput order in Queue. Swapping them there would make these
    // casts read the wrong type.
    const auto& completion = *static_cast<const CullingJobCompletion*>(job_.GetInput(0).data);
    const auto& request = *static_cast<const AllocationRequest*>(job_.GetInput(1).data);
    auto* results = static_cast<CullingResultBlock*>(job_.scratch.data);
    // Entries begin four result blocks in, which must match the 16 bytes reserved at the head of
    // QueuedJob::results. The reading test takes the same step.
    auto* entries = reinterpret_cast<BlockEntry*>(results + 4);
    for (uint32_t i = 0; i < request.blocks; ++i) {
      CullingArray array;
      // Counts run 1 to 7 and repeat. With 12-byte elements that gives 12 to 84 bytes, and only 48
      // is already a multiple of 16.
      const uint32_t count = 1 + i % 7;
      request.lasting->Alloc(&array, request.elementSize, count, zyn::kCullingTagMisc);
      const uint32_t bytes = request.elementSize * count;
      // The mark is the block's index, distinct within a job because 200 fits a byte. Blocks of
      // equal index in two jobs carry the same mark, so the test compares addresses as well.
      std::fill_n(static_cast<unsigned char*>(array.data), bytes, static_cast<unsigned char>(i));
      entries[i] = {array.data, bytes, 0};
    }
    sawScratch = stackScratch_ != nullptr;
    // Must stay last: once the completion is visible the waiting test may read the entries and the
    // flag above.
    zyn::FinishCullingJob(completion, results, request.blocks);
  }
  // Static because the test names the harness only as a type and has no instance to ask.
  static inline std::atomic<bool> sawScratch{false};
};

// Holds what a job points at while it runs, so it must neither move nor die before the job has
// finished.
struct QueuedJob {
  CullingJobRecord record;
  AllocationRequest request{};
  alignas(16) unsigned char results[16 + kBlocksPerJob * sizeof(BlockEntry)] = {};
};

class CullingJobTest : public ::testing::Test {
 protected:
  // The semaphore's address is stored in the body, when every member has been constructed.
  CullingJobTest() : system_(jobtest::LogicalForWorkers(4)) { context_.completionSemaphore = &semaphore_; }

  // Builds the job without submitting it. The job keeps pointers into the queued object and the
  // fixture, so both must outlive the run.
  zyn::Job Queue(QueuedJob& queued, uint32_t blocks, uint32_t elementSize, uint32_t stackScratch) {
    // Relaxed order is enough here, since no worker knows the record until the job is handed to a
    // chain.
    queued.record.done.store(zyn::kCullingJobQueued, std::memory_order_relaxed);
    queued.record.completion = {&queued.record, &context_};
    queued.request = {&lasting_, blocks, elementSize};
    zyn::Job job;
    job.Reset();
    job.AddInput(&queued.record.completion, sizeof(CullingJobCompletion));
    job.AddInput(&queued.request, sizeof(queued.request));
    job.SetScratch(queued.results, sizeof(queued.results));
    job.stackScratchSize = stackScratch;
    job.run = &zyn::RunJobHarness<JobHarness_JobTestAllocations>;
    return job;
  }

  jobtest::ScopedJobSystem system_;
  // Starts empty, so each successful Acquire stands for one release by a job.
  platform::Semaphore semaphore_{0, 1024};
  zyn::CullingContext context_;
  zyn::LinearArena arena_{kArenaBytes, 0, 0, nullptr, "zynSceneJob", 0};
  zyn::JobTHAllocator lasting_{&arena_};
};

TEST_F(CullingJobTest, JobsOnTheWorkersTakeDisjointRoundedBlocksAndEachReleasesOnce) {
  // Sized once and never grown, because Queue takes the addresses of the elements.
  std::vector<QueuedJob> queued(kJobs);
  zyn::JobChain chain({.ring = 0, .help = 0}, true);
  for (QueuedJob& one : queued) chain.AddJob(Queue(one, kBlocksPerJob, 12, 0));
  // One bounded wait per job: a missing release fails the test instead of hanging it.
  for (uint32_t i = 0; i < kJobs; ++i) ASSERT_TRUE(semaphore_.Acquire(10000));
  // The release comes from inside Run, so the chain is waited for too before the jobs' memory is
  // read or dropped.
  chain.WaitAll();
  EXPECT_EQ(semaphore_.GetCount(), 0);

  std::vector<std::pair<unsigned char*, uint32_t>> blocks;
  for (const QueuedJob& one : queued) {
    ASSERT_TRUE(zyn::IsCullingJobDone(one.record));
    const auto* results = reinterpret_cast<const CullingResultBlock*>(one.results);
    ASSERT_EQ(results->count, kBlocksPerJob);
    const auto* entries = reinterpret_cast<const BlockEntry*>(results + 4);
    for (uint32_t i = 0; i < results->count; ++i) {
      auto* data = static_cast<unsigned char*>(entries[i].data);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % zyn::kCullingArenaStep, 0u);
      EXPECT_TRUE(std::all_of(data, data + entries[i].bytes, [&](unsigned char b) { return b == static_cast<unsigned char>(i); }))
          << "a block was overwritten by another job";
      blocks.emplace_back(data, entries[i].bytes);
    }
  }
  // Sorted by address, only direct neighbours need comparing to show that no two blocks overlap.
  std::sort(blocks.begin(), blocks.end());
  size_t taken = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    // Rounds up to 16: 12 becomes 16, 36 becomes 48 and 84 becomes 96.
    const uint32_t rounded = (blocks[i].second + 15u) & ~15u;
    taken += rounded;
    if (i + 1 < blocks.size()) {
      EXPECT_LE(blocks[i].first + rounded, blocks[i + 1].first);
    }
  }
  // Seven counts take 384 bytes, so a job's 200 blocks take 28 x 384 + 144 = 10896 and the eight
  // jobs 87168, well inside the arena.
  EXPECT_EQ(static_cast<size_t>(arena_.current - arena_.begin), taken) << "each block moves the cursor by its rounded size";
}

TEST_F(CullingJobTest, AJobWithNoEntryStillCountsZeroSetsDoneAndReleasesOnce) {
  QueuedJob queued;
  // The buffer starts zeroed, so the count is spoilt first. Reading zero later proves that the job
  // wrote it.
  std::fill_n(queued.results, 4, 0xEE);
  zyn::JobChain chain({.ring = 0, .help = 0}, true);
  chain.AddJob(Queue(queued, 0, 16, 0));
  ASSERT_TRUE(semaphore_.Acquire(10000));
  chain.WaitAll();
  EXPECT_TRUE(zyn::IsCullingJobDone(queued.record));
  EXPECT_EQ(reinterpret_cast<const CullingResultBlock*>(queued.results)->count, 0u);
  EXPECT_EQ(semaphore_.GetCount(), 0);
  EXPECT_EQ(arena_.current, arena_.begin);
}

TEST_F(CullingJobTest, TheStackScratchIsGivenOnlyWhenTheRecordAsksForIt) {
  for (const uint32_t size : {0u, 0xC000u}) {
    QueuedJob queued;
    // Preset to the opposite of the expected answer, so a job that never stores the flag fails in
    // both rounds.
    JobHarness_JobTestAllocations::sawScratch = size == 0;
    zyn::JobChain chain({.ring = 0, .help = 0}, true);
    chain.AddJob(Queue(queued, 1, 16, size));
    ASSERT_TRUE(semaphore_.Acquire(10000));
    chain.WaitAll();
    EXPECT_EQ(JobHarness_JobTestAllocations::sawScratch, size != 0) << size;
  }
}

TEST(CullingArenaTest, AJobArenaRunOutIsFatalNamingItAndLeavesTheCursor) {
  zyn::LinearArena arena(64, 0, 0, nullptr, "zynSceneJob", 0);
  zyn::JobTHAllocator lasting(&arena);
  CullingArray array;
  // Takes 48 of the 64 bytes, leaving the 16 that the message below names.
  lasting.Alloc(&array, 16, 3, 0);
  EXPECT_EQ(array.capacity, 3u);
  // The death runs in a child process, so this process's cursor still stands at 48 for the next
  // Alloc.
  EXPECT_DEATH(lasting.Alloc(&array, 16, 2, 0), "zynSceneJob exhausted: 32 bytes asked, 16 of 64 left");
  lasting.Alloc(&array, 1, 16, 0);
  EXPECT_EQ(arena.current, arena.begin + 64) << "a block may end exactly at the arena's end";
}

TEST(CullingArenaTest, ScratchRoundsToSixteenRewindsAndRefusesToRunPastItsBlock) {
  alignas(16) unsigned char block[96];
  zyn::ScratchAllocator scratch(block, sizeof(block), "traversal scratch");
  CullingArray first;
  scratch.Alloc(&first, 12, 3, 0);  // 36 bytes take 48
  EXPECT_EQ(first.data, block);
  EXPECT_EQ(first.capacity, 3u);
  const uint32_t mark = scratch.used;
  EXPECT_EQ(mark, 48u);
  CullingArray second;
  scratch.Alloc(&second, 4, 0, 0);
  EXPECT_EQ(scratch.used, mark) << "an empty array takes nothing";
  scratch.Alloc(&second, 16, 3, 0);
  EXPECT_EQ(second.data, block + 48);
  // Rewinding is a plain assignment of an earlier cursor. The second array's block is given up and
  // its address handed out again.
  scratch.used = mark;
  scratch.Alloc(&second, 1, 1, 0);
  EXPECT_EQ(second.data, block + 48) << "a rewind frees what was taken after the mark";
  // One byte at the mark took 16, so 64 of 96 are used and 32 remain.
  EXPECT_DEATH(scratch.Alloc(&second, 16, 3, 0), "traversal scratch exhausted: 48 bytes asked, 32 of 96 left");
  // The product is 2 to the power 32, which would wrap to 0 in 32 bits and pass for an empty
  // array.
  EXPECT_DEATH(scratch.Alloc(&second, 0x10000, 0x10000, 0), "do not fit an arena");
}

}  // namespace
