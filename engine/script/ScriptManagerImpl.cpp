/*
 * Keeps a list of counted script threads and a queue of objects to reset, and steps both for the
 * game shell. Update runs the threads, while QueueDestroy only marks and queues an object, so its
 * members stay until ProcessDestroyQueue releases them. Each entry in threads_ owns one count,
 * taken in AddObjectThread and given back on removal, detaching or destruction. ReinitialiseAll
 * works apart from both, walking the instance lists of the registry's types.
 */
#include "engine/script/ScriptManagerImpl.h"

#include "engine/core/FatalError.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/types/Package.h"
#include "engine/script/natives/game/GameGlobalsNatives.h"
#include "engine/script/natives/online/OnlineObjects.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/execution/ScriptThread.h"
#include "engine/script/types/ScriptType.h"

namespace zyn {

ScriptManagerImpl::ScriptManagerImpl() : destroyQueue_(RealGarbageCollector()) {}

ScriptManagerImpl::~ScriptManagerImpl() {
  destroyQueue_.Clear();
  for (ScriptThread* thread : threads_) thread->Release();
}

// Returns Count() when the thread is absent, which callers test as "not found".
uint32_t ScriptManagerImpl::FindThread(const ScriptThread* thread) const {
  for (uint32_t i = 0; i < threads_.Count(); ++i)
    if (threads_[i] == thread) return i;
  return threads_.Count();
}

bool ScriptManagerImpl::HasThread(const ScriptThread* thread) const { return FindThread(thread) < threads_.Count(); }

void ScriptManagerImpl::AddObjectThread(ScriptThread* thread) {
  if (thread == nullptr || HasThread(thread)) return;
  thread->AddRef();
  threads_.PushBack(thread);
}

void ScriptManagerImpl::RemoveObjectThread(ScriptThread* thread) {
  const uint32_t at = FindThread(thread);
  if (at == threads_.Count()) return;
  // The entry goes before the count, so the list never holds a pointer that Release may have
  // ended.
  threads_.EraseAt(at);
  thread->Release();
}

void ScriptManagerImpl::Update(float timeStep) {
  if (updateLock_ != 0) FatalError("Re-entrant call to ScriptManager::Update!  Lock count is %d.", updateLock_);
  ++updateLock_;
  DeliverQueuedOnlineNotices();  // the online layer's threads only queue them
  // Counted before any thread runs, so threads polling UpdateCount() already see this frame's
  // number.
  ++updateCount_;
  // Each thread of the snapshot is held while it runs: its update may remove it.
  Array<ScriptThread*> snapshot = threads_;
  // All are counted before the first one runs: with A, B and C, A's update may remove C, whose
  // pointer must stay valid until its turn.
  for (ScriptThread* thread : snapshot) thread->AddRef();
  for (ScriptThread* thread : snapshot) {
    if (HasThread(thread)) {
      thread->Update(timeStep);
      // Asked again because the thread may have removed itself during its own update.
      if (!thread->IsAlive() && HasThread(thread)) {
        thread->Detach();
        RemoveObjectThread(thread);
      }
    }
    thread->Release();
  }
  FlushDeferredReleases();
  --updateLock_;
}

void ScriptManagerImpl::PauseThreads() {
  for (ScriptThread* thread : threads_)
    if (thread->IsPausable()) thread->Pause();
}

void ScriptManagerImpl::ResumeThreads() {
  for (ScriptThread* thread : threads_) thread->Resume();
}

void ScriptManagerImpl::DetachAllThreads() {
  // The counts move to the local list, so a removal made during Detach finds no entry and cannot
  // release twice.
  Array<ScriptThread*> threads = std::move(threads_);
  threads_.Clear();
  for (ScriptThread* thread : threads) {
    thread->Detach();
    thread->Release();
  }
  FlushDeferredReleases();
}

void ScriptManagerImpl::QueueDestroy(ScriptObject* object) {
  if (object == nullptr) {
    destroyQueue_.Push(0);
    return;
  }
  object->SetDestroyPending();
  destroyQueue_.Push(object->TableIndex());
}

void ScriptManagerImpl::ProcessDestroyQueue() {
  IncrementalCollector& collector = RealGarbageCollector();
  uint32_t count = 0;
  uint32_t* entries = destroyQueue_.TakeEntries(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t index = entries[i];
    GCObject* held = index != 0 ? collector.SlotObject(index) : nullptr;
    // Skips slot 0 (a queued null), emptied slots and finalized objects.
    if (held == nullptr || (collector.SlotWord(index) & gcslot::kFinalized) != 0) continue;
    auto* object = static_cast<ScriptObject*>(held);
    // An object queued twice is reset once: its second entry finds no members.
    if (object->Members() != nullptr) {
      object->Reset();
      object->ReleaseMembers();
    }
  }
  // Every nonzero entry is unpinned, skipped ones too, and only after all resets are done.
  for (uint32_t i = 0; i < count; ++i)
    if (entries[i] != 0) collector.Unpin(entries[i]);
  delete[] entries;
}

void ScriptManagerImpl::ReinitialiseAll() {
  IncrementalCollector& collector = RealGarbageCollector();
  collector.CollectUntilStable();
  const ScriptRegistry& registry = GetScriptRegistry();
  auto forEachObject = [&](auto each) {
    for (uint32_t p = 0; p < registry.PackageCount(); ++p) {
      const Package* package = registry.PackageAt(p);
      for (uint32_t t = 0; t < package->Count(); ++t) {
        for (ScriptObject* object = package->At(t)->FirstInstance(); object != nullptr;) {
          // Read first, since the callback may unlink the object from this list.
          ScriptObject* next = object->NextOfType();
          each(object);
          object = next;
        }
      }
    }
  };
  // Objects never initialised (or already torn down) are not rebuilt.
  forEachObject([](ScriptObject* object) {
    if (object->Members() != nullptr) {
      object->Reset();
      object->ReleaseMembers();
    } else {
      // Leaving the list keeps the object out of the second walk, which gathers those to rebuild.
      object->LeaveInstanceList();
    }
  });
  collector.CollectUntilStable();
  // Held while they are rebuilt: a member's construction may collect.
  Array<GCObjectRef> objects;
  forEachObject([&](ScriptObject* object) { objects.PushBack(GCObjectRef(object)); });
  for (GCObjectRef& held : objects) {
    auto* object = static_cast<ScriptObject*>(held.Get());
    object->InitMembers();
    object->ForwardMembersInitialised();
  }
  // Init waits until every object has its members again, so a starting object can't meet one not
  // yet rebuilt.
  for (GCObjectRef& held : objects) static_cast<ScriptObject*>(held.Get())->Init();
}

ScriptManagerImpl& RealScriptManager() {
  // Never deleted, so the manager's destructor does not run at program exit.
  static auto* manager = new ScriptManagerImpl();
  return *manager;
}

ServiceSlot<ScriptManager>& ScriptManagerSlot() {
  static ServiceSlot<ScriptManager> slot(RealScriptManager(), ServiceDefault::kReal);
  return slot;
}

ScriptManager& GetScriptManager() { return ScriptManagerSlot().Get(); }

void ScriptManagerImpl::OnEndOfLoad() { OnLevelLoadedAndStarted(); }

}  // namespace zyn
