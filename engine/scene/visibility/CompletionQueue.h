#pragma once
// Where the culling jobs of a view report back to the scene's thread. Each queued job has a
// completion record in the frame arena, listed oldest first; the job sets the record's done
// word and releases the queue's semaphore once; the scene's thread takes finished records
// one semaphore count at a time and calls each record's callback with its own block.
//
//   queue.Init(&owner);                                         // once per scene
//   CompletionRecord* record = queue.BeginJob(arena, context, &job, &block, sizeof(block));
//   job.AddInput(...); job.SetScratch(...); job.run = ...;      // the job's other blocks
//   queue.AddJob(job, record, items);                           // or RunJobHere(job, record)
//   queue.Drain(&argument);                                     // runs every callback
//
// One thread queues, takes and drains; only the done words and the semaphore are shared
// with the workers. A job too small to pay for its hand-over to a worker (its wake, and its
// results coming back from another core's cache) runs on the queuing thread at once: its
// record is listed and drained the same way, so the results do not depend on where it ran.

#include <cstdint>

#include "engine/core/jobs/Job.h"
#include "engine/core/memory/LinearArena.h"
#include "engine/scene/jobs/CullingJobCompletion.h"

namespace platform {
class Semaphore;
}

namespace zyn {

class JobChain;

/// Called on the scene's thread when the record is taken: (drain owner, the record's callback
/// block, the drain's argument).
using CompletionCallback = void (*)(void* owner, void* block, void* argument);

/// The head of every callback block; the callback's data follows it.
struct CompletionCallbackBlock {
  CompletionCallback callback;
};

/// One queued job's record: its done word and completion input, the list link, then the
/// callback block (its size by job kind).
struct alignas(16) CompletionRecord {
  CullingJobRecord job;
  CompletionRecord* next;
  CompletionCallbackBlock* Block() { return reinterpret_cast<CompletionCallbackBlock*>(this + 1); }
};

class CompletionQueue {
 public:
  CompletionQueue() = default;
  ~CompletionQueue();
  CompletionQueue(const CompletionQueue&) = delete;
  CompletionQueue& operator=(const CompletionQueue&) = delete;

  /// Stores the owner, creates the job chain (open, main ring, waiting helps) and the
  /// semaphore (count 0); an initialised queue is left as it is.
  void Init(void* owner);
  bool IsInitialised() const { return chain_ != nullptr; }
  /// Empties the list.
  void Reset();
  /// The callback block of a finished record, unlinked; null when the list is empty. Waits
  /// for one semaphore count, then looks at the first records for a finished one and goes
  /// on through the rest of the list when none of those is: every count stands for a
  /// finished record still listed, so the one it stands for is always found.
  CompletionCallbackBlock* TakeFinished();
  /// Takes every record (the callbacks may queue more) until the list is empty, then waits
  /// for the chain's jobs.
  void Drain(void* argument);
  /// Waits for the chain's jobs and frees the chain and the semaphore.
  void Destroy();
  /// Waits for every job of the chain.
  void WaitAll();

  /// Resets the job and takes its record (with room for `blockBytes` of callback block,
  /// copied from `block`) at the arena's cursor; the record's completion {record, context}
  /// is the job's first input.
  CompletionRecord* BeginJob(LinearArena& arena, CullingContext& context, Job* job, const void* block,
                             uint32_t blockBytes);
  /// A job over fewer work items (entities, volumes, terrain nodes) than this runs on the
  /// queuing thread: a worker would spend longer being handed it than running it.
  static constexpr uint32_t kItemsWorthAHandOver = 128;

  /// Lists the record at the tail (not done) and queues the job on the chain, or runs it
  /// here at once when its `items` are fewer than kItemsWorthAHandOver.
  void AddJob(const Job& job, CompletionRecord* record, uint32_t items);
  /// Lists the record at the tail and runs the job on this thread at once: for a job whose
  /// results the thread needs before it can queue the next (a walk handed along as a chain).
  void RunJobHere(const Job& job, CompletionRecord* record);

  platform::Semaphore* Semaphore() const { return semaphore_; }
  JobChain* Chain() const { return chain_; }
  uint32_t Count() const { return count_; }
  bool Empty() const { return head_ == nullptr; }
  /// Jobs queued since the queue was made (a statistic; never reset).
  uint64_t JobsQueued() const { return jobsQueued_; }

 private:
  /// Appends the record to the list and counts its job.
  void List(CompletionRecord* record);
  /// Unlinks the record that follows `previous` (the head when previous is null).
  CompletionCallbackBlock* Unlink(CompletionRecord* previous, CompletionRecord* record);

  platform::Semaphore* semaphore_ = nullptr;
  void* owner_ = nullptr;
  JobChain* chain_ = nullptr;
  CompletionRecord* head_ = nullptr;
  CompletionRecord* tail_ = nullptr;
  uint32_t count_ = 0;
  uint64_t jobsQueued_ = 0;
};

}  // namespace zyn
