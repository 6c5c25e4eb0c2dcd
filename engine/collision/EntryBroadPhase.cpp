/*
 * Keeps geometry entries and their boxes in a fixed array allocated once, so the item pointer
 * Insert hands out stays valid as the handle for later moves and removal. An item with a null
 * owner is free; Insert, Remove and QueryShapes all rely on that test. The accessors at the end
 * share one slot, which starts with the flat array.
 */
#include "engine/collision/EntryBroadPhase.h"

namespace zyn {

FlatEntryBroadPhase::FlatEntryBroadPhase(uint32_t capacity)
    : capacity_(capacity), items_(std::make_unique<BroadPhaseItem[]>(capacity)) {
  for (uint32_t i = 0; i < capacity_; ++i) items_[i] = {};
}

BroadPhaseItem* FlatEntryBroadPhase::Insert(CollisionGeomEntry& entry, const Aabb& bounds, uint32_t handleFlags) {
  for (uint32_t i = 0; i < capacity_; ++i) {
    BroadPhaseItem& item = items_[i];
    if (item.owner != nullptr) continue;
    item.box = bounds;
    item.owner = &entry;
    item.chainOffset = 0;
    item.flags = static_cast<uint16_t>(handleFlags | BroadPhaseItem::kPairs | BroadPhaseItem::kFresh);
    ++count_;
    return &item;
  }
  return nullptr;
}

void FlatEntryBroadPhase::Remove(BroadPhaseItem* handle) {
  // An item that is still free is ignored, so a repeated Remove does not lower count_ twice.
  if (handle == nullptr || handle->owner == nullptr) return;
  *handle = {};
  --count_;
}

void FlatEntryBroadPhase::Move(BroadPhaseItem* handle, const Aabb& bounds) {
  handle->box.Assign(bounds.minimum, bounds.maximum);
  handle->flags |= BroadPhaseItem::kFresh;
}

uint32_t FlatEntryBroadPhase::QueryShapes(const Aabb& box, CollisionGeomEntry** out, uint32_t capacity) {
  uint32_t written = 0;
  for (uint32_t i = 0; i < capacity_ && written < capacity; ++i) {
    const BroadPhaseItem& item = items_[i];
    if (item.owner != nullptr && item.box.Overlaps(box)) out[written++] = static_cast<CollisionGeomEntry*>(item.owner);
  }
  return written;
}

ServiceSlot<EntryBroadPhase>& EntryBroadPhaseSlot() {
  // Declared before the slot that is built on it, so it is destroyed after it.
  static FlatEntryBroadPhase least;
  static ServiceSlot<EntryBroadPhase> slot(least);
  return slot;
}

EntryBroadPhase& GetEntryBroadPhase() { return EntryBroadPhaseSlot().Get(); }

}  // namespace zyn
