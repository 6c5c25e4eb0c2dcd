/*
 * Solves, in the horizontal plane, how far to turn or how far back to stand so that two points are
 * framed a third of the given angle apart. ComputeFramingYaw gets the possible camera-to-point
 * distances from SolveTriangleSide, turns them into positions with IntersectCirclesXY and returns
 * the signed turn to one of them. ComputeFramingDistance works directly from a right triangle.
 * Nothing is kept between calls.
 */
#include "engine/camera/framing/CameraFraming.h"

#include <cmath>

#include "engine/core/math/Scalar.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

// The framing angle is a field of view taken in thirds.
constexpr float kFramingAngleDivisor = 3.0f;
// Scores are dot products: any candidate beats this.
constexpr float kNoScore = -1.1f;
// Two distances with two circle points each.
constexpr int kMaxCandidates = 4;

Vector3 FlatDifference(const Vector3& to, const Vector3& from) { return {to.x - from.x, to.y - from.y, 0.0f, 0.0f}; }

// The horizontal direction of v, zero when it has none.
Vector3 FlatDirection(const Vector3& v) {
  Vector3 d = {v.x, v.y, 0.0f, 0.0f};
  d.NormalizeXYOrZero();
  return d;
}

void AddCandidates(const CirclePoints& points, Vector3 (&out)[kMaxCandidates], int* count) {
  if (points.count >= 1) out[(*count)++] = points.p1;
  if (points.count >= 2) out[(*count)++] = points.p2;
}

}  // namespace

// Finds the third side d when `angle` lies between a and d and faces b, from the law of cosines.
// For 30 degrees, a = 10 and b = 6, c is 36 - 25 = 11 and d is 8.66 ± 3.32, so 11.98 or 5.34.
// Negative lengths are dropped, and the longer solution comes first.
TriangleSides SolveTriangleSide(float angle, float a, float b) {
  const float s = Sin(angle);
  const float c = b * b - s * s * a * a;
  if (c < 0.0f) return {0, 0.0f, 0.0f};
  const float e = a * Cos(angle);
  if (c == 0.0f) return {1, e, 0.0f};
  const float r = std::sqrt(c);
  const float d1 = e + r;
  const float d2 = e - r;
  if (d1 < 0.0f) return {0, 0.0f, 0.0f};
  return d2 >= 0.0f ? TriangleSides{2, d1, d2} : TriangleSides{1, d1, 0.0f};
}

CirclePoints IntersectCirclesXY(const Vector3& c1, float r1, const Vector3& c2, float r2) {
  CirclePoints out = {0, {}, {}};
  const Vector3 d = FlatDifference(c2, c1);
  const float distance = d.LengthXY();
  if (distance > r1 + r2 || distance < std::fabs(r1 - r2)) return out;
  if (distance == r1 + r2) {
    out.count = 1;
    out.p1 = {c1.x + r1 * d.x / distance, c1.y + r1 * d.y / distance, c1.z, 0.0f};
    return out;
  }
  // m runs along the line of centres to the common chord and h is half that chord: radii 5 and 5
  // at distance 6 give m = 3 and h = 4.
  const float m = (r1 * r1 - r2 * r2 + distance * distance) / (2.0f * distance);
  const float h = std::sqrt(r1 * r1 - m * m);
  const Vector3 base = {c1.x + m * d.x / distance, c1.y + m * d.y / distance, c1.z, 0.0f};
  const float ox = h * d.y / distance;
  const float oy = -h * d.x / distance;
  out.count = 2;
  out.p1 = {base.x + ox, base.y + oy, base.z, 0.0f};
  out.p2 = {base.x - ox, base.y - oy, base.z, 0.0f};
  return out;
}

float ComputeFramingYaw(float angle, const Vector3& camera, const Vector3& point, const Vector3& pivot) {
  const float e = FlatDifference(point, pivot).LengthXY();
  const float h = FlatDifference(pivot, camera).LengthXY();
  const TriangleSides sides = SolveTriangleSide(angle / kFramingAngleDivisor, h, e);
  // Every candidate stands on the circle of radius h about the pivot, as the turn below
  // expects, for one distance or two (those of the first distance first).
  Vector3 candidates[kMaxCandidates];
  int count = 0;
  if (sides.count >= 1) AddCandidates(IntersectCirclesXY(pivot, h, point, sides.d1), candidates, &count);
  if (sides.count >= 2) AddCandidates(IntersectCirclesXY(pivot, h, point, sides.d2), candidates, &count);
  // No position gives the angle, so the caller is told not to turn.
  if (count == 0) return 0.0f;
  const Vector3 v = FlatDifference(pivot, camera);
  const Vector3 towardsCamera = FlatDirection(FlatDifference(camera, v));
  float best = kNoScore;
  int chosen = 0;
  for (int i = 0; i < count; ++i) {
    const float score = DotXY(FlatDirection(FlatDifference(candidates[i], v)), towardsCamera);
    if (score > best) {
      best = score;
      chosen = i;
    }
  }
  const Vector3 w = FlatDirection(FlatDifference(pivot, camera));
  const Vector3 a = FlatDirection(FlatDifference(pivot, candidates[chosen]));
  const float turn = SafeAcos(DotXY(w, a));
  // The cross product gives the sign acos loses: from (1, 0) to (0, -1) it is -1, so the turn is
  // -90 degrees.
  return w.x * a.y - w.y * a.x < 0.0f ? -turn : turn;
}

// Takes half the way from b to a and keeps the part across the view line. With the view along x
// and a - b = (4, 6), that part is 3, and a tangent of 0.5 gives distance 6. The angle must not be
// zero, as its tangent is the divisor.
FramingDistance ComputeFramingDistance(float angle, const Vector3& camera, const Vector3& b, const Vector3& a) {
  const Vector3 u = FlatDirection(FlatDifference(b, camera));
  const Vector3 m = {(a.x - b.x) * 0.5f, (a.y - b.y) * 0.5f, 0.0f, 0.0f};
  const float along = DotXY(m, u);
  const Vector3 perp = {m.x - along * u.x, m.y - along * u.y, 0.0f, 0.0f};
  return {perp.LengthXY() / std::tan(angle / kFramingAngleDivisor), {perp.x, perp.y, 0.0f, 0.0f}};
}

}  // namespace zyn
