#include "engine/scene/jobs/CullingJobCompletion.h"

#include "platform/threads/Semaphore.h"

namespace zyn {

void FinishCullingJob(const CullingJobCompletion& completion, CullingResultBlock* results, uint32_t count) {
  if (results != nullptr) results->count = count;
  // A full barrier before the done word: a reader that sees done also sees every result
  // word, also those written through plain stores into arena memory.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  completion.record->done.store(kCullingJobDone, std::memory_order_release);
  if (completion.context->completionSemaphore != nullptr) completion.context->completionSemaphore->Release(1);
}

}  // namespace zyn
