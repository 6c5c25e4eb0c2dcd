#pragma once
// What a geometry entry asks of the broad phase that indexes it: insertion with its bounds,
// removal, moves, and the box query that collects entries. The real broad phase (the static
// and dynamic trees) installs itself in the slot; until then the least one keeps a flat array
// of items and answers queries by scanning it.
//
//   BroadPhaseItem* handle = zyn::GetEntryBroadPhase().Insert(entry, bounds, flags);  // null when full
//   zyn::GetEntryBroadPhase().Move(handle, newBounds);
//   zyn::GetEntryBroadPhase().Remove(handle);

#include <cstdint>
#include <memory>

#include "engine/collision/Aabb.h"
#include "engine/collision/BoundingTree.h"
#include "engine/core/statics/Service.h"

namespace zyn {

struct CollisionGeomEntry;

class EntryBroadPhase {
 public:
  virtual ~EntryBroadPhase() = default;
  /// Indexes the entry with its bounds; `handleFlags` are the placing shape's bits. Returns
  /// the handle (the item whose box and owner the broad phase keeps), null when full.
  virtual BroadPhaseItem* Insert(CollisionGeomEntry& entry, const Aabb& bounds, uint32_t handleFlags) = 0;
  /// Forgets a handle.
  virtual void Remove(BroadPhaseItem* handle) = 0;
  /// New bounds for a handle's entry.
  virtual void Move(BroadPhaseItem* handle, const Aabb& bounds) = 0;
  /// Entries whose bounds overlap the box, at most `capacity`; returns how many were written.
  virtual uint32_t QueryShapes(const Aabb& box, CollisionGeomEntry** out, uint32_t capacity) = 0;
};

/// The least broad phase: a fixed array of items scanned by every query.
class FlatEntryBroadPhase final : public EntryBroadPhase {
 public:
  /// Items it can hold: one per shape of the physics world.
  static constexpr uint32_t kDefaultCapacity = 1900;

  explicit FlatEntryBroadPhase(uint32_t capacity = kDefaultCapacity);
  BroadPhaseItem* Insert(CollisionGeomEntry& entry, const Aabb& bounds, uint32_t handleFlags) override;
  void Remove(BroadPhaseItem* handle) override;
  void Move(BroadPhaseItem* handle, const Aabb& bounds) override;
  uint32_t QueryShapes(const Aabb& box, CollisionGeomEntry** out, uint32_t capacity) override;
  uint32_t Count() const { return count_; }

 private:
  uint32_t capacity_;
  uint32_t count_ = 0;
  std::unique_ptr<BroadPhaseItem[]> items_;
};

ServiceSlot<EntryBroadPhase>& EntryBroadPhaseSlot();
EntryBroadPhase& GetEntryBroadPhase();

}  // namespace zyn
