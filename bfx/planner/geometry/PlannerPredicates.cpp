/*
 * Holds stateless helpers that work only on their arguments, apart from the planar distance test,
 * which also reads the world scale. Finiteness and difference tests go component by component,
 * while the distance tests compare squares to avoid a root. The edge helpers read the area through
 * the reference, so they must not be given an empty one.
 */
#include "bfx/planner/geometry/PlannerPredicates.h"

#include <cmath>

#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

constexpr float kPlanarMoveOfUnits = 0.1f;
constexpr float kShrink = 0.999f;

bool AnyNotFinite(float a, float b, float c, float d) {
  return IsNotFinite(a) || IsNotFinite(b) || IsNotFinite(c) || IsNotFinite(d);
}

bool AnyDiffers(float a0, float a1, float a2, float a3, float b0, float b1, float b2, float b3) {
  // Comparison is exact, without tolerance: 0 and -0 count as equal, and a NaN on either side
  // makes the result true.
  return !(a0 == b0) || !(a1 == b1) || !(a2 == b2) || !(a3 == b3);
}

}  // namespace

bool IsNotFinite(float x) { return !std::isfinite(x); }

bool HasNonFinite3(const Vec3& v) { return IsNotFinite(v.x) || IsNotFinite(v.y) || IsNotFinite(v.z); }

bool HasNonFinite4(const Quaternion& q) { return AnyNotFinite(q.w, q.x, q.y, q.z); }

bool HasNonFinite4(const Plane& plane) {
  return AnyNotFinite(plane.normal.x, plane.normal.y, plane.normal.z, plane.w);
}

bool Vec4Differs(const Quaternion& a, const Quaternion& b) { return AnyDiffers(a.w, a.x, a.y, a.z, b.w, b.x, b.y, b.z); }

bool Vec4Differs(const Plane& a, const Plane& b) {
  return AnyDiffers(a.normal.x, a.normal.y, a.normal.z, a.w, b.normal.x, b.normal.y, b.normal.z, b.w);
}

// A point with a NaN component is not equal even to itself.
bool PointsEqual(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

float BoxDiagonal(const Box& box) { return Vec3Length(box.max - box.min); }

Vec3 SegmentPlanePoint(const Vec3& a, const Vec3& b, const Plane& plane) {
  const float atA = Dot(plane.normal, a);
  const float atB = Dot(plane.normal, b);
  // Equal heights would divide by zero below; this covers a segment parallel to the plane, whether
  // or not it lies in it.
  if (atB == atA) return a;
  // With heights 2 at a and 6 at b and plane.w 3, t is 0.25. It is not clamped, so a plane beyond
  // either end gives a point on the segment's extension.
  const float t = (plane.w - atA) / (atB - atA);
  return a + (b - a) * t;
}

bool PlanarDistanceExceeds(const Vec3& p, const Vec3& q, const Area& area) {
  const Vec3 normal = area.GetNormal();
  const Vec3 d = q - p;
  const Vec3 planar = d - normal * Dot(normal, d);
  const float limit = GetWorldScale() * kPlanarMoveOfUnits;
  // The limit itself does not exceed: at world scale 100 the limit is 10, and a planar move of
  // (6,8) gives 100 against 100, so false.
  return Dot(planar, planar) > limit * limit;
}

bool AnyVertexWithin(const Area& area, const Vec3& point, float r2) {
  for (uint32_t i = 0; i < area.EdgeCount(); ++i) {
    const Vec3 d = area.Edges()[i].vertex - point;
    if (Dot(d, d) <= r2) return true;
  }
  return false;
}

float ShrunkDistance(const Vec3& a, const Vec3& b) { return Vec3Length(a - b) * kShrink; }

Box EdgeBox(const AreaEdgeRef& edge) {
  const Vec3 start = edge.area->Edges()[edge.index].vertex;
  const Vec3 end = edge.EndVertex();
  return {Vec3Min(start, end), Vec3Max(start, end)};
}

EdgeMidpointResult EdgeMidpoint(const AreaEdgeRef& edge) {
  const Vec3 start = edge.area->Edges()[edge.index].vertex;
  const Vec3 end = edge.EndVertex();
  return {(start + end) * 0.5f, Vec3Length(end - start)};
}

}  // namespace bfx
