/*
 * Ties an object's thread to its script: Init adds one if the object has a script context by then,
 * Reset removes it before the script is reset, and Update skips the step while the pause state is
 * frozen.
 */
#include "engine/script/natives/NsCoreBase.h"

#include "engine/core/refcount/RCObject.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/natives/events/ObjectThread.h"
#include "engine/script/natives/events/ScriptPauseState.h"

namespace zyn {

ServiceSlot<ScriptPauseState>& ScriptPauseStateSlot() {
  static LeastScriptPauseState least;
  static ServiceSlot<ScriptPauseState> slot(least);
  return slot;
}

void NsCoreBase::Init() {
  ScriptObject::Init();
  StartObjectThread();
}

void NsCoreBase::StartObjectThread() {
  if (thread_ != nullptr || ContextCount() == 0) return;
  RealScriptManager().AddObjectThread(new ObjectThread(this));
}

void NsCoreBase::Reset() {
  if (thread_ != nullptr) {
    // This reference keeps the thread alive once the manager has let it go, so that Detach, which
    // clears thread_, still has an object to run on.
    RCObjectRef<ObjectThread> thread(thread_);
    RealScriptManager().RemoveObjectThread(thread_);
    thread->Detach();
  }
  ScriptObject::Reset();
}

void NsCoreBase::Update(float timeStep) {
  if (GetScriptPauseState().PauseState() == kScriptFrozenPauseState) return;
  ScriptObject::Update(timeStep);
}

void* NeCoreBase::operator new(size_t size) { return ScriptAlloc(size); }
void NeCoreBase::operator delete(void* block) { ScriptFree(block); }

}  // namespace zyn
