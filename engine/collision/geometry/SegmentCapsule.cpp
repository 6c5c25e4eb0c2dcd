#include "engine/collision/geometry/SegmentCapsule.h"

#include <cmath>

#include "engine/collision/geometry/ClosestPointOnSegment.h"

namespace zyn {

namespace segment_capsule {

Vector3 Sub(const Vector3& p, const Vector3& q) { return {p.x - q.x, p.y - q.y, p.z - q.z, 0.0f}; }
Vector3 Along(const Vector3& p, const Vector3& d, float t) { return {p.x + d.x * t, p.y + d.y * t, p.z + d.z * t, 0.0f}; }

// The smaller root of a t^2 + 2 b t + c = 0 when it lies in [0, 1]; else `none`.
float FirstRoot(float a, float b, float c, float none) {
  if (!(a > 0.0f)) return none;
  const float discriminant = b * b - a * c;
  if (discriminant < 0.0f) return none;
  const float t = (-b - std::sqrt(discriminant)) / a;
  return t >= 0.0f && t <= 1.0f ? t : none;
}

// Where the segment start + t d, t in [0, 1], enters the ball at c.
float SphereEntry(const Vector3& start, const Vector3& d, const Vector3& c, float radius, float none) {
  const Vector3 f = Sub(start, c);
  return FirstRoot(Dot3(d, d), Dot3(f, d), Dot3(f, f) - radius * radius, none);
}

// Where it enters the side of the cylinder around a..b (between its end planes).
float SideEntry(const Vector3& start, const Vector3& d, const Vector3& a, const Vector3& b, float radius, float none) {
  const Vector3 m = Sub(b, a);
  const float mm = Dot3(m, m);
  if (!(mm > 0.0f)) return none;
  const Vector3 f = Sub(start, a);
  // The parts of d and f across the axis.
  const Vector3 dAcross = Along(d, m, -Dot3(d, m) / mm);
  const Vector3 fAcross = Along(f, m, -Dot3(f, m) / mm);
  const float t = FirstRoot(Dot3(dAcross, dAcross), Dot3(fAcross, dAcross), Dot3(fAcross, fAcross) - radius * radius, none);
  if (t == none) return none;
  const float s = Dot3(Sub(Along(start, d, t), a), m) / mm;
  return s >= 0.0f && s <= 1.0f ? t : none;
}

// The unit vector from the axis point nearest p to p; zero on the axis.
Vector3 OutwardAt(const Vector3& p, const Vector3& a, const Vector3& b) {
  float s = 0.0f;
  Vector3 nearest;
  ClosestPointOnSegment(&s, &nearest, p, a, b);
  Vector3 out = Sub(p, nearest);
  out.NormalizeOrZero();
  return out;
}

}  // namespace segment_capsule

SegmentCapsuleResult SegmentCapsuleTest(float* distance, Vector3* direction, const Vector3& start, const Vector3& end,
                                        const Vector3& a, const Vector3& b, float radius) {
  float s = 0.0f;
  Vector3 nearest;
  if (ClosestPointOnSegment(&s, &nearest, start, a, b) <= radius * radius) {
    *distance = 0.0f;
    *direction = segment_capsule::OutwardAt(start, a, b);
    return kSegmentStartsInCapsule;
  }
  // The capsule is the union of its two end balls and its side: the segment enters it where
  // it first enters any of them.
  constexpr float kNone = 2.0f;
  const Vector3 d = segment_capsule::Sub(end, start);
  float t = segment_capsule::SphereEntry(start, d, a, radius, kNone);
  t = std::fmin(t, segment_capsule::SphereEntry(start, d, b, radius, kNone));
  t = std::fmin(t, segment_capsule::SideEntry(start, d, a, b, radius, kNone));
  if (t == kNone) return kSegmentMissesCapsule;
  const Vector3 entry = segment_capsule::Along(start, d, t);
  *distance = t * std::sqrt(Dot3(d, d));
  *direction = segment_capsule::OutwardAt(entry, a, b);
  return kSegmentCrossesCapsule;
}

}  // namespace zyn
