#pragma once
// Parametric tests of a ray (origin, direction, largest parameter) or a moving primitive
// against boxes, spheres, capsules, capped cylinders and triangles. The ray is never
// normalised: its parameter counts multiples of the direction, so the segment from a to b is
// the ray (a, b - a) with the largest parameter 1.
//
//   float t = 1.0f;                                      // in: largest, out: at the hit
//   zyn::Vector3 normal;
//   if (zyn::RaySphere(&t, &normal, from, zyn::vec::Sub(to, from), centre, radius) == zyn::kRayHit) ...
//
// Results: kRayMiss, kRayHit, kRayStartsInside (parameter 0 where the test sets it), and for
// the cylinder kRayCapA / kRayCapB at its end caps.

#include <cstdint>

#include "engine/collision/geometry/Aabb.h"
#include "engine/collision/geometry/RotatedBox.h"
#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Matrix.h"

namespace zyn {

enum RayResult : int32_t { kRayMiss = 0, kRayHit = 1, kRayStartsInside = 2, kRayCapA = 3, kRayCapB = 4 };

/// Entry parameter of the ray through the box, clamped below at 0 and above at `maxSplat`
/// (all lanes the largest parameter), in all four lanes; -1 in all lanes on a miss.
Vector3 RaySlabAABB(const Vector3& origin, const Vector3& maxSplat, const Vector3& inverseDirection, const Aabb& box);
/// True with the entry parameter on a hit within *t.
bool RayHitsAABB(float* t, const Vector3& origin, const Vector3& direction, const Aabb& box);
/// The entered face's normal on a hit.
int32_t RayAABBWithNormal(float* t, Vector3* normal, const Vector3& origin, const Vector3& direction, const Aabb& box);
/// RayHitsAABB as a result code: kRayStartsInside when the entry parameter is 0.
int32_t RayAABBCode(float* t, const Vector3& origin, const Vector3& direction, const Aabb& box);
int32_t RayOrientedBox(float* t, Vector3* normal, const Vector3& origin, const Vector3& direction, const RotatedBox& box);
int32_t RaySphere(float* t, Vector3* normal, const Vector3& origin, const Vector3& direction, const Vector3& centre,
                  float radius);
/// A sphere moving along the direction against a fixed sphere.
int32_t SweepSphereSphere(float* t, Vector3* normal, const Vector3& centre, float radius, const Vector3& direction,
                          const Vector3& targetCentre, float targetRadius);
/// Front faces only: the face whose normal (p1 - p0) x (p2 - p0) points against the ray.
/// In line: the mesh walks call it for every triangle of every leaf they reach.
inline int32_t RayTriangle(float* t, Vector3* normal, const Vector3& origin, const Vector3& direction,
                           const Vector3& p0, const Vector3& p1, const Vector3& p2);
int32_t RayCylinder(float* t, Vector3* normal, const Vector3& origin, const Vector3& direction, const Vector3& a,
                    const Vector3& b, float radius);
int32_t RayCapsule(float* t, Vector3* normal, const Vector3& origin, const Vector3& direction, const Vector3& a,
                   const Vector3& b, float radius);
/// A sphere moving along the direction against a box.
int32_t SweepSphereAABB(float* t, Vector3* normal, const Vector3& centre, float radius, const Vector3& direction,
                        const Aabb& box);
/// Box B moving with velocityB against box A moving with velocityA; touching boxes count as
/// overlapping at the start.
int32_t SweepAABBAABB(float* t, const Aabb& a, const Vector3& velocityA, const Aabb& b, const Vector3& velocityB);
/// Bounds of the box transformed by the matrix.
void TransformAABB(const Matrix& m, Aabb* out, const Aabb& box);
/// The box's point nearest to p (each coordinate clamped); returns the squared distance.
float ClosestPointOnAABB(Vector3* out, const Vector3& p, const Aabb& box);
/// True when p lies inside the box or on a face.
bool PointInOrientedBox(const Vector3& p, const Vector3& centre, const Quaternion& orientation,
                        const Vector3& halfExtents);
/// Corner of the box: x from the maximum when mask bit 0 is set, else the minimum; y by bit
/// 1, z by bit 2.
Vector3 BoxCorner(const Aabb& box, uint32_t mask);

/// Smallest |m| of a triangle test that is not a back face or parallel, and the barycentric slack.
inline constexpr float kRayTriangleEpsilon = 1.1920929e-05f;

inline int32_t RayTriangle(float* t, Vector3* normal, const Vector3& origin, const Vector3& direction,
                           const Vector3& p0, const Vector3& p1, const Vector3& p2) {
  const Vector3 edge1 = vec::Sub(p1, p0);
  const Vector3 edge2 = vec::Sub(p2, p0);
  const Vector3 n = Cross(edge1, edge2);
  const float m = -Dot3(direction, n);
  if (!(m > kRayTriangleEpsilon)) return kRayMiss;
  const Vector3 fromP0 = vec::Sub(origin, p0);
  const float s = Dot3(n, fromP0);
  if (!(s >= 0.0f && s <= *t * m)) return kRayMiss;
  const Vector3 c = Cross(fromP0, direction);
  const float u = Dot3(edge2, c);
  const float w = -Dot3(edge1, c);
  const float slack = -kRayTriangleEpsilon * m;
  if (u < slack || w < slack || u + w > (1.0f + kRayTriangleEpsilon) * m) return kRayMiss;
  *t = s / m;
  *normal = vec::FastNormalized(n);
  return kRayHit;
}

}  // namespace zyn
