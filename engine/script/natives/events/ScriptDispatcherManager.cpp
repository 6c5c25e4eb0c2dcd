/*
 * Keeps a list of dispatchers and sends broadcasts to them in the order they were appended. The
 * current manager is a single shared pointer, set from outside and cleared by that manager's own
 * destructor. Each entry carries a serial, which tells one listing of an object from a later
 * listing of the same object.
 */
#include "engine/script/natives/events/ScriptDispatcherManager.h"

#include <algorithm>

#include "engine/script/natives/events/NsDispatcherBase.h"

namespace zyn {

namespace {

ScriptDispatcherManager*& CurrentManager() {
  static ScriptDispatcherManager* manager = nullptr;
  return manager;
}

}  // namespace

ScriptDispatcherManager* CurrentDispatcherManager() { return CurrentManager(); }

void SetCurrentDispatcherManager(ScriptDispatcherManager* manager) { CurrentManager() = manager; }

ScriptDispatcherManager::~ScriptDispatcherManager() {
  if (CurrentManager() == this) CurrentManager() = nullptr;
}

void ScriptDispatcherManager::Append(ScriptObject* dispatcher) {
  if (dispatcher != nullptr) entries_.push_back({dispatcher, nextSerial_++});
}

void ScriptDispatcherManager::Remove(ScriptObject* dispatcher) {
  const auto found =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.dispatcher == dispatcher; });
  if (found != entries_.end()) entries_.erase(found);
}

bool ScriptDispatcherManager::Contains(const ScriptObject* dispatcher) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& entry) { return entry.dispatcher == dispatcher; });
}

bool ScriptDispatcherManager::IsListed(const Entry& entry) const {
  // If a handler removes an object and appends it again, the snapshot may hold serial 3 and the
  // list serial 7; they differ, so the object waits for the next broadcast.
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& listed) {
    return listed.dispatcher == entry.dispatcher && listed.serial == entry.serial;
  });
}

void ScriptDispatcherManager::Broadcast(uint32_t method, uint32_t first, uint32_t second) {
  // A handler may append or remove dispatchers, which would invalidate iterators into entries_.
  // The loop walks a copy instead, and the IsListed check skips dispatchers that have left
  // meanwhile.
  const std::vector<Entry> snapshot = entries_;
  for (const Entry& entry : snapshot)
    if (IsListed(entry)) DispatchToDispatcher(entry.dispatcher, method, first, second);
}

void ScriptDispatcherManager::BroadcastAnimationDone(uint32_t instanceObject, uint32_t animationRecord) {
  Broadcast(kDispatchAnimationEvent, instanceObject, animationRecord);
}

void ScriptDispatcherManager::BroadcastMarkupTouched(uint32_t firstWord, uint32_t markupValue) {
  Broadcast(kDispatchMarkupTouched, firstWord, markupValue);
}

void ScriptDispatcherManager::BroadcastMarkupReleased(uint32_t firstWord, uint32_t markupValue) {
  Broadcast(kDispatchMarkupReleased, firstWord, markupValue);
}

}  // namespace zyn
