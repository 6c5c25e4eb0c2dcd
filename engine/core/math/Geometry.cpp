/*
 * Solves closest-point problems for lines and segments and finds polynomial roots, in single
 * precision and without shared state. The point-to-segment distance runs the clamped projection
 * and measures to the point it yields. The line-to-line query settles its rejections before it
 * writes an output. The cubic solver divides by the leading coefficient and branches on a
 * discriminant, handing over to the quadratic solver when that division is impossible or
 * overflows.
 */
#include "engine/core/math/Geometry.h"
#include "platform/processor/PortableMath.h"

#include <cmath>

namespace zyn {

namespace {

Vector3 Sub(const Vector3& a, const Vector3& b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }

bool AllLanesTiny(const Vector3& v) {
  constexpr float kTiny = 1e-5f;
  return std::fabs(v.x) < kTiny && std::fabs(v.y) < kTiny && std::fabs(v.z) < kTiny;
}

// Cube root of the magnitude with the sign restored.
float SignedCubeRoot(float v) { return std::copysign(Pow(std::fabs(v), 0.33333334f), v); }

// b x^2 + c x + d = 0.
int SolveQuadratic(float roots[3], float b, float c, float d) {
  if (b == 0.0f) {
    if (c == 0.0f) return 0;
    roots[0] = -d / c;
    return 1;
  }
  const float disc = c * c - 4.0f * b * d;
  if (disc < 0.0f) return 0;
  if (disc == 0.0f) {
    roots[0] = -c / (2.0f * b);
    return 1;
  }
  // The larger-magnitude root first, the other from the product of the roots (no cancellation).
  const float q = -0.5f * (c + std::copysign(std::sqrt(disc), c));
  // For x^2 - 5x + 6, disc = 1 and q = 3, so the roots are 3 and 6 / 3 = 2.
  roots[0] = q / b;
  roots[1] = q != 0.0f ? d / q : 0.0f;
  return 2;
}

}  // namespace

float ClosestPointOnLine(Vector3* out, const Vector3& a, const Vector3& b, const Vector3& p, bool clamp) {
  const Vector3 direction = Sub(b, a);
  const float lengthSquared = direction.LengthSquared();
  float t = 0.0f;
  // With a = (0, 0, 0), b = (4, 0, 0) and p = (1, 3, 0) this is 4 / 16 = 0.25, the point (1, 0,
  // 0).
  if (lengthSquared > 0.0f) t = Dot3(Sub(p, a), direction) / lengthSquared;
  if (clamp && t <= 0.0f) {
    *out = a;
    return 0.0f;
  }
  if (clamp && t >= 1.0f) {
    *out = b;
    return 1.0f;
  }
  *out = a;
  *out += MulVectorScalar(direction, t);
  return t;
}

float DistancePointSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
  Vector3 closest;
  ClosestPointOnLine(&closest, a, b, p, true);
  return Distance(p, closest);
}

bool ClosestPointsOfLines(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1,
                          Vector3* pointOnP, Vector3* pointOnQ, float* s, float* t) {
  const Vector3 d1 = Sub(p1, p0);
  const Vector3 d2 = Sub(q1, q0);
  if (AllLanesTiny(d1) || AllLanesTiny(d2)) return false;
  const Vector3 r = Sub(p0, q0);
  const float a = Dot3(d1, d1), e = Dot3(d2, d2), b = Dot3(d1, d2);
  const float g = Dot3(r, d1), f = Dot3(r, d2);
  const float denom = a * e - b * b;
  // denom is a * e times the squared sine of the angle between the directions; returning here
  // keeps the division below away from zero.
  if (std::fabs(denom) < 0.00001f) return false;
  *s = (b * f - e * g) / denom;
  *t = (f + b * *s) / e;
  *pointOnP = p0;
  *pointOnP += MulVectorScalar(d1, *s);
  *pointOnQ = q0;
  *pointOnQ += MulVectorScalar(d2, *t);
  return true;
}

int SolveCubic(float roots[3], float a, float b, float c, float d) {
  if (a == 0.0f) return SolveQuadratic(roots, b, c, d);
  float bn = b, cn = c, dn = d;
  if (a != 1.0f) {
    bn = b / a;
    cn = c / a;
    dn = d / a;
  }
  // Substituting x = y - shift removes the square term and leaves y^3 + p y + q = 0; the sign of
  // disc then selects the root formula.
  const float p = (3.0f * cn - bn * bn) * 0.33333334f;
  const float q = (2.0f * bn * bn * bn - 9.0f * bn * cn + 27.0f * dn) * 0.037037037f;
  const float shift = bn / 3.0f;
  const float disc = p * p * p / 27.0f + q * q / 4.0f;
  // A leading coefficient so small that the normalised terms overflow leaves a quadratic.
  if (!std::isfinite(disc) || !std::isfinite(q) || !std::isfinite(shift)) return SolveQuadratic(roots, b, c, d);
  if (disc < 0.0f) {
    constexpr float kSqrt3 = 1.7320508f;
    const float u = std::sqrt(-p / 3.0f);
    // The first atan2 argument is positive, so phi lies between 0 and pi / 3 and the roots come
    // out largest, smallest, middle: coefficients 1, -6, 11, -6 give about 3, 1, 2.
    const float phi = std::atan2(std::sqrt(-disc), -q / 2.0f) / 3.0f;
    const float cosPhi = Cos(phi), sinPhi = Sin(phi);
    roots[0] = 2.0f * u * cosPhi - shift;
    roots[1] = -u * (cosPhi + kSqrt3 * sinPhi) - shift;
    roots[2] = -u * (cosPhi - kSqrt3 * sinPhi) - shift;
    return 3;
  }
  if (disc > 0.0f) {
    const float w = std::sqrt(disc);
    roots[0] = SignedCubeRoot(w - q / 2.0f) + SignedCubeRoot(-q / 2.0f - w) - shift;
    return 1;
  }
  // A repeated root: x^3 - 3x + 2 has p = -3, q = 2 and u = -1, which yields -2, 1, 1.
  const float u = -SignedCubeRoot(q / 2.0f);
  roots[0] = 2.0f * u - shift;
  roots[1] = -u - shift;
  roots[2] = -u - shift;
  return 3;
}

}  // namespace zyn
