/*
 * Plans movement along one axis and labels movement in space. CanStop is the test the planning
 * rests on: BrakeAcceleration asks it about the present state, then about the state a step ahead,
 * and picks between full braking, a bisected brake and a push towards the target. ClassifyMotion
 * stands apart and compares speeds and angles.
 */
#include "bfx/runtime/geometry/Motion.h"

#include <cmath>

#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/system/WorldAxes.h"
#include "platform/processor/PortableMath.h"

namespace bfx {
namespace {

/// The share of the greatest acceleration a brake plans with.
constexpr float kBrakingShare = 0.8f;
constexpr int kHalvings = 12;
constexpr int kBisectionSteps = 4;
/// A speed this much beyond the other counts as speeding up or slowing down.
constexpr float kSpeedMargin = 1.2f;
constexpr float kPi = 3.14159265358979f;
const float kCosReverse = zyn::Cos(10.0f * kPi / 180.0f);
const float kCosStraight = zyn::Cos(20.0f * kPi / 180.0f);
// The wider angle has the smaller cosine, -0.5 against 0.5, so the turning test runs from this one
// up to the narrow one.
const float kCosTurnWide = zyn::Cos(120.0f * kPi / 180.0f);
const float kCosTurnNarrow = zyn::Cos(60.0f * kPi / 180.0f);

// Zero counts as positive, so a mover at rest on the positive side seems to be moving away;
// CanStop's speed check lets it through.
bool SameSign(float x, float v) { return (x >= 0.0f) == (v >= 0.0f); }

// Looks for the weakest brake that still allows a stop after one step. The upper end drops only to
// a value that passed, and four steps cut the bracket to a sixteenth, from 8 to 0.5 for example.
float Bisect(float x, float v, float a, float hi, float dt) {
  const float s = x >= 0.0f ? 1.0f : -1.0f;
  float lo = 0.0f;
  for (int i = 0; i < kBisectionSteps; ++i) {
    const float mid = s * (lo + hi) * 0.5f;
    const float next = v + mid * dt;
    if (CanStop(x + dt * next, next, kBrakingShare * a)) hi -= (hi - lo) * 0.5f;
    else lo += (hi - lo) * 0.5f;
  }
  return s * hi;
}

}  // namespace

bool CanStop(float x, float v, float limit) {
  if (SameSign(x, v) && std::fabs(v) >= kEpsilon) return false;
  // With x = 2 and v = -2 the need is 4 / 4 = 1, so a limit of 1.5 passes and a limit of 1 does
  // not.
  if (std::fabs(x) > kEpsilon) return limit > v * v / (2.0f * std::fabs(x));
  return std::fabs(v) <= kEpsilon;
}

float BrakeAcceleration(float position, float target, float v, float maxAccel, float dt) {
  const float x = position - target;
  const float limit = kBrakingShare * maxAccel;
  // Too late to stop in time, so this cancels all the speed in one step as far as allowed: v = 3,
  // dt = 0.1 and maxAccel = 10 ask for -30 and get -10.
  if (!CanStop(x, v, limit)) return Clamp(-v / dt, -maxAccel, maxAccel);
  if (!CanStop(x + v * dt, v, limit)) {
    const float tStop = dt <= kEpsilon ? kMaxFloat : std::fabs(v) / dt;
    return Bisect(x, v, tStop < maxAccel ? tStop : maxAccel, tStop, dt);
  }
  // There is still room, so push towards the target, halving from maxAccel down to maxAccel / 2048
  // until the next state can stop; failing that, coast.
  float a = maxAccel * (x >= 0.0f ? -1.0f : 1.0f);
  for (int i = 0; i < kHalvings; ++i) {
    const float next = v + a * dt;
    if (CanStop(x + dt * next, next, limit)) return a;
    a *= 0.5f;
  }
  return 0.0f;
}

MotionClass ClassifyMotion(const Vec3& h, const Vec3& u, float s, const Vec3& g, int upAxisCode) {
  MotionClass m{};
  const float speed = Vec3Length(u);
  if (speed == 0.0f && s != 0.0f) m.speeding = true;
  else if (speed != 0.0f && s == 0.0f) m.slowing = true;
  else if (s >= kSpeedMargin * speed) m.speeding = true;
  else if (speed >= kSpeedMargin * s) m.slowing = true;

  const float c = Dot(Vec3Normalize(u), Vec3Normalize(h));
  // Some angles set none of the three flags, such as 40 or 150 degrees.
  if (c < 0.0f && -c > kCosReverse) m.reversing = true;
  else if (c > kCosStraight) m.straight = true;
  else if (kCosTurnWide <= c && c <= kCosTurnNarrow) m.turning = true;

  m.turnSide = Dot(AxisVector(upAxisCode), Cross(g, h)) > 0.0f;
  // Adds to the speed comparison above, so slowing can be set together with speeding when the
  // motion is straight but the wanted direction lies behind.
  if ((m.turning && !m.turnSide && !m.speeding) || (m.straight && Dot(h, g) < 0.0f)) m.slowing = true;
  return m;
}

}  // namespace bfx
