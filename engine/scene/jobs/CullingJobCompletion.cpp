#include "engine/scene/jobs/CullingJobCompletion.h"

#include "platform/threads/Semaphore.h"

namespace zyn {

void FinishCullingJob(const CullingJobCompletion& completion, CullingResultBlock* results, uint32_t count) {
  if (results != nullptr) results->count = count;
  // The done word is stored with a full barrier (sequentially consistent): a reader that
  // sees done also sees every result word, also those written through plain stores into
  // arena memory. A store, not a fence, so the thread sanitizer can follow it.
  completion.record->done.store(kCullingJobDone, std::memory_order_seq_cst);
  if (completion.context->completionSemaphore != nullptr) completion.context->completionSemaphore->Release(1);
}

}  // namespace zyn
