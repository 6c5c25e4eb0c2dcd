#pragma once
// Segments and swept convex geometries against one static item's triangle tree: the nearest
// hit, every hit, or the first triangle a moving geometry touches. Corners and normals are in
// world orientation, relative to the item's offset; the walk over the tree's boxes happens in
// the model's own frame.
//
//   float fraction = 1.0f;
//   const zyn::MeshTriangle* hit = zyn::StaticCollisionItem::RayCast(item, &point, &normal, &fraction,
//                                                                    start, end, layers);

#include <cstdint>

#include "engine/collision/CollisionModel.h"

namespace zyn {

class Geom;

/// One triangle a segment crossed.
struct TriangleHit {
  const MeshTriangle* triangle;
  float fraction;
};

/// The record of one walk over one item.
struct StaticTraversal {
  enum Mode : uint8_t { kNearest = 0, kAll = 1, kSweep = 2 };

  Mode mode;
  const StaticCollisionItem* item;
  Vector3 start;  ///< world
  Vector3 end;    ///< world
  /// Hits must lie strictly below it; lowered by each nearer hit (kNearest, kSweep).
  float best;
  uint8_t layerMask;
  const Geom* sweep;        ///< kSweep: its origin moves from start to end
  TriangleHit* hits;        ///< kAll
  uint32_t hitCapacity;     ///< kAll
  uint32_t hitCount;        ///< out, kAll
  // Out, kNearest and kSweep:
  const MeshTriangle* triangle;
  float fraction;
  Vector3 normal;
  Vector3 contact;  ///< kSweep: world contact point
};

}  // namespace zyn
