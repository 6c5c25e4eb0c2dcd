#pragma once
// Segments, rays and planes. A plane's inside is normal.x >= w; near-zero tests use the
// one epsilon, and a miss is FLT_MAX.
//
//   bfx::Vec3 q = bfx::ClosestPointOnSegment(a, b, p);
//   if (bfx::ClipSegmentToConvex(planes, count, &p0, &p1)) ...

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct Plane {
  Vec3 normal;
  float w;
};

struct Line {
  Vec3 point;
  Vec3 direction;
};

struct RayInterval {
  Vec3 point;
  Vec3 direction;
  float tmin;
  float tmax;
};

/// a + t (b - a), t = ((b - a).(p - a)) / (|b - a|^2 + epsilon) clamped to [0, 1].
Vec3 ClosestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& p);
float PointSegmentDistanceSq(const Vec3& a, const Vec3& b, const Vec3& p);
float PointSegmentDistance(const Vec3& a, const Vec3& b, const Vec3& p);
/// The point of segment p0-p1 nearest to the infinite line through q0 and q1: p0 when the two
/// are parallel, the nearer end when the nearest point of the line through p0 and p1 lies
/// beyond the segment.
Vec3 ClosestPointToLine(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1);
/// The distance between segments p0-p1 and q0-q1: between the lines' closest points when both
/// lie on the segments, else the least distance from an end of one to the other segment.
float SegmentSegmentDistance(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1);
/// Distance along the unit direction to where the ray enters the sphere (negative from
/// inside), or FLT_MAX for a miss.
float RaySphereEntry(const Vec3& origin, const Vec3& direction, const Vec3& centre, float radius);
/// The same in x and y only.
float RayCircleEntry2D(const Vec3& origin, const Vec3& direction, const Vec3& centre, float radius);
/// Where the line through p0 and p1 meets the plane (not clamped to the segment); false
/// when the segment is parallel to it.
bool SegmentPlaneIntersection(const Vec3& p0, const Vec3& p1, const Plane& plane, Vec3* out);
/// Where the line meets the plane; false when it is parallel to it.
bool LinePlaneIntersection(const Line& line, const Plane& plane, Vec3* out);
/// The line two planes share; false when they are parallel.
bool PlanePlaneIntersection(const Plane& first, const Plane& second, Line* out);
/// The largest distance from `center` to any of the points; 0 for none.
float PointSetRadius(const Vec3* points, int32_t count, const Vec3& center);
/// The area-weighted centroid of the fan from point 0, or the points' mean when the
/// polygon has no area (or fewer than three points); the zero vector for none.
Vec3 PolygonCentroid(const Vec3* points, int32_t count);
/// The index (from 2) of the point farthest from the line through points 0 and 1, the first
/// on ties; 0 for fewer than three points.
int32_t FarthestFromLine(const Vec3* points, int32_t count);
/// Narrows [tmin, tmax] of p + t d to the plane's inside; false when it is left empty or
/// the parallel segment lies outside.
bool ClipIntervalToPlane(const Vec3& p, const Vec3& d, const Plane& plane, float* tmin, float* tmax);
/// Narrows the ray's interval to the plane's inside; false when nothing is left.
bool ClipRayToPlane(RayInterval* ray, const Plane& plane);
/// Clips the segment to the planes' common inside in place; outside, it collapses to its
/// start and the result is false.
bool ClipSegmentToConvex(const Plane* planes, int32_t count, Vec3* p0, Vec3* p1);

}  // namespace bfx
