#pragma once
// The small tests and constructors the planner's routines share: finiteness of values
// callers hand in, exact comparisons, box measures, where a segment meets a plane, and
// distances measured against an area.
//
//   if (bfx::HasNonFinite3(point)) return false;             // refuse a broken point
//   bfx::Vec3 hit = bfx::SegmentPlanePoint(a, b, plane);
//   if (bfx::PlanarDistanceExceeds(p, q, *area)) ...          // moved within the area's plane

#include "bfx/planner/geometry/AreaEdges.h"
#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct Area;

/// x is NaN or infinite.
bool IsNotFinite(float x);
/// Some component is NaN or infinite.
bool HasNonFinite3(const Vec3& v);
bool HasNonFinite4(const Quaternion& q);
bool HasNonFinite4(const Plane& plane);
/// Some component differs (a NaN always differs).
bool Vec4Differs(const Quaternion& a, const Quaternion& b);
bool Vec4Differs(const Plane& a, const Plane& b);
/// All three components are equal.
bool PointsEqual(const Vec3& a, const Vec3& b);
/// |max - min|.
float BoxDiagonal(const Box& box);
/// A + t (B - A) where the segment meets the plane n.x = w; A itself when n.B equals n.A.
Vec3 SegmentPlanePoint(const Vec3& a, const Vec3& b, const Plane& plane);
/// Q - P without its component along the area's normal is longer than a tenth of the unit
/// length.
bool PlanarDistanceExceeds(const Vec3& p, const Vec3& q, const Area& area);
/// Some vertex of the area lies within squared distance `r2` of the point.
bool AnyVertexWithin(const Area& area, const Vec3& point, float r2);
/// |a - b| x 0.999: a distance just short of the true one.
float ShrunkDistance(const Vec3& a, const Vec3& b);
/// The box of the edge's two end vertices.
Box EdgeBox(const AreaEdgeRef& edge);

struct EdgeMidpointResult {
  Vec3 point;
  float length;
};
/// The edge's midpoint and its length.
EdgeMidpointResult EdgeMidpoint(const AreaEdgeRef& edge);

}  // namespace bfx
