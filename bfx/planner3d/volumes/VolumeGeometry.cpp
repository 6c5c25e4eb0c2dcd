/*
 * Plane geometry for convex volumes, each the region behind all its outward-facing planes.
 * IntersectThreePlanes is the base: corners come from trying every triple of planes, and the
 * closest-point search uses it for points on edges and at corners. The face polygon is built by
 * clipping lines with the runtime's own routines, which want inward planes, so planes are flipped
 * on the way in. Points are tested against planes with small tolerances, because computed
 * intersections rarely land exactly on them.
 */
#include "bfx/planner3d/volumes/VolumeGeometry.h"

#include <cmath>

#include "bfx/planner3d/volumes/VolumeChunkLayout.h"
#include "bfx/runtime/geometry/Polygons.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/geometry/Segments.h"

namespace bfx {
namespace {

// A corner may stand outside a plane by this share of its distance from the origin (float
// rounding of the intersection grows with the coordinates).
constexpr float kCornerRelativeTolerance = 5.96e-6f;

// The runtime's planes keep their inside on the normal's side.
Plane InwardPlane(const VolumePlane& plane) { return {plane.normal * -1.0f, -plane.d}; }

}  // namespace

bool InsidePlane(const VolumePlane& plane, const Vec3& q) { return SignedDistance(plane, q) <= kVolumeInsideTolerance; }

bool InsideAllPlanes(const VolumePlane* planes, int32_t count, const Vec3& q) {
  for (int32_t i = 0; i < count; ++i) {
    if (!InsidePlane(planes[i], q)) return false;
  }
  return true;
}

// Solves the three plane equations by Cramer's rule: for x = 2, y = 3 and z = 4 the determinant is
// 1 and the point (2, 3, 4). A determinant near 0 means there is no single common point, and out
// is left alone; the negated test refuses NaN as well.
bool IntersectThreePlanes(const VolumePlane& a, const VolumePlane& b, const VolumePlane& c, Vec3* out) {
  const Vec3 bc = Cross(b.normal, c.normal);
  const float det = Dot(a.normal, bc);
  if (!(std::fabs(det) > kEpsilon)) return false;
  const Vec3 sum = bc * a.d + Cross(c.normal, a.normal) * b.d + Cross(a.normal, b.normal) * c.d;
  *out = sum * (1.0f / det);
  return true;
}

// A cube's 6 planes make 20 triples; 12 contain a parallel pair and drop out, leaving the 8
// corners. A corner where more than three planes meet can be written more than once, and corners
// beyond the capacity are dropped without notice.
int32_t VolumeCorners(const VolumePlane* planes, int32_t count, Vec3* out, int32_t capacity) {
  int32_t written = 0;
  for (int32_t i = 0; i < count; ++i) {
    for (int32_t j = i + 1; j < count; ++j) {
      for (int32_t k = j + 1; k < count; ++k) {
        Vec3 q;
        if (!IntersectThreePlanes(planes[i], planes[j], planes[k], &q)) continue;
        const float tolerance = kCornerRelativeTolerance * Vec3Length(q);
        bool inside = true;
        for (int32_t m = 0; m < count && inside; ++m) inside = SignedDistance(planes[m], q) <= tolerance;
        if (inside && written < capacity) out[written++] = q;
      }
    }
  }
  return written;
}

int32_t FacePolygon(const VolumePlane* planes, int32_t count, int32_t face, Vec3* out, int32_t capacity) {
  int32_t written = 0;
  const Plane facePlane = InwardPlane(planes[face]);
  for (int32_t k = 0; k < count && written < capacity; ++k) {
    if (k == face) continue;
    Line line;
    if (!PlanePlaneIntersection(facePlane, InwardPlane(planes[k]), &line)) continue;
    RayInterval ray{line.point, line.direction, -kMaxFloat, kMaxFloat};
    bool kept = true;
    for (int32_t m = 0; m < count && kept; ++m) {
      if (m != face && m != k) kept = ClipRayToPlane(&ray, InwardPlane(planes[m]));
    }
    // Only the start of each edge is written, as its end is the start of the next. Edges of almost
    // no length, where a plane merely touches a corner, are left out.
    if (kept && ray.tmax - ray.tmin > kEpsilon) out[written++] = ray.point + ray.direction * ray.tmin;
  }
  // The corners came in plane order, not in order round the face.
  OrderConvexPolygon(planes[face].normal, out, written);
  return written;
}

bool PlaneThroughPoints(const Vec3& a, const Vec3& b, const Vec3& c, VolumePlane* out) {
  const Vec3 cross = Cross(b - a, c - a);
  // Only an exactly zero cross product is refused; points nearly in one line still give a plane.
  if (cross == Vec3{0.0f, 0.0f, 0.0f}) return false;
  out->normal = Vec3Normalize(cross);
  out->d = Dot(out->normal, a);
  return true;
}

// Takes the planes in order of increasing distance and keeps r as the answer for those taken so
// far. A plane that r breaks is tried as a face, then as an edge with an earlier plane, then as a
// corner with two. For x <= 1 and y <= 1 with p = (3, 2, 0), y comes first and gives (3, 1, 0); x
// alone gives (1, 2, 0), which breaks y, so the edge point (1, 1, 0) is taken.
Vec3 ClosestPointOfPlanes(const VolumePlane* planes, int32_t count, const Vec3& p) {
  if (count > kMaxVolumePlanes) count = kMaxVolumePlanes;
  float distance[kMaxVolumePlanes];
  int32_t order[kMaxVolumePlanes];
  for (int32_t i = 0; i < count; ++i) {
    distance[i] = SignedDistance(planes[i], p);
    order[i] = i;
  }
  for (int32_t i = 0; i < count; ++i) {  // selection sort by increasing distance
    int32_t least = i;
    for (int32_t j = i + 1; j < count; ++j) {
      if (distance[order[j]] < distance[order[least]]) least = j;
    }
    const int32_t held = order[i];
    order[i] = order[least];
    order[least] = held;
  }
  auto insideEarlier = [&](int32_t upTo, const Vec3& q) {
    for (int32_t e = 0; e < upTo; ++e) {
      if (!InsidePlane(planes[order[e]], q)) return false;
    }
    return true;
  };
  Vec3 r = p;
  for (int32_t at = 0; at < count; ++at) {
    const VolumePlane& plane = planes[order[at]];
    if (SignedDistance(plane, r) <= 0.0f) continue;
    // Projected from p, not from r, since the result has to be closest to the original point.
    const Vec3 projected = p - plane.normal * distance[order[at]];
    if (insideEarlier(at, projected)) {
      r = projected;
      continue;
    }
    bool found = false;
    Vec3 best{};
    float bestSq = 0.0f;
    auto consider = [&](const Vec3& q) {
      const float sq = PointDistanceSq(q, p);
      if ((!found || sq < bestSq) && insideEarlier(at, q)) {
        found = true;
        best = q;
        bestSq = sq;
      }
    };
    for (int32_t j = 0; j < at; ++j) {
      const VolumePlane& other = planes[order[j]];
      const Vec3 along = Vec3Normalize(Cross(plane.normal, other.normal));
      // The plane through p at right angles to the edge line; it meets that line at the line's
      // closest point to p.
      const VolumePlane through{along, Dot(along, p)};
      Vec3 q;
      if (IntersectThreePlanes(plane, other, through, &q)) consider(q);
    }
    for (int32_t j = 0; j < at; ++j) {
      for (int32_t k = j + 1; k < at; ++k) {
        Vec3 q;
        if (IntersectThreePlanes(plane, planes[order[j]], planes[order[k]], &q)) consider(q);
      }
    }
    // With no valid candidate r keeps its earlier value.
    if (found) r = best;
  }
  return r;
}

}  // namespace bfx
