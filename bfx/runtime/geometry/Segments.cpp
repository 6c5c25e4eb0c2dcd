#include "bfx/runtime/geometry/Segments.h"

#include <cmath>

#include "bfx/runtime/geometry/Scalars.h"

namespace bfx {

Vec3 ClosestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
  const Vec3 ab = b - a;
  const float t = Clamp(Dot(ab, p - a) / (Dot(ab, ab) + kEpsilon), 0.0f, 1.0f);
  return a + ab * t;
}

float PointSegmentDistanceSq(const Vec3& a, const Vec3& b, const Vec3& p) {
  const Vec3 d = p - ClosestPointOnSegment(a, b, p);
  return Dot(d, d);
}

float PointSegmentDistance(const Vec3& a, const Vec3& b, const Vec3& p) {
  return std::sqrt(PointSegmentDistanceSq(a, b, p));
}

float RaySphereEntry(const Vec3& origin, const Vec3& direction, const Vec3& centre, float radius) {
  const float e = Dot(direction, centre - origin);
  const float d = Vec3Length(origin + direction * e - centre);
  if (radius < d) return kMaxFloat;
  return e - std::sqrt(radius * radius - d * d);
}

float RayCircleEntry2D(const Vec3& origin, const Vec3& direction, const Vec3& centre, float radius) {
  const Vec3 flatOrigin{origin.x, origin.y, 0.0f};
  const Vec3 flatDirection{direction.x, direction.y, 0.0f};
  const Vec3 flatCentre{centre.x, centre.y, 0.0f};
  return RaySphereEntry(flatOrigin, flatDirection, flatCentre, radius);
}

bool SegmentPlaneIntersection(const Vec3& p0, const Vec3& p1, const Plane& plane, Vec3* out) {
  const float m = Dot(plane.normal, p0);
  const float d = Dot(plane.normal, p1) - m;
  if (std::fabs(d) < kEpsilon) return false;
  *out = p0 + (p1 - p0) * ((plane.w - m) / d);
  return true;
}

bool ClipIntervalToPlane(const Vec3& p, const Vec3& d, const Plane& plane, float* tmin, float* tmax) {
  const float g = Dot(plane.normal, d);
  if (g < -kEpsilon) {
    const float t = (plane.w - Dot(plane.normal, p)) / g;
    if (t < *tmax) *tmax = t;
  } else if (g > kEpsilon) {
    const float t = (plane.w - Dot(plane.normal, p)) / g;
    if (t > *tmin) *tmin = t;
  } else if (Dot(plane.normal, p) < plane.w) {
    return false;
  }
  return *tmin <= *tmax;
}

bool ClipRayToPlane(RayInterval* ray, const Plane& plane) {
  const float d = Dot(plane.normal, ray->direction);
  const float a = Dot(plane.normal, ray->point) - plane.w;
  if (std::fabs(d) < kEpsilon) {
    if (a >= 0.0f) return true;
    ray->tmin = ray->tmax = 0.0f;
    return false;
  }
  const float t = a / -d;
  if (d < 0.0f) {  // leaving the inside
    if (t > ray->tmax) return true;
    if (t >= ray->tmin) {
      ray->tmax = t;
      return true;
    }
    return false;
  }
  if (t > ray->tmax) return false;  // entering
  if (t < ray->tmin) return true;
  ray->tmin = t;
  return true;
}

bool ClipSegmentToConvex(const Plane* planes, int32_t count, Vec3* p0, Vec3* p1) {
  const Vec3 start = *p0;
  const Vec3 d = *p1 - start;
  float tmin = 0.0f;
  float tmax = 1.0f;
  for (int32_t i = 0; i < count; ++i) {
    if (!ClipIntervalToPlane(start, d, planes[i], &tmin, &tmax)) {
      *p1 = start;
      return false;
    }
  }
  *p0 = start + d * tmin;
  *p1 = start + d * tmax;
  return true;
}

}  // namespace bfx
