/*
 * Answers orientation questions from the sign of a cross product, taken either along a coded axis
 * or against a given normal, and compares boxes axis by axis. The tests use no tolerance, so the
 * strict and non-strict variants differ only for points exactly in line.
 */
#include "bfx/planner/geometry/SideTests.h"

namespace bfx {

float SignedCrossComponent(const Vec3& x, const Vec3& p, const Vec3& q, int32_t upAxis) {
  const Vec3 c = Cross(p - x, q - x);
  switch (upAxis) {
    case 0: return c.x;
    case 1: return c.y;
    case 2: return c.z;
    case 3: return -c.x;
    case 4: return -c.y;
    case 5: return -c.z;
    // An unknown code yields 0, which IsNotLeftOf then reports as true.
    default: return 0.0f;
  }
}

bool IsNotLeftOf(const Vec3& x, const Vec3& p, const Vec3& q, int32_t upAxis) {
  return SignedCrossComponent(x, p, q, upAxis) <= 0.0f;
}

bool IsRightTurn(const Vec3& a, const Vec3& b, const Vec3& e, const Vec3& normal) {
  return Dot(normal, Cross(b - a, e - a)) < 0.0f;
}

bool IsRightOrOnTurn(const Vec3& a, const Vec3& b, const Vec3& e, const Vec3& normal) {
  return Dot(normal, Cross(b - a, e - a)) <= 0.0f;
}

bool SegmentsCross(const Vec3& a, const Vec3& b, const Vec3& e, const Vec3& f, const Vec3& normal) {
  // A point on the other segment's line counts as not right. With ab from (0,0) to (4,0) and
  // normal +z, e (2,0) and f (2,-1) cross, but e (2,0) and f (2,1) do not.
  return IsRightTurn(a, b, e, normal) != IsRightTurn(a, b, f, normal) &&
         IsRightTurn(e, f, a, normal) != IsRightTurn(e, f, b, normal);
}

bool BoxesDisjoint(const Box& a, const Box& b) {
  // The comparisons are strict, so boxes sharing just a face, edge or corner still count as
  // meeting.
  return b.max.x < a.min.x || b.min.x > a.max.x || b.max.y < a.min.y || b.min.y > a.max.y || b.max.z < a.min.z ||
         b.min.z > a.max.z;
}

Box GrowBox(const Box& box, float distance) {
  const Vec3 by{distance, distance, distance};
  return {box.min - by, box.max + by};
}

}  // namespace bfx
