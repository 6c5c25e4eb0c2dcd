/*
 * Polls for the end of an instance's animation and for the loading of a referenced object.
 * StartAnimatedThread gives a thread to the script manager; once an Update finds the animation
 * over, the thread detaches, calls the owner's event and then tells the current dispatcher
 * manager, if there is one. The loading wait has no work of its own and answers through IsPending.
 */
#include "engine/script/natives/events/WatcherThreads.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptSequenceWorld.h"
#include "engine/script/natives/instances/InstanceMethods.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/events/ScriptDispatcherManager.h"

namespace zyn {

NtAnimatedThread::NtAnimatedThread(ScriptObject* owner, const uint32_t (&animation)[2]) {
  memcpy(animation_, animation, sizeof animation_);
  // The owner is kept as a table index, with 0 for none, and the pin is matched by the unpin in
  // the destructor.
  owner_ = owner != nullptr ? owner->TableIndex() : 0;
  if (owner_ != 0) RealGarbageCollector().Pin(owner_);
}

NtAnimatedThread::~NtAnimatedThread() {
  if (owner_ != 0) RealGarbageCollector().Unpin(owner_);
}

void* NtAnimatedThread::operator new(size_t size) { return ScriptAlloc(size); }
void NtAnimatedThread::operator delete(void* block) { ScriptFree(block); }

ScriptObject* NtAnimatedThread::Owner() const {
  return dynamic_cast<ScriptObject*>(owner_ != 0 ? RealGarbageCollector().SlotObject(owner_) : nullptr);
}

bool NtAnimatedThread::IsAlive() const {
  const auto* owner = dynamic_cast<const NsInstance*>(Owner());
  return running_ != 0 && owner != nullptr && owner->GetInstance() != nullptr;
}

void NtAnimatedThread::Update(float) {
  if (!IsAlive()) return;
  ScriptObject* owner = Owner();
  const Instance* instance = static_cast<NsInstance*>(owner)->GetInstance();
  if (!GetScriptSequenceWorld().AnimationLayerEnded(*instance)) return;
  // Detaching first makes the event fire at most once: an Update reached from a handler finds the
  // thread no longer alive. If the allocation below fails, the event is not retried.
  Detach();
  // The event takes the value by address: a copy of its two words in script memory.
  auto* value = static_cast<uint32_t*>(ScriptAlloc(sizeof animation_));
  if (value == nullptr) return;
  memcpy(value, animation_, sizeof animation_);
  const uint32_t address = Ptr32<uint32_t>(value).Word();
  CallInstanceMethod(owner, kInstanceAnimationEvent, 1, &address);
  if (ScriptDispatcherManager* dispatchers = CurrentDispatcherManager())
    dispatchers->BroadcastAnimationDone(Ptr32<ScriptObject>(owner).Word(), address);
  // Freed last, since the owner's method and the dispatchers are given the same address.
  ScriptFree(value);
}

void StartAnimatedThread(ScriptObject* owner, const uint32_t (&animation)[2]) {
  RealScriptManager().AddObjectThread(new NtAnimatedThread(owner, animation));
}

ScriptObjectRefIsNotLoadedSequence::~ScriptObjectRefIsNotLoadedSequence() {
  if (hold_ == 0) return;
  ReleaseObject(objectId_);
  hold_ = 0;
}

bool ScriptObjectRefIsNotLoadedSequence::IsPending() const {
  if (!active_) return false;
  const ObjectRecord* record = IsObjectResident(objectId_);
  // A missing record and a record in another state both count as still waiting.
  return record == nullptr || record->state != kObjectResident;
}

}  // namespace zyn
