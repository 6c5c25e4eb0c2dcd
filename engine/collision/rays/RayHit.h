#pragma once
// The answer of a segment query or ray cast: where and how far along the segment it hit,
// the surface normal there, and what was hit. A runtime record: its pointer words are real
// pointers.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct CollisionGeomEntry;
struct MeshTriangle;
struct StaticCollisionItem;

enum RayHitKind : int32_t { kRayHitNothing = 0, kRayHitStatic = 1, kRayHitDynamic = 2 };

struct RayHit {
  Vector3 point;
  Vector3 normal;
  /// Of the whole segment; 0 when nothing was hit.
  float fraction;
  int32_t kind;
  /// Static hits: the triangle and the item it belongs to.
  const MeshTriangle* primitive;
  StaticCollisionItem* staticItem;
  /// Dynamic hits: the entry.
  CollisionGeomEntry* entry;
};

}  // namespace zyn
