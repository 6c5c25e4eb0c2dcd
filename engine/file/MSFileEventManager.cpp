/*
 * Hands out file events that sit at the same index in two parallel arrays, wrappers and platform
 * handles, so the index a platform wait returns names the event to give back.
 */
#include "engine/file/MSFileEventManager.h"

#include "engine/core/FatalError.h"

namespace zyn {

MSFileEventManager::Event::~Event() {
  for (int i = 0; manager_ != nullptr && i < manager_->count_; ++i) {
    if (manager_->events_[i] != this) continue;
    // The slot is emptied but not reused: count_ stays, so the limit in CreateEvent counts
    // released events too, and the other events keep their indices.
    manager_->events_[i] = nullptr;
    manager_->handles_[i] = nullptr;
  }
  delete handle_;
}

MSFileEventManager::~MSFileEventManager() {
  // The layers that created events release them themselves, possibly after the manager.
  for (int i = 0; i < count_; ++i)
    if (events_[i] != nullptr) events_[i]->manager_ = nullptr;
}

FileEvent* MSFileEventManager::CreateEvent() {
  if (count_ == kMaxEvents) FatalError("Too many file events (at most %d)\n", kMaxEvents);
  auto* handle = new platform::Event(platform::EventReset::Auto);
  auto* event = new Event(this, handle);
  events_[count_] = event;
  handles_[count_] = handle;
  ++count_;
  return event;
}

FileEvent* MSFileEventManager::WaitForAny() {
  for (;;) {
    const int index = platform::WaitForAnyEvent(handles_, count_, platform::kWaitForever);
    if (index >= 0 && events_[index] != nullptr) return events_[index];
  }
}

FileEvent* MSFileEventManager::TakeSignalled() {
  const int index = platform::WaitForAnyEvent(handles_, count_, 0);
  return index >= 0 ? events_[index] : nullptr;
}

}  // namespace zyn
