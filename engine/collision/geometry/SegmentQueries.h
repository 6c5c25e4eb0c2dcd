#pragma once
// The two segment queries the ray casts rest on: through the static items (their triangle
// trees) and through the dynamic geometry entries (by primitive type). Both walk the broad
// phase along the segment, or along the box a swept geometry's bounds cover, and keep the
// nearest hit.
//
//   zyn::RayHit hit{};
//   zyn::StaticSegmentFilter statics{&AcceptItem, &context, layers};
//   if (zyn::QueryStaticSegment(broadPhase, &hit, start, end, statics, nullptr)) ...

#include <cstdint>

#include "engine/collision/rays/RayHit.h"

namespace zyn {

class BroadPhase;
class CollisionEntryPool;
class Geom;

/// What a static query asks of each item before walking it, and the triangle layers it sees.
struct StaticSegmentFilter {
  /// Null accepts every item.
  bool (*acceptItem)(StaticCollisionItem* item, void* userWord) = nullptr;
  void* userWord = nullptr;
  uint8_t layerMask = 0xff;
};

/// What a dynamic query asks of each entry (besides the entry's segment-query flag).
struct DynamicSegmentFilter {
  /// The collision world's filter; null accepts.
  bool (*acceptEntry)(CollisionGeomEntry* entry) = nullptr;
  /// The caller's; null accepts.
  bool (*acceptUser)(CollisionGeomEntry* entry, void* userWord) = nullptr;
  void* userWord = nullptr;
};

/// The nearest static triangle the segment (or the geometry, its origin moving from start to
/// end) reaches: point, normal, fraction, triangle and item. False, `hit` untouched, on a miss.
bool QueryStaticSegment(const BroadPhase& broadPhase, RayHit* hit, const Vector3& start, const Vector3& end,
                        const StaticSegmentFilter& filter, const Geom* sweep);

/// The nearest dynamic entry the segment (or the geometry, through the pool's sweep with the
/// user filter) reaches: point, normal, fraction and entry. False, `hit` untouched, on a miss.
bool QueryDynamicSegment(const BroadPhase& broadPhase, CollisionEntryPool& pool, RayHit* hit, const Vector3& start,
                         const Vector3& end, const DynamicSegmentFilter& filter, const Geom* sweep);

/// The segment (start, start + segment) against one entry's primitive: a hit strictly below
/// *best lowers it and writes the normal. A segment starting inside does not hit.
bool RayCastEntry(float* best, Vector3* normal, const Vector3& start, const Vector3& segment,
                  const CollisionGeomEntry& entry);

}  // namespace zyn
