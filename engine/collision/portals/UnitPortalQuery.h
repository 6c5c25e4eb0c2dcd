#pragma once
// The portals of the loaded units along a segment: each unit's portal trees (collision
// models over its portal openings, named by its origin record) are cast with the segment,
// and every triangle hit that names a portal gives one hit, in unit-table order.
//
//   zyn::PortalHit hits[zyn::StreamCrossingParts::kMaxPortalHits];
//   uint32_t n = zyn::FindPortalsOnSegment(hits, from, to);
//   for (uint32_t i = 0; i < n; ++i) if (hits[i].portal != nullptr) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/world/streaming/StreamCrossingParts.h"

namespace zyn {

struct CollisionModel;
struct UnitData;

/// Hits of the segment from a to b with the portals of the Loaded units, at most
/// kMaxPortalHits into `hits`; returns how many were written. An opening counts once however
/// many of its triangles the segment meets; a hit whose portal id no portal of its unit
/// carries has a null portal. A tree the collision check refuses is skipped; each unit's
/// trees are checked once per data its slot is given (PortalTreeVerdicts.h).
uint32_t FindPortalsOnSegment(PortalHit* hits, const Vector3& a, const Vector3& b);

/// The hits of the segment with one tree, at most `capacity`: the fraction along it and the
/// index the triangle gives (kNoPortalIndex for none); returns how many were written.
struct PortalTreeHit {
  float fraction;
  uint16_t index;
};
uint32_t QueryTreeSegment(const CollisionModel& tree, PortalTreeHit* out, uint32_t capacity, const Vector3& a,
                          const Vector3& b, uint8_t layerMask);

}  // namespace zyn
