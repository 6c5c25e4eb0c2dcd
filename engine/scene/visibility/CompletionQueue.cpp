#include "engine/scene/visibility/CompletionQueue.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <new>

#include "engine/core/jobs/FullBarrier.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/scene/visibility/FrameArenaBlock.h"
#include "platform/processor/Pause.h"
#include "platform/threads/Semaphore.h"

namespace zyn {

namespace {

/// The chain runs on the main ring; a thread that waits on it runs its queued jobs too.
constexpr JobChainOptions kQueueChainOptions{0, 1};
/// How often a waiting drain looks for a finished job before it sleeps (a few microseconds).
constexpr uint32_t kLooksBeforeSleep = 2048;

}  // namespace

CompletionQueue::~CompletionQueue() { Destroy(); }

void CompletionQueue::Init(void* owner) {
  owner_ = owner;
  if (chain_ != nullptr) return;
  chain_ = new JobChain(kQueueChainOptions, true);
  semaphore_ = new platform::Semaphore(0, std::numeric_limits<int32_t>::max());
  Reset();
}

void CompletionQueue::Reset() {
  head_ = nullptr;
  tail_ = nullptr;
  count_ = 0;
}

CompletionCallbackBlock* CompletionQueue::Unlink(CompletionRecord* previous, CompletionRecord* record) {
  if (previous == nullptr) {
    head_ = record->next;
  } else {
    previous->next = record->next;
  }
  if (tail_ == record) tail_ = previous;
  --count_;
  FullBarrier();
  return record->Block();
}

CompletionCallbackBlock* CompletionQueue::TakeFinished() {
  if (head_ == nullptr) return nullptr;
  FullBarrier();
  // While no job has finished, this thread runs the chain's queued jobs itself, then looks a
  // little longer before it sleeps: a view's jobs are short, and a sleep costs a wake.
  uint32_t looks = 0;
  while (!semaphore_->TryAcquire()) {
    if (chain_->Impl().RunQueuedJob()) {
      looks = 0;
    } else if (++looks < kLooksBeforeSleep) {
      platform::SpinPause();
    } else {
      semaphore_->Acquire();
      break;
    }
  }
  // A job releases its count only after its done word is stored, and every count taken so
  // far belongs to a record already taken: so at least one listed record is done now. It is
  // looked for among the oldest records first, then in the rest of the list, since a count
  // whose record lies further back would otherwise be used up without its record.
  CompletionRecord* previous = nullptr;
  for (CompletionRecord* record = head_; record != nullptr; previous = record, record = record->next) {
    if (IsCullingJobDone(record->job)) return Unlink(previous, record);
  }
  // Unreachable while the protocol holds; give the count back so no finished job is lost.
  semaphore_->Release(1);
  return nullptr;
}

void CompletionQueue::Drain(void* argument) {
  do {
    while (CompletionCallbackBlock* block = TakeFinished()) block->callback(owner_, block, argument);
  } while (head_ != nullptr);
  count_ = 0;
  chain_->WaitAll();
}

void CompletionQueue::WaitAll() {
  if (chain_ != nullptr) chain_->WaitAll();
}

void CompletionQueue::Destroy() {
  if (chain_ == nullptr) return;
  count_ = 0;
  chain_->WaitAll();
  delete chain_;
  chain_ = nullptr;
  delete semaphore_;
  semaphore_ = nullptr;
  Reset();
}

CompletionRecord* CompletionQueue::BeginJob(LinearArena& arena, CullingContext& context, Job* job,
                                            const void* block, uint32_t blockBytes) {
  job->Reset();
  auto* record = TakeArenaBlock<CompletionRecord>(arena, static_cast<uint32_t>(sizeof(CompletionRecord)) + blockBytes);
  new (&record->job) CullingJobRecord{};
  record->job.completion = {&record->job, &context};
  record->next = nullptr;
  std::memcpy(static_cast<void*>(record->Block()), block, blockBytes);
  job->AddInput(&record->job.completion, sizeof(record->job.completion));
  return record;
}

void CompletionQueue::List(CompletionRecord* record) {
  if (tail_ == nullptr) {
    head_ = record;
  } else {
    tail_->next = record;
  }
  tail_ = record;
  ++count_;
  ++jobsQueued_;
}

void CompletionQueue::AddJob(const Job& job, CompletionRecord* record, uint32_t items) {
  if (items < kItemsWorthAHandOver) {
    RunJobHere(job, record);
    return;
  }
  List(record);
  chain_->AddJob(job);
}

void CompletionQueue::RunJobHere(const Job& job, CompletionRecord* record) {
  List(record);
  Job copy;
  copy.CopyFrom(job);  // the run function may change its record
  copy.run(&copy);
}

}  // namespace zyn
