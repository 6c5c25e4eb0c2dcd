#pragma once
// The geometry of convex volumes bounded by outward-facing planes (inside: normal . q - d
// at most 1/1024): three-plane corners, the corner points of a volume, the polygon of one
// of its faces, the plane through three points and the closest point of a volume.
//
//   bfx::Vec3 corners[bfx::kMaxVolumeCorners];
//   int32_t n = bfx::VolumeCorners(planes, count, corners, bfx::kMaxVolumeCorners);

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct VolumePlane {
  Vec3 normal;
  float d;
};

/// Planes a volume may have: the loader refuses more, so every per-plane scratch array is
/// on the stack and the corner and face searches stay bounded.
inline constexpr int32_t kMaxVolumePlanes = 64;
/// Vertices a portal may have (the loader refuses more).
inline constexpr int32_t kMaxPortalVertices = 64;
/// Corner points kept of one volume.
inline constexpr int32_t kMaxVolumeCorners = 256;

inline float PointDistanceSq(const Vec3& a, const Vec3& b) { return Dot(a - b, a - b); }
inline float PointDistance(const Vec3& a, const Vec3& b) { return Vec3Length(a - b); }
/// normal . q - d.
inline float SignedDistance(const VolumePlane& plane, const Vec3& q) { return Dot(plane.normal, q) - plane.d; }
/// Inside the plane within 1/1024.
bool InsidePlane(const VolumePlane& plane, const Vec3& q);
/// Inside every plane within 1/1024.
bool InsideAllPlanes(const VolumePlane* planes, int32_t count, const Vec3& q);
/// The point on all three planes (Cramer's rule); false when the determinant's magnitude
/// is not above the epsilon.
bool IntersectThreePlanes(const VolumePlane& a, const VolumePlane& b, const VolumePlane& c, Vec3* out);
/// The corners of the volume: intersections of plane triples (i < j < k) inside every plane
/// within 5.96e-6 times their distance from the origin. At most `capacity` are written; the
/// count written.
int32_t VolumeCorners(const VolumePlane* planes, int32_t count, Vec3* out, int32_t capacity);
/// The polygon of face `face`: for each other plane, the start of the piece of the line it
/// shares with the face that the remaining planes leave (when longer than the epsilon),
/// ordered around the face's normal. The count written (at most `capacity`).
int32_t FacePolygon(const VolumePlane* planes, int32_t count, int32_t face, Vec3* out, int32_t capacity);
/// The plane through a, b and c (normal: unit (b - a) x (c - a)); false when the cross
/// product is exactly zero.
bool PlaneThroughPoints(const Vec3& a, const Vec3& b, const Vec3& c, VolumePlane* out);
/// The point of the convex volume closest to p (p itself inside).
Vec3 ClosestPointOfPlanes(const VolumePlane* planes, int32_t count, const Vec3& p);

}  // namespace bfx
