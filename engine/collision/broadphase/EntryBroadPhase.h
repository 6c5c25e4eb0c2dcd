#pragma once
// What a geometry entry asks of the broad phase that indexes it: insertion with its bounds,
// removal, moves, the box query that collects entries and the one over static items.
//
//   BroadPhaseHandle* handle = zyn::GetEntryBroadPhase().Insert(entry, bounds, flags);  // null when full
//   zyn::GetEntryBroadPhase().Move(handle, newBounds);
//   zyn::GetEntryBroadPhase().Remove(handle);

#include <cstdint>

#include "engine/collision/geometry/Aabb.h"
#include "engine/collision/broadphase/BroadPhaseHandle.h"
#include "engine/core/statics/Service.h"

namespace zyn {

struct CollisionGeomEntry;
struct StaticCollisionItem;

class EntryBroadPhase {
 public:
  virtual ~EntryBroadPhase() = default;
  /// Indexes the entry with its bounds; `handleFlags` are the placing shape's bits. Returns
  /// the handle (which keeps the last bounds reported), null when full.
  virtual BroadPhaseHandle* Insert(CollisionGeomEntry& entry, const Aabb& bounds, uint32_t handleFlags) = 0;
  /// Forgets a handle.
  virtual void Remove(BroadPhaseHandle* handle) = 0;
  /// New bounds for a handle's entry.
  virtual void Move(BroadPhaseHandle* handle, const Aabb& bounds) = 0;
  /// Entries whose bounds overlap the box, at most `capacity`; returns how many were written.
  virtual uint32_t QueryShapes(const Aabb& box, CollisionGeomEntry** out, uint32_t capacity) = 0;
  /// Once per step: brings the overlap lists of the entries' handles up to date.
  virtual void Update() = 0;
  /// Static items whose boxes overlap the box, at most `capacity` (and the index's own
  /// limit); returns how many were written.
  virtual uint32_t QueryStatic(const Aabb& box, StaticCollisionItem** out, uint32_t capacity) const = 0;
};

/// The slot's default is a broad phase of the game's capacities (BroadPhase.h); a collision
/// world installs its own.
ServiceSlot<EntryBroadPhase>& EntryBroadPhaseSlot();
EntryBroadPhase& GetEntryBroadPhase();

}  // namespace zyn
