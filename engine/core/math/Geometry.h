#pragma once
// Closest points between points, lines and segments, and the real roots of cubics.
//
//   zyn::Vector3 foot;
//   float t = zyn::ClosestPointOnLine(&foot, railStart, railEnd, position, true);  // t in [0, 1]
//   float roots[3];
//   int count = zyn::SolveCubic(roots, 1.0f, -6.0f, 11.0f, -6.0f);              // 1, 2, 3

#include "engine/core/math/Vector.h"

namespace zyn {

/// Projects p on the line through a and b: writes a + t (b - a) (four lanes) and returns t.
/// A degenerate line gives t = 0 and a. With clamp, t <= 0 gives a (returns 0) and t >= 1
/// gives b (returns 1).
float ClosestPointOnLine(Vector3* out, const Vector3& a, const Vector3& b, const Vector3& p, bool clamp);
/// xyz distance from p to the closest point of the segment a-b.
float DistancePointSegment(const Vector3& a, const Vector3& b, const Vector3& p);
/// Closest points of the infinite lines P (p0 to p1) and Q (q0 to q1) and their unclamped
/// parameters. Returns false, writing nothing, when a direction has all three lanes below 1e-5
/// in magnitude or the lines are parallel.
bool ClosestPointsOfLines(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1,
                          Vector3* pointOnP, Vector3* pointOnQ, float* s, float* t);
/// Real roots of a x^3 + b x^2 + c x + d = 0 by Cardano's method in single precision; returns
/// 1 or 3 (repeated roots are listed again). With a = 0 (or a so small that the normalised
/// terms overflow) the quadratic or linear equation is solved instead: 0 to 2 roots.
int SolveCubic(float roots[3], float a, float b, float c, float d);

}  // namespace zyn
