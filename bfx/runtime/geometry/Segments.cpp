/*
 * Answers nearest-point, distance, intersection and clipping questions for segments, rays, planes
 * and point sets. Most routines write the answer as a parameter along a direction, then either
 * clamp it, test its range or narrow an interval with it. The segment distances all rest on the
 * clamped projection in ClosestPointOnSegment, and ClipSegmentToConvex feeds one shared interval
 * through ClipIntervalToPlane plane by plane. Nothing is kept between calls; results go back by
 * value or through the caller's pointers.
 */
#include "bfx/runtime/geometry/Segments.h"

#include <cmath>

#include "bfx/runtime/geometry/Scalars.h"

namespace bfx {
namespace {

/// The projection of p on the infinite line through a and b.
Vec3 ClosestPointOnLine(const Vec3& a, const Vec3& b, const Vec3& p) {
  const Vec3 ab = b - a;
  // The epsilon keeps the divisor above zero when a equals b; the numerator is then 0 too, so the
  // result is a.
  return a + ab * (Dot(ab, p - a) / (Dot(ab, ab) + kEpsilon));
}

}  // namespace

Vec3 ClosestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
  const Vec3 ab = b - a;
  // With a = (0, 0, 0), b = (4, 0, 0) and p = (6, 3, 0) the quotient is 24 / 16 = 1.5, clamped to
  // 1, which gives b.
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

Vec3 ClosestPointToLine(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1) {
  const Vec3 d1 = p1 - p0;
  const Vec3 d2 = q1 - q0;
  // The normal of the plane that holds the line through q0 and q1 and the common
  // perpendicular of the two lines: segment p meets it at its point nearest that line.
  const Vec3 m = Vec3Normalize(Cross(Cross(d1, d2), d2));
  const float along = Dot(m, d1);
  // The exact test is enough for parallel lines whose cross product vanishes, because
  // Vec3Normalize then returns an exact zero vector. It also keeps the division below from a zero
  // divisor when p0 equals p1.
  if (along == 0.0f) return p0;
  const float t = Dot(m, q0 - p0) / along;
  if (t < 0.0f) return p0;
  if (t > 1.0f) return p1;
  return p0 + d1 * t;
}

float SegmentSegmentDistance(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1) {
  const Vec3 d1 = p1 - p0;
  const Vec3 d2 = q1 - q0;
  const Vec3 r = p0 - q0;
  const float a = Dot(d1, d1);
  const float b = Dot(d1, d2);
  const float e = Dot(d2, d2);
  const float c = Dot(d1, r);
  const float f = Dot(d2, r);
  const float denominator = a * e - b * b;
  const bool parallel = std::fabs(denominator) < kEpsilon;
  // For parallel lines kMaxFloat stands in for both parameters, so the range test below fails and
  // the end-to-segment distances decide. A segment of zero length makes the denominator 0 and
  // takes the same way.
  const float s = parallel ? kMaxFloat : (b * f - c * e) / denominator;
  const float t = parallel ? kMaxFloat : (a * f - b * c) / denominator;
  if (s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f) return Vec3Length((p0 + d1 * s) - (q0 + d2 * t));
  // When the lines' closest points are not both on the segments, the least distance is reached at
  // an end of one of them. Squares are compared so that one root is enough.
  return std::sqrt(Min4(PointSegmentDistanceSq(p0, p1, q1), PointSegmentDistanceSq(p0, p1, q0),
                        PointSegmentDistanceSq(q0, q1, p1), PointSegmentDistanceSq(q0, q1, p0)));
}

float RaySphereEntry(const Vec3& origin, const Vec3& direction, const Vec3& centre, float radius) {
  const float e = Dot(direction, centre - origin);
  // e is how far along the ray the centre's projection lies, d how far the ray's line passes from
  // the centre. With origin 0, direction x, centre (5, 3, 0) and radius 5, e = 5 and d = 3, so the
  // entry is 5 - sqrt(25 - 9) = 1. A sphere behind the origin gives a negative entry as well.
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

bool LinePlaneIntersection(const Line& line, const Plane& plane, Vec3* out) {
  const float g = Dot(plane.normal, line.direction);
  if (std::fabs(g) < kEpsilon) return false;
  *out = line.point - line.direction * ((Dot(plane.normal, line.point) - plane.w) / g);
  return true;
}

bool PlanePlaneIntersection(const Plane& first, const Plane& second, Line* out) {
  const Vec3 direction = Vec3Normalize(Cross(first.normal, second.normal));
  // Vec3Normalize turns a near-zero cross product into exact zeros, so comparing for equality
  // catches parallel planes.
  if (direction == Vec3{0.0f, 0.0f, 0.0f}) return false;
  // From the first plane's point nearest the origin, across that plane to the second.
  const Line across{first.normal * first.w, Cross(first.normal, direction)};
  Vec3 point;
  if (!LinePlaneIntersection(across, second, &point)) return false;
  *out = {point, direction};
  return true;
}

float PointSetRadius(const Vec3* points, int32_t count, const Vec3& center) {
  float largest = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    const Vec3 d = points[i] - center;
    largest = MaxFloat(Dot(d, d), largest);
  }
  return std::sqrt(largest);
}

Vec3 PolygonCentroid(const Vec3* points, int32_t count) {
  if (count == 0) return {0.0f, 0.0f, 0.0f};
  if (count >= 3) {
    Vec3 weighted{0.0f, 0.0f, 0.0f};
    float total = 0.0f;
    for (int32_t i = 1; i + 1 < count; ++i) {
      // The cross product's length is twice the triangle's area; the factor 2 cancels when the sum
      // is divided by the total. The length has no sign, so the result is the area centroid only
      // when the fan's triangles do not overlap, as in a convex polygon.
      const float weight = Vec3Length(Cross(points[i] - points[0], points[i + 1] - points[0]));
      weighted = weighted + (points[0] + points[i] + points[i + 1]) * (weight / 3.0f);
      total += weight;
    }
    if (total > kEpsilon) return weighted * (1.0f / total);
  }
  Vec3 sum{0.0f, 0.0f, 0.0f};
  for (int32_t i = 0; i < count; ++i) sum = sum + points[i];
  return sum * (1.0f / static_cast<float>(count));
}

int32_t FarthestFromLine(const Vec3* points, int32_t count) {
  if (count < 3) return 0;
  int32_t farthest = 2;
  // Starting below zero lets point 2 win even at distance 0, so collinear points still give a
  // valid index.
  float largest = -1.0f;
  for (int32_t i = 2; i < count; ++i) {
    const float distance = Vec3Length(points[i] - ClosestPointOnLine(points[0], points[1], points[i]));
    if (distance > largest) {
      largest = distance;
      farthest = i;
    }
  }
  return farthest;
}

bool ClipIntervalToPlane(const Vec3& p, const Vec3& d, const Plane& plane, float* tmin, float* tmax) {
  const float g = Dot(plane.normal, d);
  // A negative g means p + t d heads out of the plane's inside, so the crossing is an upper bound;
  // a positive g makes it a lower one. For the plane x >= 2, p = 0 and d = (4, 0, 0), g = 4 and t
  // = 2 / 4, so tmin rises from 0 to 0.5.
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
    // Only this parallel case resets the interval; the other rejections below return false with
    // tmin and tmax as they were.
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
  // The interval's parameters refer to the original segment, so its start and direction are copied
  // before either end is overwritten.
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
