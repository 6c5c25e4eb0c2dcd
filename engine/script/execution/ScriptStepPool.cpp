/*
 * Allocates the pool's single kSize block when Block() first needs it.
 */
#include "engine/script/execution/ScriptStepPool.h"

#include "engine/script/gc/ScriptHeap.h"

namespace zyn {

uint8_t* ScriptStepPool::AllocateBlock() {
  block_ = static_cast<uint8_t*>(ScriptAlloc(kSize));
  return block_;
}

}  // namespace zyn
