/*
 * Evaluates a flight under constant gravity and finds when it passes nearest a point. The closest
 * times are roots of the derivative of the squared distance, a cubic in t, filtered down to minima
 * and then clamped to the arc's duration.
 */
#include "engine/core/math/BallisticArc.h"

#include "engine/core/math/Geometry.h"

namespace zyn {

Vector3 ArcPosition(const BallisticArc& arc, float t) {
  Vector3 p = arc.start;
  p += MulVectorScalar(arc.velocity, t);
  p.z += 0.5f * arc.gravity * t * t;
  return p;
}

Vector3 ArcVelocity(const BallisticArc& arc, float t) {
  Vector3 v = arc.velocity;
  v.z += arc.gravity * t;
  return v;
}

int ArcClosestToPoint(float* times, Vector3* points, const BallisticArc& arc, const Vector3& q, bool clampNegative) {
  // d/dt of half the squared distance |r + v t + 0.5 a t^2|^2 with r = start - q, a = (0, 0, g).
  const Vector3& v = arc.velocity;
  const float g = arc.gravity;
  const Vector3 r{arc.start.x - q.x, arc.start.y - q.y, arc.start.z - q.z, 0.0f};
  const float aa = g * g, av = g * v.z, ar = g * r.z;
  const float vv = v.LengthSquared();
  float roots[3];
  // The coefficients run from t^3 down to the constant, which is the start offset dotted with the
  // velocity.
  const int rootCount = SolveCubic(roots, 0.5f * aa, 1.5f * av, vv + ar, Dot3(v, r));

  int accepted = 0;
  for (int i = 0; i < rootCount && accepted < 2; ++i) {
    float t = roots[i];
    if (t < 0.0f) {
      if (!clampNegative) continue;
      t = 0.0f;
    }
    const float secondDerivative = 1.5f * aa * t * t + 3.0f * av * t + (vv + ar);
    // A positive second derivative marks a minimum; the negated test also drops NaN. It uses the
    // time before the duration clamp, so two results may both equal duration.
    if (!(secondDerivative > 0.0f)) continue;
    times[accepted] = t < arc.duration ? t : arc.duration;
    points[accepted] = q;
    ++accepted;
  }
  return accepted;
}

}  // namespace zyn
