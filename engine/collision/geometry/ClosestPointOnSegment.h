#pragma once
// The closest point of a segment to a point, shared by the collision queries and the
// ballistic-arc queries.
//
//   float s;
//   zyn::Vector3 onLedge;
//   float distanceSquared = zyn::ClosestPointOnSegment(&s, &onLedge, hand, ledgeStart, ledgeEnd);

#include "engine/core/math/Vector.h"

namespace zyn {

/// s = ((p - a).(b - a)) / |b - a|^2 clamped to [0, 1] and the point a + s (b - a); a segment of
/// zero length gives s = 0 and a. Either output may be null. Returns the squared xyz distance
/// from p to the point.
float ClosestPointOnSegment(float* s, Vector3* point, const Vector3& p, const Vector3& a, const Vector3& b);

}  // namespace zyn
