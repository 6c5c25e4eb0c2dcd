#pragma once
// An object's footprint: the box in its own frame around its collision shapes, from whichever
// representation it has (its rigid body's shapes, else its collide component's primitives,
// else its collision geoms), and each representation's bounds rule. A turned shape adds two
// opposite corners only, so its box may be smaller than its true bounds.
//
//   zyn::FootprintBox box = zyn::FootprintBox::Empty();
//   zyn::Vector3 centre;
//   if (zyn::NavAgentGlue::ComputeFootprint(&box, &centre, instance)) ...

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/navigation/FootprintGeometry.h"

namespace zyn {

class PhysicsShape;
struct CollisionGeomEntry;
struct CollisionPrimRef;

/// The most collide primitives a footprint reads.
inline constexpr uint32_t kMaxFootprintPrimitives = 125;

/// Adds a rigid-body shape in the body's frame (box, capsule or sphere; other kinds add nothing).
void AddBodyShapeBounds(FootprintBox* box, const PhysicsShape& shape);
/// Adds a collision primitive placed in the world, in the frame `worldToLocal` leads to.
void AddPrimitiveBounds(FootprintBox* box, const CollisionGeomEntry& primitive, const Matrix& worldToLocal);
/// Adds a collision geom of the model (sphere, box, capsule or convex mesh), grown by `margin`.
void AddGeomBounds(FootprintBox* box, const CollisionPrimRef& geom, float margin);

}  // namespace zyn
