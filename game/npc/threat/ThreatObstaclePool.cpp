/*
 * Finds slots by source and checks later use against the serial noted when a slot was taken. Find
 * claims nothing: the caller fills in the entry and its user count through Entry. Release and
 * FreeGoneSources both end in Free, which gives back the obstacle.
 */
#include "game/npc/threat/ThreatObstaclePool.h"

#include "engine/collision/PlannerObstacles.h"
#include "engine/instance/InstanceArray.h"

void ThreatObstaclePool::AddTracker() {
  if (trackers_++ != 0) return;
  // Nothing is placed while no tracker lives: whatever a past run left is forgotten.
  for (ThreatObstacleEntry& entry : entries_) entry = {};
}

void ThreatObstaclePool::RemoveTracker() {
  if (trackers_ > 0) --trackers_;
}

void ThreatObstaclePool::FreeGoneSources() {
  for (int32_t slot = 0; slot < kEntries; ++slot) {
    const ThreatObstacleEntry& entry = entries_[slot];
    if (entry.source.IsSet() && zyn::GetInstance(entry.source) == nullptr) Free(slot);
  }
}

int32_t ThreatObstaclePool::Find(const zyn::InstanceHandle& source) const {
  int32_t firstFree = kNone;
  for (int32_t slot = 0; slot < kEntries; ++slot) {
    const ThreatObstacleEntry& entry = entries_[slot];
    if (entry.source.IsSet() && entry.source == source) return slot;
    // The search goes on past a free slot, since the source may sit in a later one; a returned
    // slot can therefore be either.
    if (!entry.source.IsSet() && firstFree == kNone) firstFree = slot;
  }
  return firstFree;
}

bool ThreatObstaclePool::Holds(int32_t slot, uint32_t serial, const zyn::InstanceHandle& source) const {
  return slot >= 0 && slot < kEntries && entries_[slot].serial == serial && entries_[slot].source == source;
}

void ThreatObstaclePool::Release(int32_t slot, uint32_t serial) {
  if (slot < 0 || slot >= kEntries || entries_[slot].serial != serial) return;
  if (--entries_[slot].users <= 0) Free(slot);
}

void ThreatObstaclePool::Free(int32_t slot) {
  ThreatObstacleEntry& entry = entries_[slot];
  if (entry.obstacle != nullptr) zyn::GetPlannerObstacles().ReleaseGlue(entry.obstacle);
  // The serial outlives the reset, so a holder of the old one fails Holds and its late Release
  // cannot take a user from the slot's next source.
  const uint32_t next = entry.serial + 1;
  entry = {};
  entry.serial = next;
}

ThreatObstaclePool& GetThreatObstaclePool() {
  static ThreatObstaclePool pool;
  return pool;
}
