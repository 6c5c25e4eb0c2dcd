#pragma once
// The collision world: the pool of geometry entries, the static collision items placed in
// the world, and the broad phase that indexes both; its ray casts test the static collision
// first and then the dynamic shapes along what is left of the segment, so the nearest hit of
// either set wins. The ray flags enable the sets and feed the two filters the physics world
// installs.
//
//   zyn::CollisionWorld world({1900, 500, 10000});
//   world.AddStaticItem(level);                       // false (logged) for a refused model
//   zyn::RayHit hit;
//   if (world.RayCast(0x0024108B, from, to, &hit, player, nullptr)) ... hit.kind, hit.fraction
//
// Casts run on the thread that set the world up: they mark the ignored instance's collide
// component while they run.

#include <cstdint>
#include <memory>
#include <thread>

#include "engine/collision/broadphase/BroadPhase.h"
#include "engine/collision/CollisionEntryPool.h"
#include "engine/collision/geometry/RotatedBox.h"
#include "engine/collision/rays/RayHit.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Geom;
class Instance;
struct CollisionPrimRef;

/// Capacities of a world.
struct CollisionWorldSettings {
  uint32_t geometryEntries;
  uint32_t flatEntries;
  uint32_t staticItems;
};

/// RayCastSimple's answer: the hit with the static words repeated after it.
struct SimpleRayHit {
  RayHit hit;
  const MeshTriangle* primitive;
  StaticCollisionItem* staticItem;
};

/// The in-out record of RayCastQuery.
struct RayQuery {
  enum Kind : int32_t { kNothing = 0, kSphere = 1, kStatic = 3, kBox = 5, kCapsule = 10, kConvex = 13 };

  Vector3 normal;             ///< out
  int32_t kind;               ///< out
  int32_t segmentIndex;       ///< out: the primitive's model segment, -1 for static hits
  const void* primitive;      ///< out: the triangle, or the shape's CollisionPrimRef
  Instance* instance;         ///< out: dynamic hits
  CollisionGeomEntry* entry;  ///< out: dynamic hits
  Vector3 start;              ///< in
  Vector3 end;                ///< in; the hit point after a hit
  StaticCollisionItem* staticItem;  ///< out: static hits only
};

/// A caller's own test of each dynamic entry one cast reaches, with its word; null accepts.
struct EntryPick {
  bool (*accept)(const CollisionGeomEntry& entry, void* word) = nullptr;
  void* word = nullptr;
};

/// The filters the physics world installs; null accepts.
using StaticRayFilter = bool (*)(const StaticCollisionItem& item, uint32_t flags);
using DynamicRayFilter = bool (*)(const CollisionGeomEntry& entry, uint32_t flags);
/// Asked of every dynamic entry a segment query reaches, whatever the query.
using EntryFilter = bool (*)(CollisionGeomEntry* entry);

class CollisionWorld {
 public:
  /// The most instances one cast marks as ignored.
  static constexpr uint32_t kMaxMarked = 64;

  /// Not set up: capacities 0, 100, 10000 until Init.
  CollisionWorld();
  explicit CollisionWorld(const CollisionWorldSettings& settings);
  ~CollisionWorld();
  CollisionWorld(const CollisionWorld&) = delete;
  CollisionWorld& operator=(const CollisionWorld&) = delete;

  /// Creates the entry pool and the broad phase (an earlier set-up is destroyed first).
  void Init(const CollisionWorldSettings& settings);
  /// Frees every entry (and its geometry), the pool and the broad phase.
  void Destroy();
  bool IsInitialised() const { return broadPhase_ != nullptr; }

  CollisionGeomEntry* AllocEntry() { return pool_->AllocEntry(); }
  void FreeEntry(CollisionGeomEntry* entry) { pool_->FreeEntry(entry); }
  CollisionEntryPool& Entries() { return *pool_; }
  BroadPhase& GetBroadPhase() { return *broadPhase_; }

  /// Adds the item to the static list and the broad phase; false, logged, when its model is
  /// refused by validation or the broad phase holds its static items already.
  bool AddStaticItem(StaticCollisionItem& item);
  void RemoveStaticItem(StaticCollisionItem& item);
  uint32_t StaticItemCount() const { return staticCount_; }
  /// Static items whose bounds overlap the box, at most min(capacity, 1024).
  uint32_t QueryStaticItems(const Vector3& minimum, const Vector3& maximum, StaticCollisionItem** out,
                            uint32_t capacity) const;
  /// Entries whose boxes overlap the box, at most capacity.
  uint32_t QueryShapes(const Vector3& minimum, const Vector3& maximum, CollisionGeomEntry** out,
                       uint32_t capacity) const;

  void SetStaticFilter(StaticRayFilter filter) { staticFilter_ = filter; }
  void SetDynamicFilter(DynamicRayFilter filter) { dynamicFilter_ = filter; }
  void SetEntryFilter(EntryFilter filter) { entryFilter_ = filter; }
  /// The entry filter every dynamic segment query passes (null accepts).
  EntryFilter GetEntryFilter() const { return entryFilter_; }

  /// Casts the segment (or the geometry along it) with the flags; `ignore` and its attached
  /// children are not hit. The hit is written over whole; true when something was hit.
  bool RayCast(uint32_t flags, const Vector3& start, const Vector3& end, RayHit* hit, Instance* ignore,
               const Geom* sweep);
  bool RayCastSimple(uint32_t flags, const Vector3& start, const Vector3& end, SimpleRayHit* hit, Instance* ignore);
  /// RayCast (no sweep) with these filters in place of the installed ones for this cast only
  /// (null accepts).
  bool RayCastWithFilters(uint32_t flags, const Vector3& start, const Vector3& end, RayHit* hit, Instance* ignore,
                          StaticRayFilter staticFilter, DynamicRayFilter dynamicFilter);
  /// RayCast (or the sweep of `sweep` along the segment) in which every dynamic entry must
  /// also pass the caller's pick: the casts of callers that refuse some contacts of their
  /// own, as a vehicle's wheels do.
  bool RayCastPicking(uint32_t flags, const Vector3& start, const Vector3& end, RayHit* hit, Instance* ignore,
                      const Geom* sweep, const EntryPick& pick);
  /// Casts from the query's start to its end and fills it.
  void RayCastQuery(uint32_t flags, RayQuery* query, Instance* ignore);
  /// Keeps the instance and its attached children out of every cast until
  /// RestoreExcludedInstances (alias CollisionExcludeInstanceTree); the world's own thread only.
  void ExcludeInstanceTree(Instance* instance);
  /// Lets every instance ExcludeInstanceTree kept out be hit again (alias
  /// CollisionRestoreInstanceTree).
  void RestoreExcludedInstances();

 private:
  /// The collide flag words one marking set (a cast's, or the held exclusions) cleared together.
  struct MarkedFlags {
    uint32_t* words[kMaxMarked];
    uint32_t count = 0;
  };
  void MarkIgnored(Instance* instance, uint32_t depth, MarkedFlags& marks);
  static void UnmarkIgnored(MarkedFlags& marks);
  static bool AcceptStaticItem(StaticCollisionItem* item, void* world);
  static bool AcceptEntry(CollisionGeomEntry* entry, void* world);

  CollisionWorldSettings settings_;
  std::unique_ptr<BroadPhase> broadPhase_;
  std::unique_ptr<CollisionEntryPool> pool_;
  StaticCollisionItem* staticHead_ = nullptr;
  uint32_t staticCount_ = 0;
  StaticRayFilter staticFilter_ = nullptr;
  DynamicRayFilter dynamicFilter_ = nullptr;
  EntryFilter entryFilter_ = nullptr;
  /// The pick of the RayCastPicking in progress.
  EntryPick pick_;
  std::thread::id castingThread_;
  /// The flags of the cast in progress, for the filters.
  uint32_t castFlags_ = 0;
  /// Collide flag words the cast in progress marked, to clear exactly those.
  MarkedFlags marked_;
  /// Collide flag words ExcludeInstanceTree marked, kept across casts.
  MarkedFlags excluded_;
};

/// The world of the game's physics: the one put in force by UseGameCollisionWorld, else a
/// standing world of the game's capacities.
CollisionWorld& GetCollisionWorld();
/// Puts the game physics world's collision world in force for the game's casts and queries;
/// null goes back to the standing world.
void UseGameCollisionWorld(CollisionWorld* world);

/// RayCastSimple on the game's collision world.
bool RayCastGameWorld(uint32_t flags, const Vector3& start, const Vector3& end, SimpleRayHit* hit, Instance* ignore);

/// The instances a box query met.
struct CollisionBoxHits {
  static constexpr uint32_t kCapacity = 32;
  Instance* instances[kCapacity];
  uint32_t count;    ///< instances written, at most kCapacity
  bool overflowed;   ///< more shapes overlapped than fit
};

/// The owner instances of the game world's shapes that overlap the oriented box (each shape's
/// own geometry tested against it); returns how many were written.
uint32_t CollisionBoxQuery(const Vector3& centre, const Vector3& halfExtents, const Quaternion& rotation,
                           CollisionBoxHits* out);

}  // namespace zyn
