/*
 * Turns requests and holds into at most one pause or resume per Update call. Add and remove calls
 * only edit the lists and broadcast their own code; paused_ flips in Update, or drops to 0 in
 * Reset. The lists hold plain pointers that are never deleted here, so an object must outlive its
 * stay in them, released requesters included.
 */
#include "engine/core/pause/PauseManager.h"

namespace zyn {
namespace {

PauseManager* gPauseManager = nullptr;

// The index of object in list, or -1.
int64_t IndexOf(const Array<PauseManager::Object*>& list, const PauseManager::Object* object) {
  for (uint32_t index = 0; index < list.Count(); ++index) {
    if (list[index] == object) return index;
  }
  return -1;
}

}  // namespace

PauseManager* PauseManager::Create() {
  if (gPauseManager != nullptr) return nullptr;
  gPauseManager = new PauseManager;
  return gPauseManager;
}

bool PauseManager::Exists() { return gPauseManager != nullptr; }

void PauseManager::Destroy() {
  delete gPauseManager;
  gPauseManager = nullptr;
}

PauseManager* GetPauseManager() { return gPauseManager; }

void PauseManager::Notify(uint32_t code) {
  // Indices, not iterators: an object may add or remove objects while it is told.
  for (const Array<Object*>* list : {&listeners_, &requesters_, &releasedRequesters_, &holds_}) {
    for (uint32_t index = 0; index < list->Count(); ++index) {
      if (Object* object = (*list)[index]) object->Call(code);
    }
  }
}

void PauseManager::AddListener(Object* object) { listeners_.PushBack(object); }

void PauseManager::AddRequest(Object* object) {
  requesters_.PushBack(object);
  Notify(kPauseEventRequesterAdded);
}

// Takes out one entry, so an object added twice needs two removals. The released list keeps the
// object within reach of Notify: it still hears this 8 and the later 2.
void PauseManager::RemoveRequest(Object* object) {
  const int64_t index = IndexOf(requesters_, object);
  if (index < 0) {
    Notify(kPauseEventNotARequester);
    return;
  }
  requesters_.EraseAt(static_cast<uint32_t>(index));
  releasedRequesters_.PushBack(object);
  Notify(kPauseEventRequesterRemoved);
}

void PauseManager::AddHold(Object* object) {
  holds_.PushBack(object);
  Notify(kPauseEventHoldAdded);
}

void PauseManager::RemoveHold(Object* object) {
  const int64_t index = IndexOf(holds_, object);
  if (index >= 0) holds_.EraseAt(static_cast<uint32_t>(index));
  if (holds_.IsEmpty()) Notify(kPauseEventLastHoldRemoved);
}

void PauseManager::Update() {
  if (!holds_.IsEmpty()) return;
  // A request added and removed between two updates finds paused_ at 0 and no requesters, so
  // neither 1 nor 2 is sent.
  if (paused_ != 0 && requesters_.IsEmpty()) {
    paused_ = 0;
    Notify(kPauseEventResumed);
    releasedRequesters_.Clear();
  } else if (paused_ == 0 && !requesters_.IsEmpty()) {
    paused_ = 1;
    Notify(kPauseEventPaused);
  }
}

void PauseManager::Reset() {
  // Sent while the lists are still filled, so the objects about to be dropped hear it. Listeners
  // stay, and no resume code follows.
  Notify(kPauseEventReset);
  requesters_.Clear();
  releasedRequesters_.Clear();
  holds_.Clear();
  paused_ = 0;
}

}  // namespace zyn
