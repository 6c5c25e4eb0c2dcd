#pragma once
// Every place where a segment crosses one piece of collision: a static mesh's triangles or
// one primitive entry (entering and leaving it). The follow camera uses them to find where a
// thin obstacle ends, so it can stand beyond it.
//
//   zyn::SegmentIntersection found[zyn::kMaxSegmentIntersections];
//   uint32_t n = zyn::MeshSegmentQuery(found, zyn::kMaxSegmentIntersections, from, to, hit.staticItem, 0);
//   uint32_t m = zyn::PrimitiveSegmentQuery(found, zyn::kMaxSegmentIntersections, from, to, *hit.entry, 0xFF);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct CollisionGeomEntry;
struct StaticCollisionItem;

/// The most intersections the camera asks for.
inline constexpr uint32_t kMaxSegmentIntersections = 8;

struct SegmentIntersection {
  Vector3 position;
  Vector3 normal;    ///< unit: the crossed face's (the primitive's surface normal there)
  float distance;    ///< from the segment's start
  float fraction;    ///< along the segment, 0..1
};

/// The crossings of the segment into the mesh's enabled triangles (through their front
/// faces), up to capacity, in the order found; 0 without a mesh. The filter word is reserved
/// (0).
uint32_t MeshSegmentQuery(SegmentIntersection* out, uint32_t capacity, const Vector3& start, const Vector3& end,
                          const StaticCollisionItem* mesh, uint32_t filter);

/// Where the segment enters and where it leaves the entry's primitive, up to capacity (a
/// plane gives one crossing); none when the entry's category has no bit in the mask.
uint32_t PrimitiveSegmentQuery(SegmentIntersection* out, uint32_t capacity, const Vector3& start, const Vector3& end,
                               const CollisionGeomEntry& entry, uint32_t categoryMask);

}  // namespace zyn
