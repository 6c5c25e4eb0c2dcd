/*
 * Plane arithmetic in which a point p lies on the plane when normal . p equals w, and outside it
 * when the product is greater.
 */
#include "engine/scene/culling/Plane.h"

#include <bit>

#include "engine/scene/culling/CullingLanes.h"

namespace zyn {

void Plane::Translate(Plane* plane, const Vector4& v) { plane->w += cull::Dot3(AsVector(*plane), v); }

bool Plane::IsPointOutside(const Plane& plane, const Vector4& p) { return cull::Dot3(AsVector(plane), p) - plane.w > 0.0f; }

bool Plane::IsSphereOutside(const Plane& plane, const Vector4& sphere) {
  return cull::Dot3(AsVector(plane), sphere) > plane.w + sphere.w;
}

void Plane::Transform(Plane* plane, const Matrix& m) {
  const Vector3 n{plane->nx, plane->ny, plane->nz, 0.0f};
  const Vector3 turned = TransformVector(n, m);
  const Vector4 normal{turned.x, turned.y, turned.z, 0.0f};
  const Vector4 origin{m.m[3][0], m.m[3][1], m.m[3][2], m.m[3][3]};
  plane->nx = normal.x;
  plane->ny = normal.y;
  plane->nz = normal.z;
  // The turned normal is not rescaled, so m needs unit, perpendicular rows. The distance then
  // changes only by the move along the normal: turned normal (1, 0, 0), w = 5 and origin (2, 0, 0)
  // give 7.
  plane->w = plane->w + cull::Dot3(normal, origin);
}

Plane* Plane::FromNormalAndPoint(Plane* out, const Vector4& n, const Vector4& p) {
  const float w = cull::Dot3(n, p);
  *out = Plane{n.x, n.y, n.z, w};
  return out;
}

void Plane::FromPoints(Plane* out, const Vector4& a, const Vector4& b, const Vector4& c) {
  // Swapping b and c flips the normal; collinear points give a zero cross product, hence the
  // normalisation that allows for zero.
  Vector3 n = std::bit_cast<Vector3>(cull::Cross(cull::Sub(b, a), cull::Sub(c, a)));
  n.NormalizeOrZero();
  FromNormalAndPoint(out, std::bit_cast<Vector4>(n), a);
}

}  // namespace zyn
