#pragma once
// Where a ballistic arc passes closest to a segment: a ledge, a pole, a beam.
//
//   float times[4];
//   zyn::Vector3 points[4];   // the matching points on the segment
//   int count = zyn::ArcClosestToSegment(times, points, jump, ledgeStart, ledgeEnd, false, false);
//
// The arc's motion across the segment decides the times; where the arc moves along the segment
// (or the segment stands nearly upright under a nearly vertical flight), one result is matched
// by position along the segment or by height instead. Times are clamped to the arc's duration.

#include "engine/core/math/BallisticArc.h"

namespace zyn {

/// Writes up to four (time, point on the segment) results and returns their count. steepSegment
/// asks for the apex-based rules on upright segments; clampNegative turns negative times of the
/// point queries at the ends into 0 instead of dropping them.
int ArcClosestToSegment(float* times, Vector3* points, const BallisticArc& arc, const Vector3& a, const Vector3& b,
                        bool steepSegment, bool clampNegative);

}  // namespace zyn
