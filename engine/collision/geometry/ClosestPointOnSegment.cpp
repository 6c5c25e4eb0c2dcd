/*
 * Projects p onto the line through a and b, then clamps the parameter to the segment.
 */
#include "engine/collision/geometry/ClosestPointOnSegment.h"

namespace zyn {

float ClosestPointOnSegment(float* s, Vector3* point, const Vector3& p, const Vector3& a, const Vector3& b) {
  const Vector3 direction{b.x - a.x, b.y - a.y, b.z - a.z, b.w - a.w};
  const float lengthSquared = direction.LengthSquared();
  float t = 0.0f;
  // Without this test equal ends would divide 0 by 0, and the NaN would pass both comparisons of
  // the clamp.
  if (lengthSquared > 0.0f) {
    t = (Dot3(Vector3{p.x - a.x, p.y - a.y, p.z - a.z, 0.0f}, direction)) / lengthSquared;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  }
  Vector3 closest = a;
  closest += MulVectorScalar(direction, t);
  if (s) *s = t;
  if (point) *point = closest;
  const Vector3 offset{p.x - closest.x, p.y - closest.y, p.z - closest.z, 0.0f};
  return offset.LengthSquared();
}

}  // namespace zyn
