#pragma once
// The plane of the culling geometry: {nx, ny, nz, w} with signed distance n.p - w. A point
// is outside (in front of) the plane when that distance is positive; the planes of frusta
// and polytopes face out of their volume, so a point inside none of them is inside.
//
//   zyn::Plane side;
//   zyn::Plane::FromPoints(&side, a, b, c);            // normal (b - a) x (c - a), unit
//   if (zyn::Plane::IsSphereOutside(side, sphere)) ... // sphere: centre, radius in w

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct alignas(16) Plane {
  float nx, ny, nz, w;

  /// w += n.v: the plane moved by the offset v.
  static void Translate(Plane* plane, const Vector4& v);
  /// n.p - w > 0 (a point on the plane is inside).
  static bool IsPointOutside(const Plane& plane, const Vector4& p);
  /// n.c > w + r for a sphere {centre, radius in w} (touching from outside is not outside).
  static bool IsSphereOutside(const Plane& plane, const Vector4& sphere);
  /// Moves the plane by a rotation with translation (no scaling): n' = n * M's 3x3,
  /// w' = w + n'.M[3].
  static void Transform(Plane* plane, const Matrix& m);
  /// (n.x, n.y, n.z, n.p); returns out.
  static Plane* FromNormalAndPoint(Plane* out, const Vector4& n, const Vector4& p);
  /// The plane through a with normal (b - a) x (c - a) made unit; (0, 0, 0, 0) when the
  /// three points give no usable normal (collinear or coincident).
  static void FromPoints(Plane* out, const Vector4& a, const Vector4& b, const Vector4& c);
};

static_assert(sizeof(Plane) == 16 && alignof(Plane) == 16);

/// The plane's four words as a vector (normal in x, y, z, distance in w).
inline const Vector4& AsVector(const Plane& plane) { return reinterpret_cast<const Vector4&>(plane); }

}  // namespace zyn
