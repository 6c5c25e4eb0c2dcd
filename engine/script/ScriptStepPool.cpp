/*
 * Takes one block of kSize bytes from the script heap.
 */
#include "engine/script/ScriptStepPool.h"

#include "engine/script/ScriptHeap.h"

namespace zyn {

uint8_t* ScriptStepPool::AllocateBlock() {
  block_ = static_cast<uint8_t*>(ScriptAlloc(kSize));
  return block_;
}

}  // namespace zyn
