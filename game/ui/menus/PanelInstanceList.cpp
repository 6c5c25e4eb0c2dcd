/*
 * Ties object loads to the instances spawned from them, using a request number to match a finished
 * load to the entry that asked for it. Add stores the entry and either completes it on the spot or
 * leaves it for the loader to complete later through CompleteRequest, which spawns and tells the
 * receiver. Removal runs the other way: the instance is queued, the queue is processed if
 * processRemovalsAtOnce is set, and then the object is released.
 */
#include "game/ui/menus/PanelInstanceList.h"

#include <cstddef>

namespace zyn {

void PanelInstanceList::Init() {
  entries_.clear();
  requestCounter_ = 0;
  processRemovalsAtOnce = true;
}

void PanelInstanceList::Add(uint32_t objectId, uint32_t spawnValue, PanelInstanceReceiver* receiver, bool spawn,
                            int32_t priority) {
  const uint32_t number = ++requestCounter_;
  const bool resident = objects_.RequestLoad(objectId, *this, number, priority);
  entries_.push_back(Entry{objectId, spawnValue, number, nullptr, receiver, spawn});
  // Completion looks the entry up by number, so it can only run after the push_back above.
  if (resident) CompleteRequest(number);
}

void PanelInstanceList::CompleteRequest(uint32_t requestNumber) {
  for (Entry& entry : entries_) {
    // Skipping entries that already have an instance keeps a repeated completion from spawning a
    // second one.
    if (entry.requestNumber != requestNumber || entry.instance != nullptr) continue;
    if (entry.spawn && objects_.IsResident(entry.objectId)) entry.instance = objects_.Spawn(entry.objectId, entry.spawnValue);
    // The receiver may add or remove entries: copy what it is given first.
    Instance* instance = entry.instance;
    const uint32_t objectId = entry.objectId;
    PanelInstanceReceiver* receiver = entry.receiver;
    // A failed spawn is not reported; null reaches the receiver only for entries that asked for
    // the load alone. The call may reallocate entries_, so the loop must end right after it.
    if (receiver != nullptr && (instance != nullptr || !entry.spawn)) receiver->OnPanelInstance(instance, objectId);
    return;
  }
}

bool PanelInstanceList::Hide(Instance& instance) {
  // The result has to be kept by the caller and given back to Show, since the list does not
  // remember it.
  const bool swapped = objects_.SwapHiddenMaterial(instance);
  objects_.SetHidden(instance, true);
  return swapped;
}

void PanelInstanceList::Show(Instance& instance, bool materialSwapped) {
  objects_.SetHidden(instance, false);
  if (materialSwapped) objects_.RestoreMaterial(instance);
}

const PanelInstanceList::Entry* PanelInstanceList::Find(uint32_t objectId) const {
  for (const Entry& entry : entries_)
    if (entry.objectId == objectId) return &entry;
  return nullptr;
}

bool PanelInstanceList::Serves(const PanelInstanceReceiver* receiver) const {
  for (const Entry& entry : entries_)
    if (entry.receiver == receiver) return true;
  return false;
}

void PanelInstanceList::RemoveAt(size_t index, bool queueRemoval) {
  // A copy, because the erase below destroys the element while its instance and object are still
  // needed.
  const Entry entry = entries_[index];
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  if (entry.instance != nullptr && queueRemoval) objects_.QueueRemoval(*entry.instance);
  if (processRemovalsAtOnce) objects_.ProcessRemovals();
  if (entry.objectId > 0) objects_.Release(entry.objectId);
}

void PanelInstanceList::RemoveInstance(const Instance* instance, bool queueRemoval) {
  if (instance == nullptr) return;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].instance == instance) return RemoveAt(i, queueRemoval);
}

void PanelInstanceList::RemoveObject(uint32_t objectId, bool queueRemoval) {
  // Runs backwards because RemoveAt shifts later entries down; going forwards would skip the
  // neighbour of each removed entry.
  for (size_t i = entries_.size(); i-- > 0;)
    if (entries_[i].objectId == objectId) RemoveAt(i, queueRemoval);
}

void PanelInstanceList::RemoveAll() {
  if (entries_.empty()) return;
  // Queues every instance first so that the removals are processed once, before any object is
  // released.
  for (const Entry& entry : entries_)
    if (entry.instance != nullptr) objects_.QueueRemoval(*entry.instance);
  if (processRemovalsAtOnce) objects_.ProcessRemovals();
  for (const Entry& entry : entries_)
    if (entry.objectId > 0) objects_.Release(entry.objectId);
  entries_.clear();  // the capacity stays
}

}  // namespace zyn
