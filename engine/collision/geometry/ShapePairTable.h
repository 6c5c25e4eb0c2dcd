#pragma once
// The 5 x 5 table of contact tests between geometry entries, by kind (box, capsule, plane,
// sphere, convex geometry), and the adapters that feed entries to the closed-form and convex
// tests. A swapped entry is called with the two entries exchanged; CollideShapePair turns its
// normals back so that they point from the first entry to the second.
//
//   zyn::ContactHead contacts[4];
//   uint32_t n = zyn::CollideShapePair(zyn::GetShapePairTable(), contacts, 4, first, second);

#include <cstdint>

#include "engine/collision/geometry/ContactUtilities.h"
#include "engine/core/math/Matrix.h"

namespace zyn {

class Geom;
class PlacedGeom;
struct StaticCollisionItem;

using ShapePairTest = uint32_t (*)(ContactHead* out, uint32_t capacity, const CollisionGeomEntry& first,
                                   const CollisionGeomEntry& second);

/// Entry kinds the table covers.
inline constexpr uint32_t kShapeKinds = 5;

struct ShapePairEntry {
  ShapePairTest test;
  bool swap;
};

struct ShapePairTable {
  ShapePairEntry entries[kShapeKinds * kShapeKinds];
  const ShapePairEntry& At(uint32_t first, uint32_t second) const { return entries[first * kShapeKinds + second]; }
};

/// Fills the entries that are still null.
void FillShapePairTable(ShapePairTable* table);
/// The table filled once.
const ShapePairTable& GetShapePairTable();

/// Runs the table's test for the pair (kinds beyond the table, or a null test: 0), with the
/// normals of a swapped test turned back.
uint32_t CollideShapePair(const ShapePairTable& table, ContactHead* out, uint32_t capacity,
                          const CollisionGeomEntry& first, const CollisionGeomEntry& second);

/// Two placed convex geometries: the normal (A to B), the point between the witness points and
/// the separation; false when they do not touch.
bool CollideConvexGeoms(Vector3* normal, Vector3* point, float* separation, const PlacedGeom& a, const PlacedGeom& b,
                        float tolerance, int32_t iterations);

/// Triangles of the item overlapping the query box (layer mask 15, taken 128 at a time)
/// against the geometry at `pose`; the triangle index goes in each contact's feature word.
uint32_t CollideConvexMesh(ContactHead* out, uint32_t capacity, const StaticCollisionItem& mesh, const Geom& geometry,
                           const Matrix& pose, const Aabb& queryBox);

}  // namespace zyn
