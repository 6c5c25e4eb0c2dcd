#pragma once
// A geometry entry's registration in the broad phase: its item, the partners found for it and
// the last box it reported. The entry keeps a pointer to it while it is indexed.

#include <cstdint>

#include "engine/collision/geometry/Aabb.h"

namespace zyn {

struct BroadPhaseItem;
struct BroadPhaseHandle;

/// One partner of a handle's list; the nodes come from one free list.
struct BroadPhasePartner {
  BroadPhaseHandle* other;
  BroadPhasePartner* next;
};

struct BroadPhaseHandle {
  /// In the moved list (set with kRegistered when the entry is added).
  static constexpr uint32_t kQueued = 0x4;
  static constexpr uint32_t kRegistered = 0x8;

  uint32_t flags;
  BroadPhaseItem* item;
  /// Entries whose boxes overlapped this one's when last searched.
  BroadPhasePartner* partners;
  /// The box last reported for the entry (the item's box may be fattened).
  Aabb box;
  /// The next free handle.
  BroadPhaseHandle* nextFree;
};

}  // namespace zyn
