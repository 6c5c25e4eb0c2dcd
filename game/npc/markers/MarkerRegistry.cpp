/*
 * Keeps a fixed table of points by id, packed at the front so that lookups scan only the used
 * entries. The table holds plain pointers, so a point and its owner must outlive their entry. The
 * registered flag on a point is set and cleared together with its entry.
 */
#include "game/npc/markers/MarkerRegistry.h"

namespace zyn {

int32_t MarkerRegistry::IndexOf(int32_t dynamicId) const {
  if (dynamicId == 0) return -1;
  for (uint32_t i = 0; i < count_; ++i)
    if (entries_[i].id == dynamicId) return static_cast<int32_t>(i);
  return -1;
}

bool MarkerRegistry::Register(int32_t dynamicId, SquadMarker& point, DynamicPointOwner* owner) {
  if (dynamicId == 0 || count_ >= kMostPoints || IndexOf(dynamicId) >= 0) return false;
  entries_[count_++] = {dynamicId, &point, owner};
  point.flags |= SquadMarker::kRegistered;
  return true;
}

void MarkerRegistry::Unregister(int32_t dynamicId) {
  const int32_t index = IndexOf(dynamicId);
  if (index < 0) return;
  // The flag goes first, while the entry still names this point.
  entries_[index].point->flags &= ~SquadMarker::kRegistered;
  // Dropping index 1 of 4 moves entry 3 there, so indices do not survive a removal.
  entries_[index] = entries_[--count_];  // the last entry fills the gap
  entries_[count_] = {};
}

SquadMarker* MarkerRegistry::Find(int32_t dynamicId) const {
  const int32_t index = IndexOf(dynamicId);
  return index >= 0 ? entries_[index].point : nullptr;
}

int32_t MarkerRegistry::IdOf(const SquadMarker* point) const {
  for (uint32_t i = 0; i < count_ && point != nullptr; ++i)
    if (entries_[i].point == point) return entries_[i].id;
  return 0;
}

void MarkerRegistry::ReturnPoint(const SquadMarker& point) {
  for (uint32_t i = 0; i < count_; ++i) {
    if (entries_[i].point != &point) continue;
    DynamicPointOwner* owner = entries_[i].owner;
    // The entry itself is not removed here; that takes Unregister.
    if (owner != nullptr && !owner->RemovePoint(point, true)) owner->FlagPoint(point);
    return;
  }
}

void MarkerRegistry::Clear() {
  // Flags are cleared before the wipe, which loses the pointers.
  for (uint32_t i = 0; i < count_; ++i) entries_[i].point->flags &= ~SquadMarker::kRegistered;
  for (Entry& entry : entries_) entry = {};
  count_ = 0;
}

MarkerRegistry& GetMarkerRegistry() {
  static MarkerRegistry registry;
  return registry;
}

}  // namespace zyn
