/*
 * Finds the parameter at which a ray or moving shape first touches another shape, mostly by
 * reducing each case to a simpler one. An oriented box becomes an axis-aligned one in its own
 * frame, a moving sphere becomes a ray against a grown target, a capsule passes its round ends to
 * the sphere test, and the sphere-box sweep passes box edges to the capsule test. The parameter
 * goes in as the limit and comes out as the contact; a miss leaves it alone. The normal has
 * meaning only with a hit or cap code. No state is kept between calls.
 */
#include "engine/collision/rays/RayTests.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

/// fmin and fmax (a NaN argument gives the other one) without the library calls the
/// hot slab loop would otherwise make.
inline float MinOf(float a, float b) { return (a < b || std::isnan(b)) ? a : b; }
inline float MaxOf(float a, float b) { return (a > b || std::isnan(b)) ? a : b; }

constexpr float kSmallestNormalFloat = 1.1754944e-38f;

Vector3 Splat(float s) { return {s, s, s, s}; }

// Used for the capsule's side normal: with radius 0 the hit lies on the axis, so the radial vector
// may have no length to divide by.
Vector3 NormalizedOrAsIs(const Vector3& v) { return v.IsNormalizable() ? vec::FastNormalized(v) : v; }

}  // namespace

// Intersects the parameter intervals in which the ray is between each pair of faces. Starting the
// near end at 0 keeps every hit non-negative, which leaves -1 free to mean a miss.
Vector3 RaySlabAABB(const Vector3& origin, const Vector3& maxSplat, const Vector3& inverse, const Aabb& box) {
  float nearT = 0.0f;
  float farT = maxSplat.x;
  for (int i = 0; i < 3; ++i) {
    const float inv = vec::Lane(inverse, i);
    const float o = vec::Lane(origin, i);
    // A zero direction component arrives here as an infinite inverse. It needs its own branch
    // because an origin exactly on a face would give 0 times infinity, a NaN.
    if (std::isinf(inv)) {
      // No motion on this axis: inside the slab or never.
      if (o < vec::Lane(box.minimum, i) || o > vec::Lane(box.maximum, i)) return Splat(-1.0f);
      continue;
    }
    // With faces at 2 and 4, origin 0 and direction 2 (inverse 0.5), t1 is 1 and t2 is 2. A
    // negative direction makes t1 the larger, so the lines below sort the two.
    const float t1 = (vec::Lane(box.minimum, i) - o) * inv;
    const float t2 = (vec::Lane(box.maximum, i) - o) * inv;
    nearT = MaxOf(nearT, MinOf(t1, t2));
    farT = MinOf(farT, MaxOf(t1, t2));
  }
  return !std::isnan(nearT) && nearT <= farT ? Splat(nearT) : Splat(-1.0f);
}

bool RayHitsAABB(float* t, const Vector3& origin, const Vector3& direction, const Aabb& box) {
  // Division by a zero component is intended: the infinity tells the slab test that the ray is
  // parallel to that axis.
  const Vector3 inverse{1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z, 0.0f};
  const float entry = RaySlabAABB(origin, Splat(*t), inverse, box).x;
  if (entry < 0.0f) return false;
  *t = entry;
  return true;
}

int32_t RayAABBCode(float* t, const Vector3& origin, const Vector3& direction, const Aabb& box) {
  if (!RayHitsAABB(t, origin, direction, box)) return kRayMiss;
  // The exact comparison works because the slab test starts at 0 and only raises it. A ray that
  // starts on a face and heads inward therefore also counts as starting inside.
  return *t == 0.0f ? kRayStartsInside : kRayHit;
}

// Same slab idea as RaySlabAABB, but it divides by the direction and remembers which axis raised
// the near end last, as that is the face the ray enters. The normal is not written when the ray
// starts inside.
int32_t RayAABBWithNormal(float* t, Vector3* normal, const Vector3& origin, const Vector3& direction, const Aabb& box) {
  float nearT = 0.0f;
  float farT = *t;
  Vector3 entered{};
  for (int i = 0; i < 3; ++i) {
    const float d = vec::Lane(direction, i);
    const float o = vec::Lane(origin, i);
    if (d == 0.0f) {
      if (o < vec::Lane(box.minimum, i) || o > vec::Lane(box.maximum, i)) return kRayMiss;
      continue;
    }
    float t1 = (vec::Lane(box.minimum, i) - o) / d;
    float t2 = (vec::Lane(box.maximum, i) - o) / d;
    float sign = -1.0f;
    // Moving towards lower coordinates the ray enters through the maximum face, so the times swap
    // and the outward normal turns positive.
    if (t2 < t1) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    // The strict comparison lets the earlier axis win a tie: a ray meeting an x-y edge at the same
    // parameter on both axes reports the x face.
    if (t1 > nearT) {
      nearT = t1;
      entered = {};
      vec::SetLane(&entered, i, sign);
    }
    farT = std::fmin(farT, t2);
    // A negative far end means the whole box lies behind the origin.
    if (nearT > farT || farT < 0.0f) return kRayMiss;
  }
  *t = nearT;
  if (!(nearT > 0.0f)) return kRayStartsInside;
  *normal = entered;
  return kRayHit;
}

int32_t RayOrientedBox(float* t, Vector3* normal, const Vector3& origin, const Vector3& direction,
                       const RotatedBox& box) {
  Quaternion inverse;
  // The conjugate undoes the rotation only for a unit quaternion. Rotation keeps lengths, so the
  // parameter found in the box's frame holds in the world without rescaling.
  QuaternionConjugate(&inverse, box.rotation);
  const Vector3 localOrigin = QuaternionRotate(inverse, vec::Sub(origin, box.centre));
  const Vector3 localDirection = QuaternionRotate(inverse, direction);
  const Aabb local{vec::Neg(box.halfExtents), box.halfExtents};
  Vector3 localNormal;
  const int32_t result = RayAABBWithNormal(t, &localNormal, localOrigin, localDirection, local);
  // Only a hit fills localNormal, so it must not be read for other results.
  if (result == kRayHit) *normal = QuaternionRotate(box.rotation, localNormal);
  return result;
}

// Solves a*t*t + 2*b*t + c = 0 for the smaller root. From (-5,0,0) along (10,0,0) to a unit sphere
// at the origin, c is 24, a is 100 and b is -50, so the discriminant is 100 and the hit is (50 -
// 10) / 100 = 0.4. An origin inside returns early and leaves *t unchanged.
int32_t RaySphere(float* t, Vector3* normal, const Vector3& origin, const Vector3& direction, const Vector3& centre,
                  float radius) {
  const Vector3 e = vec::Sub(origin, centre);
  const float c = e.LengthSquared() - radius * radius;
  if (c < 0.0f) return kRayStartsInside;
  const float a = direction.LengthSquared();
  const float b = Dot3(direction, e);
  const float discriminant = b * b - a * c;
  // Testing a for zero keeps a ray without direction away from the division below.
  if (a == 0.0f || discriminant < 0.0f) return kRayMiss;
  const float hit = (-b - std::sqrt(discriminant)) / a;
  if (!(hit >= 0.0f && hit <= *t)) return kRayMiss;
  *t = hit;
  *normal = vec::FastNormalized(vec::Add(e, vec::Scale(direction, hit)));
  return kRayHit;
}

int32_t SweepSphereSphere(float* t, Vector3* normal, const Vector3& centre, float radius, const Vector3& direction,
                          const Vector3& targetCentre, float targetRadius) {
  // Moving the radius of one sphere onto the other leaves a point against a larger sphere, with
  // the same contact parameter. The normal points from the target towards the moving sphere.
  return RaySphere(t, normal, centre, direction, targetCentre, radius + targetRadius);
}

int32_t RayCylinder(float* t, Vector3* normal, const Vector3& origin, const Vector3& direction, const Vector3& a,
                    const Vector3& b, float radius) {
  const Vector3 axis = vec::Sub(b, a);
  const float length = std::sqrt(axis.LengthSquared());
  if (length == 0.0f) return kRayMiss;
  const Vector3 u = vec::Scale(axis, 1.0f / length);
  const Vector3 o = vec::Sub(origin, a);
  const float along = Dot3(o, u);
  const float speed = Dot3(u, direction);
  // Axial position at the end of the ray; if both ends lie beyond the same cap plane, nothing
  // between them can touch.
  const float alongAtEnd = along + *t * speed;
  if ((along < 0.0f && alongAtEnd < 0.0f) || (along > length && alongAtEnd > length)) return kRayMiss;
  // Squared distance from the axis line less the squared radius: negative inside the endless
  // cylinder, whatever the axial position.
  const float k = o.LengthSquared() - along * along - radius * radius;
  if (k < 0.0f && along > 0.0f && along < length) {
    *t = 0.0f;
    return kRayStartsInside;
  }
  const float radialSpeedSquared = direction.LengthSquared() - speed * speed;
  // A ray parallel to the axis would divide by zero in the quadratic, and it can only enter
  // through a cap.
  if (radialSpeedSquared == 0.0f) {
    if (k > 0.0f) return kRayMiss;
    if (along >= 0.0f && along <= length) {
      *t = 0.0f;
      return kRayStartsInside;
    }
    // Along the axis towards a cap: the cap must lie within the range of the ray.
    const bool capA = along < 0.0f;
    // At length 10, starting at -2 with axial speed 4, the near cap is reached at 2 / 4 = 0.5.
    const float cap = (capA ? -along : length - along) / speed;
    if (!(cap >= 0.0f && cap <= *t)) return kRayMiss;
    *t = cap;
    *normal = capA ? vec::Neg(u) : u;
    return capA ? kRayCapA : kRayCapB;
  }
  // Dot product of the parts of o and the direction that are perpendicular to the axis, so the
  // quadratic below is a circle test in the cross-section.
  const float bq = Dot3(o, direction) - speed * along;
  const float discriminant = bq * bq - radialSpeedSquared * k;
  if (discriminant < 0.0f) return kRayMiss;
  const float hit = (-bq - std::sqrt(discriminant)) / radialSpeedSquared;
  const float z = along + speed * hit;
  // The side of the endless cylinder is met beyond an end, so the solid can only be entered
  // through that end's cap. This also handles an origin inside the endless cylinder but outside
  // the caps, whose side root is negative.
  if (z < 0.0f || z > length) {
    const bool capA = z < 0.0f;
    const float cap = (capA ? -along : length - along) / speed;
    if (!(cap >= 0.0f && cap <= *t)) return kRayMiss;
    // Position relative to the cap's centre. Since o is measured from a, cap A subtracts nothing
    // and cap B subtracts the whole axis.
    const Vector3 onPlane = vec::Sub(vec::Add(o, vec::Scale(direction, cap)), capA ? Vector3{} : axis);
    if (onPlane.LengthSquared() > radius * radius) return kRayMiss;
    *t = cap;
    *normal = capA ? vec::Neg(u) : u;
    return capA ? kRayCapA : kRayCapB;
  }
  if (!(hit >= 0.0f && hit <= *t)) return kRayMiss;
  const Vector3 q = vec::Add(o, vec::Scale(direction, hit));
  *t = hit;
  *normal = vec::FastNormalized(vec::Sub(q, vec::Scale(u, Dot3(q, u))));
  return kRayHit;
}

int32_t RayCapsule(float* t, Vector3* normal, const Vector3& origin, const Vector3& direction, const Vector3& a,
                   const Vector3& b, float radius) {
  const Vector3 axis = vec::Sub(b, a);
  const float length = std::sqrt(axis.LengthSquared());
  // With equal end points any unit axis will do: the length is 0 and the shape is a sphere.
  const Vector3 u = length > 0.0f ? vec::Scale(axis, 1.0f / length) : vec::Make(1, 0, 0);
  const Vector3 o = vec::Sub(origin, a);
  const float along = Dot3(o, u);
  const float speed = Dot3(u, direction);
  const float alongAtEnd = along + *t * speed;
  if ((along < -radius && alongAtEnd < -radius) || (along > length + radius && alongAtEnd > length + radius)) {
    return kRayMiss;
  }
  const float k = o.LengthSquared() - along * along - radius * radius;
  if (k < 0.0f) {
    const Vector3 nearest = vec::Add(a, vec::Scale(u, std::fmin(std::fmax(along, 0.0f), length)));
    if (vec::Sub(origin, nearest).LengthSquared() <= radius * radius) {
      *t = 0.0f;
      return kRayStartsInside;
    }
    // The origin is within the endless cylinder but past an end, so nearest is that end point and
    // only its sphere can be entered.
    return RaySphere(t, normal, origin, direction, nearest, radius);
  }
  const float radialSpeedSquared = direction.LengthSquared() - speed * speed;
  if (radialSpeedSquared == 0.0f) return kRayMiss;
  const float bq = Dot3(o, direction) - speed * along;
  const float discriminant = bq * bq - radialSpeedSquared * k;
  if (discriminant < 0.0f) return kRayMiss;
  const float hit = (-bq - std::sqrt(discriminant)) / radialSpeedSquared;
  const float z = along + speed * hit;
  // The capsule lies within the endless cylinder, so a ray that enters the latter beyond an end
  // can reach the capsule only through that end's sphere.
  if (z < 0.0f) return RaySphere(t, normal, origin, direction, a, radius);
  if (z > length) return RaySphere(t, normal, origin, direction, b, radius);
  if (!(hit >= 0.0f && hit <= *t)) return kRayMiss;
  const Vector3 q = vec::Add(o, vec::Scale(direction, hit));
  const Vector3 radial = vec::Sub(q, vec::Scale(u, Dot3(q, u)));
  *t = hit;
  *normal = NormalizedOrAsIs(radial);
  return kRayHit;
}

Vector3 BoxCorner(const Aabb& box, uint32_t mask) {
  return {mask & 1 ? box.maximum.x : box.minimum.x, mask & 2 ? box.maximum.y : box.minimum.y,
          mask & 4 ? box.maximum.z : box.minimum.z, 0.0f};
}

int32_t SweepSphereAABB(float* t, Vector3* normal, const Vector3& centre, float radius, const Vector3& direction,
                        const Aabb& box) {
  const Vector3 grow = vec::Make(radius, radius, radius);
  // Growing the box by the radius turns the sphere into a point, but the grown box is too large
  // near edges and corners. The entry point's region decides which exact test follows.
  const Aabb grown{vec::Sub(box.minimum, grow), vec::Add(box.maximum, grow)};
  const float largest = *t;
  float entry = largest;
  Vector3 faceNormal{};
  if (RayAABBWithNormal(&entry, &faceNormal, centre, direction, grown) == kRayMiss) return kRayMiss;
  const Vector3 at = vec::Add(centre, vec::Scale(direction, entry));
  uint32_t below = 0, above = 0;
  for (int i = 0; i < 3; ++i) {
    if (vec::Lane(at, i) < vec::Lane(box.minimum, i)) below |= 1u << i;
    if (vec::Lane(at, i) > vec::Lane(box.maximum, i)) above |= 1u << i;
  }
  const uint32_t outside = below | above;
  // Counts the axes on which the entry point is outside the original box: one means a face region,
  // two an edge, three a corner.
  const int regions = __builtin_popcount(outside);
  if (regions == 0) {
    *t = 0.0f;
    return kRayStartsInside;
  }
  if (regions == 1) {
    *t = entry;
    if (entry > 0.0f) *normal = faceNormal;
    return entry > 0.0f ? kRayHit : kRayStartsInside;
  }
  if (regions == 2) {
    float edgeT = largest;
    const int32_t result =
        RayCapsule(&edgeT, normal, centre, direction, BoxCorner(box, below ^ 7u), BoxCorner(box, above), radius);
    if (result != kRayMiss) *t = edgeT;
    return result;
  }
  const Vector3 corner = BoxCorner(box, above);
  float best = largest;
  bool hit = false;
  // Flipping one bit at a time gives the three edges that meet at the corner. Each capsule is
  // limited to the best parameter so far, so a later edge cannot replace a nearer hit.
  for (uint32_t bit : {1u, 2u, 4u}) {
    float edgeT = best;
    Vector3 edgeNormal;
    const int32_t result = RayCapsule(&edgeT, &edgeNormal, centre, direction, corner, BoxCorner(box, above ^ bit), radius);
    if (result == kRayStartsInside) {
      *t = 0.0f;
      return kRayStartsInside;
    }
    if (result == kRayHit) {
      hit = true;
      best = edgeT;
      *normal = edgeNormal;
    }
  }
  if (!hit) return kRayMiss;
  *t = best;
  return kRayHit;
}

int32_t SweepAABBAABB(float* t, const Aabb& a, const Vector3& velocityA, const Aabb& b, const Vector3& velocityB) {
  bool overlapping = true;
  for (int i = 0; i < 3; ++i) {
    if (vec::Lane(a.minimum, i) - vec::Lane(b.maximum, i) > 0.0f || vec::Lane(b.minimum, i) - vec::Lane(a.maximum, i) > 0.0f) {
      overlapping = false;
    }
  }
  if (overlapping) {
    *t = 0.0f;
    return kRayStartsInside;
  }
  // Holds A still and gives B the relative velocity. For A 0..1, B 3..4 and speed -4, contact runs
  // from (1 - 3) / -4 = 0.5 to (0 - 4) / -4 = 1; the boxes meet only while all axes overlap at
  // once.
  const Vector3 v = vec::Sub(velocityB, velocityA);
  float first = 0.0f;
  float last = *t;
  for (int i = 0; i < 3; ++i) {
    const float speed = vec::Lane(v, i);
    const float aMin = vec::Lane(a.minimum, i), aMax = vec::Lane(a.maximum, i);
    const float bMin = vec::Lane(b.minimum, i), bMax = vec::Lane(b.maximum, i);
    if (speed < 0.0f) {
      if (bMax < aMin) return kRayMiss;
      if (aMax < bMin) first = std::fmax(first, (aMax - bMin) / speed);
      if (bMax > aMin) last = std::fmin(last, (aMin - bMax) / speed);
    } else if (speed > 0.0f) {
      if (bMin > aMax) return kRayMiss;
      if (bMax < aMin) first = std::fmax(first, (aMin - bMax) / speed);
      if (aMax > bMin) last = std::fmin(last, (aMax - bMin) / speed);
    } else if (bMax < aMin || bMin > aMax) {
      return kRayMiss;
    }
    if (first > last) return kRayMiss;
  }
  *t = first;
  return kRayHit;
}

void TransformAABB(const Matrix& m, Aabb* out, const Aabb& box) {
  Vector3 minimum{}, maximum{};
  for (int j = 0; j < 3; ++j) {
    // Row 3 holds the translation. Each product adds its smaller value to lo and its larger to hi:
    // a factor of -2 on 1..3 adds -6 and -2. This bounds all eight corners without transforming
    // them.
    float lo = m.m[3][j], hi = m.m[3][j];
    for (int i = 0; i < 3; ++i) {
      const float p = m.m[i][j] * vec::Lane(box.minimum, i);
      const float q = m.m[i][j] * vec::Lane(box.maximum, i);
      lo += std::fmin(p, q);
      hi += std::fmax(p, q);
    }
    vec::SetLane(&minimum, j, lo);
    vec::SetLane(&maximum, j, hi);
  }
  // Written only after the box has been read in full, so out may point to the input box.
  out->minimum = minimum;
  out->maximum = maximum;
}

float ClosestPointOnAABB(Vector3* out, const Vector3& p, const Aabb& box) {
  const Vector3 clamped = vec::Min(vec::Max(p, box.minimum), box.maximum);
  *out = {clamped.x, clamped.y, clamped.z, 0.0f};
  // Reads p after writing out, so out must not point to p; the distance would become 0.
  return vec::Sub(p, *out).LengthSquared();
}

bool PointInOrientedBox(const Vector3& p, const Vector3& centre, const Quaternion& orientation,
                        const Vector3& halfExtents) {
  Quaternion inverse;
  QuaternionConjugate(&inverse, orientation);
  // In the box's frame the test is a plain range check per axis; as in RayOrientedBox, the
  // orientation must be a unit quaternion.
  const Vector3 local = QuaternionRotate(inverse, vec::Sub(p, centre));
  for (int i = 0; i < 3; ++i) {
    if (vec::Lane(local, i) < -vec::Lane(halfExtents, i) || vec::Lane(local, i) > vec::Lane(halfExtents, i)) return false;
  }
  return true;
}

}  // namespace zyn
