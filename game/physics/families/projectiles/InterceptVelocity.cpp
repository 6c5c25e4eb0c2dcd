#include "game/physics/families/projectiles/InterceptVelocity.h"

#include <cmath>

#include "game/physics/families/thrown/ThrowSolve.h"

namespace zyn {

namespace {

// Discriminants and squared distances below this have no interception.
constexpr float kInterceptEpsilon = 1.1920929e-7f;

// The later of the two flight times, ignoring a root that is not finite (a zero divisor).
float LaterFlightTime(float t1, float t2) {
  if (!std::isfinite(t1)) return t2;
  if (!std::isfinite(t2)) return t1;
  return t1 > t2 ? t1 : t2;
}

}  // namespace

Vector3 SolveInterceptVelocity(const Vector3& launcher, const Vector3& target, float speed, float gravity,
                               const Vector3& targetVelocity) {
  const float px = target.x - launcher.x, py = target.y - launcher.y;
  const float l = 2.0f * (px * targetVelocity.x + py * targetVelocity.y);
  const float e = px * px + py * py;
  const float vv = targetVelocity.x * targetVelocity.x + targetVelocity.y * targetVelocity.y;
  const float disc = l * l - 4.0f * e * (vv - speed * speed);
  if (disc < kInterceptEpsilon || e < kInterceptEpsilon) return {};
  const float m = std::sqrt(disc);
  const float t = LaterFlightTime(2.0f * e / (-l - m), 2.0f * e / (m - l));
  // Both meeting times in the past (or none finite): the target cannot be caught.
  if (!(t > 0.0f) || !std::isfinite(t)) return {};
  Vector3 out = {px / t + targetVelocity.x, py / t + targetVelocity.y,
                 ((target.z - launcher.z) - t * (gravity / 2.0f) * t) / t, 0.0f};
  if (gravity == 0.0f && out.IsNormalizable()) {
    out.NormalizeOrZero();
    out = MulVectorScalar(out, speed);
  }
  return out;
}

Vector3 AimInterceptWithClearance(const Vector3& launcher, const Vector3& target, const Vector3& targetVelocity,
                                  float speed, float gravity, float clearance) {
  const Vector3 aim = SolveInterceptVelocity(launcher, target, speed, gravity, targetVelocity);
  if (ArcReachesTarget(launcher, target, aim, gravity, clearance)) return aim;
  if (speed == 0.0f) return aim;
  const Vector3 standing = SolveInterceptVelocity(launcher, target, speed, gravity, Vector3{});
  return ArcReachesTarget(launcher, target, standing, gravity, clearance) ? standing : aim;
}

}  // namespace zyn
