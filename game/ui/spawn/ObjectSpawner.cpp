/*
 * Keeps two lists: open requests, which hold one use of their object apiece, and released ones
 * whose instance still lives. A request is served once its object is resident or unknown to the
 * loader, and stays listed until it is dropped. Dropping gives the use back at once when no
 * instance lives; otherwise the use waits in the second list until an Update finds the instance
 * gone. Callbacks can re-enter the spawner, so work is carried across them by ticket, not by
 * pointer or index.
 */
#include "game/ui/spawn/ObjectSpawner.h"

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectTable.h"

namespace zyn {

// Drop only queues a removal, so an instance that still lives lands in lingering_; the second loop
// removes it directly before its object's use is given back.
WorldObjectSpawner::~WorldObjectSpawner() {
  while (!requests_.empty()) Drop(requests_.size() - 1, true);
  for (const Lingering& left : lingering_) {
    if (Instance* instance = GetInstance(left.instance)) RemoveInstance(*instance, RemovalKind::kGone, true);
    ::zyn::ReleaseObject(left.objectId);
  }
}

uint32_t WorldObjectSpawner::Request(uint32_t objectId, int32_t unitId, SpawnCallback* callback, int mode) {
  if (callback == nullptr || objectId == 0) return kNoTicket;
  Entry entry;
  entry.ticket = ++lastTicket_;
  if (entry.ticket == kNoTicket) entry.ticket = ++lastTicket_;  // the counter wrapped
  entry.objectId = objectId;
  entry.unitId = unitId;
  entry.callback = callback;
  requests_.push_back(entry);
  // One use of the section for the request: taken now when resident, else by the load.
  RequestObjectLoadDefault(objectId, mode);
  const uint32_t ticket = entry.ticket;
  const ObjectRecord* record = IsObjectResident(objectId);
  // The callback can run here, before the caller has the ticket. It may even release the request,
  // so the ticket returned can already be out of use.
  if (record != nullptr && record->state == kObjectResident) Serve(ticket);
  return ticket;
}

void WorldObjectSpawner::Update() {
  // Runs backwards, so an erase shifts only entries already visited.
  for (size_t i = lingering_.size(); i-- > 0;) {
    if (GetInstance(lingering_[i].instance) != nullptr) continue;
    const uint32_t objectId = lingering_[i].objectId;
    lingering_.erase(lingering_.begin() + static_cast<std::ptrdiff_t>(i));
    ::zyn::ReleaseObject(objectId);
  }
  // Tickets first: a callback may request or release, which moves the entries.
  std::vector<uint32_t> due;
  for (const Entry& entry : requests_) {
    if (!entry.pending) continue;
    const ObjectRecord* record = FindObjectRecord(entry.objectId);
    if ((record != nullptr && record->state == kObjectResident) || !IsObjectKnown(entry.objectId))
      due.push_back(entry.ticket);
  }
  // With tickets 5 and 6 due, the callback of 5 may release 6; Serve(6) then finds no entry and
  // does nothing.
  for (uint32_t ticket : due) Serve(ticket);
}

void WorldObjectSpawner::Serve(uint32_t ticket) {
  Entry* entry = Find(ticket);
  if (entry == nullptr || !entry->pending) return;
  // Cleared before the callback, so a nested Update cannot serve the ticket twice, and Withdraw
  // from inside the callback returns false.
  entry->pending = false;
  Instance* born = nullptr;
  const ObjectRecord* record = IsObjectResident(entry->objectId);
  if (record != nullptr && record->state == kObjectResident && entry->unitId != kNoUnit) {
    const Vector3 origin = {};
    const Euler upright = {};
    born = BirthObjectInstanceAt(static_cast<uint16_t>(entry->unitId), origin, upright, nullptr, &record->facts, 0,
                                 true, true, nullptr);
    entry->spawned = HandleOf(born);
  }
  SpawnCallback* callback = entry->callback;
  // The entry must not be touched after this call: the callback may erase it or make requests_
  // reallocate.
  callback->Call(born, static_cast<int>(ticket));
}

bool WorldObjectSpawner::Withdraw(uint32_t ticket) {
  for (size_t i = 0; i < requests_.size(); ++i) {
    if (requests_[i].ticket != ticket || !requests_[i].pending) continue;
    Drop(i, true);
    return true;
  }
  return false;
}

bool WorldObjectSpawner::Release(uint32_t ticket, bool destroySpawned) {
  for (size_t i = 0; i < requests_.size(); ++i) {
    if (requests_[i].ticket != ticket) continue;
    Drop(i, destroySpawned);
    return true;
  }
  return false;
}

bool WorldObjectSpawner::ReleaseInstance(const Instance* instance) {
  if (instance == nullptr) return false;
  const InstanceHandle handle = HandleOf(instance);
  for (size_t i = 0; i < requests_.size(); ++i) {
    if (!(requests_[i].spawned == handle)) continue;
    Drop(i, true);
    return true;
  }
  return false;
}

// Inside the class this member hides the free function of the same name, hence the ::zyn:: on the
// calls that give a use back.
bool WorldObjectSpawner::ReleaseObject(uint32_t objectId, bool destroySpawned) {
  for (size_t i = 0; i < requests_.size(); ++i) {
    if (requests_[i].objectId != objectId) continue;
    Drop(i, destroySpawned);
    return true;
  }
  return false;
}

uint32_t WorldObjectSpawner::PendingCount() const {
  uint32_t count = 0;
  for (const Entry& entry : requests_) count += entry.pending ? 1 : 0;
  return count;
}

WorldObjectSpawner::Entry* WorldObjectSpawner::Find(uint32_t ticket) {
  for (Entry& entry : requests_)
    if (entry.ticket == ticket) return &entry;
  return nullptr;
}

void WorldObjectSpawner::Drop(size_t index, bool destroySpawned) {
  // A copy, because the erase below ends or overwrites the element.
  const Entry entry = requests_[index];
  requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(index));
  if (Instance* spawned = GetInstance(entry.spawned)) {
    if (destroySpawned) QueueInstanceRemoval(*spawned);
    lingering_.push_back({entry.spawned, entry.objectId});
    return;
  }
  ::zyn::ReleaseObject(entry.objectId);
}

ObjectSpawner& GetObjectSpawner() {
  static ObjectSpawner* spawner = new WorldObjectSpawner;  // lives as long as the process, past the instances
  return *spawner;
}

}  // namespace zyn
