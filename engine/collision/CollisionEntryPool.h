#pragma once
// The collision world's pool of geometry entries: a free list and an active list linked
// through the entries, a count of active entries, and the geometry sweep over the active
// entries through the broad phase. Runs on the thread that owns the physics world.
//
//   zyn::CollisionEntryPool pool(1900);
//   zyn::CollisionGeomEntry* entry = pool.AllocEntry();    // null when the pool is empty
//   ...
//   pool.FreeEntry(entry);                                  // leaves the broad phase, deletes its geometry

#include <cstdint>
#include <memory>

#include "engine/collision/CollisionGeomEntry.h"

namespace zyn {

class EntryBroadPhase;
class Geom;

/// Which entries a geometry sweep may hit.
struct EntrySweepFilter {
  bool (*accept)(CollisionGeomEntry* entry, void* userWord) = nullptr;
  void* unused = nullptr;
  void* userWord = nullptr;
};

class CollisionEntryPool {
 public:
  /// Entries the sweep collects from the broad phase.
  static constexpr uint32_t kSweepCandidates = 64;

  /// Entries go to `broadPhase`, or to the one in force when it is null.
  explicit CollisionEntryPool(uint32_t capacity, EntryBroadPhase* broadPhase = nullptr);
  CollisionEntryPool(const CollisionEntryPool&) = delete;
  CollisionEntryPool& operator=(const CollisionEntryPool&) = delete;
  ~CollisionEntryPool();

  /// A reset entry at the head of the active list, with the pool's broad phase; null when the
  /// pool is empty.
  CollisionGeomEntry* AllocEntry();
  /// Removes the entry from the broad phase, deletes its geometry, and returns it to the free
  /// list; null does nothing.
  void FreeEntry(CollisionGeomEntry* entry);

  /// Moves `geometry` (its origin from `start` to `end`) through the active entries; returns
  /// the nearest entry touched within *fraction (narrowed to the hit), or null.
  CollisionGeomEntry* SweepGeom(const Geom& geometry, const Vector3& start, const Vector3& end,
                                const EntrySweepFilter* filter, Vector3* point, Vector3* normal, float* fraction);

  CollisionGeomEntry* ActiveHead() const { return activeHead_; }
  uint32_t ActiveCount() const { return activeCount_; }

 private:
  static void Reset(CollisionGeomEntry* entry, EntryBroadPhase* broadPhase);

  EntryBroadPhase& BroadPhaseInForce() const;

  uint32_t capacity_;
  EntryBroadPhase* broadPhase_;
  std::unique_ptr<CollisionGeomEntry[]> entries_;
  CollisionGeomEntry* freeHead_ = nullptr;
  CollisionGeomEntry* activeHead_ = nullptr;
  uint32_t activeCount_ = 0;
};

}  // namespace zyn
