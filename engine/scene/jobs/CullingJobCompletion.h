#pragma once
// How a culling job tells the scene it has finished. The job's first input names its
// completion record and the view's culling context; after its last result word the job
// writes the entry count, publishes it with a full barrier and the done word, and releases
// the context's semaphore once.
//
//   // submitting side
//   record.done.store(zyn::kCullingJobQueued, std::memory_order_relaxed);
//   record.completion = {&record, &context};
//   job.AddInput(&record.completion, sizeof(record.completion));
//   // in the job's Run, after the last result
//   zyn::FinishCullingJob(completion, results, count);
//   // waiting side, once per queued job
//   context.completionSemaphore->Acquire();
//   ... then read the results of every record whose IsCullingJobDone is true
//
// The result block is the record's scratch block: its first word counts the entries that
// follow, in the job's own format.

#include <atomic>
#include <cstdint>

#include "engine/scene/culling/CullingContext.h"

namespace zyn {

struct CullingJobRecord;

/// The first input of every culling job.
struct CullingJobCompletion {
  CullingJobRecord* record;
  CullingContext* context;
};

/// The done word's states.
inline constexpr uint32_t kCullingJobQueued = 0;
inline constexpr uint32_t kCullingJobDone = 1;

/// What the scene keeps per queued job: the done word, then the job's completion input.
struct CullingJobRecord {
  std::atomic<uint32_t> done{kCullingJobQueued};
  CullingJobCompletion completion{};
};

/// The head of a job's result block: the entry count, the entries after it.
struct CullingResultBlock {
  uint32_t count;
};

/// Ends a job: writes `count` into the result block (none for a null block), then the
/// barrier, the done word and one semaphore release.
void FinishCullingJob(const CullingJobCompletion& completion, CullingResultBlock* results, uint32_t count);

/// True once the job of the record has finished; its results may be read then.
inline bool IsCullingJobDone(const CullingJobRecord& record) {
  // Acquire pairs with the job's release store: the results are visible once done reads 1.
  return record.done.load(std::memory_order_acquire) == kCullingJobDone;
}

}  // namespace zyn
