#pragma once
// The part of a shape under a water plane: its volume and centroid for boxes (the box's
// surface triangles clipped at the plane, summed as tetrahedra against a point of the
// plane), spheres (a spherical cap) and capsules (a cap for each end sphere). The shape's
// ApplyBuoyancy (PhysicsShape.h) pushes its body with them.
//
//   zyn::Vector3 centroid;
//   float volume = zyn::SubmergedVolumeSphere(&centroid, entry, 1.0f, up, 0.0f);
//
// A plane is (unit normal n out of the water, offset o): a point's signed distance is
// dot(n, point) - o, negative under water.

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// Corners closer under the water than this leave a box dry (and a box whose submerged
/// volume is below its cube counts as dry).
inline constexpr float kBoxWetDepth = 0.28f;

/// Adds six times the tetrahedron's signed volume times the sum of its four corners to the
/// accumulator; returns six times the signed volume.
float AccumulateTetrahedron(Vector3* accumulator, const Vector3& apex, const Vector3& a, const Vector3& b,
                            const Vector3& c);
/// The part under water of the triangle q1 q2 q3 (signed distances a, b, c; a and b of
/// opposite sign) as one or two tetrahedra against the apex; returns six times their signed
/// volume.
float AccumulateClippedTriangle(Vector3* accumulator, const Vector3& apex, const Vector3& q1, const Vector3& q2,
                                const Vector3& q3, float a, float b, float c);

/// Submerged volume of a box of full sizes at the entry's centre; the centroid in world space
/// (zero when the volume is 0).
float SubmergedVolumeBox(Vector3* centroid, const CollisionGeomEntry& entry, const Quaternion& orientation,
                         const Vector3& sizes, const Vector3& surfaceNormal, float surfaceOffset);
float SubmergedVolumeSphere(Vector3* centroid, const CollisionGeomEntry& entry, float radius,
                            const Vector3& surfaceNormal, float surfaceOffset);
/// The end spheres lie along world z at the entry's centre +- length / 2.
float SubmergedVolumeCapsule(Vector3* centroid, const CollisionGeomEntry& entry, const Quaternion& orientation,
                             float length, float radius, const Vector3& surfaceNormal, float surfaceOffset);

}  // namespace zyn
