/*
 * Turns a flyer's orientation toward its velocity and levels its roll, one time step at a time.
 * Step first updates the turn velocity from the heading error, then the roll velocity from the
 * measured roll, and last integrates both into the quaternion. The two angular velocities persist
 * between steps, so Reset has to clear them when the orientation is set from outside.
 */
#include "bfx/mover/mover3d/FlightUnits.h"
#include "bfx/mover/mover3d/OrientationIntegrator.h"

#include <cmath>

#include "bfx/mover/mover3d/Mover3DTune.h"
#include "bfx/runtime/geometry/Motion.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

// Heading errors and rolls within half a degree are settled.
constexpr float kSettledDegrees = 0.5f;
// Square of 0.02 radians per second; a faster turn is still braked even when the heading is
// already right.
constexpr float kSettledTurnSpeedSq = 0.0004f;
// The roll rate is reached at this many seconds' worth of roll.
constexpr float kRollResponse = 0.05f;

Vec3 RowOf(const Quaternion& q, int row) {
  const Matrix4 m = MatrixFromQuatPosition(q, {0.0f, 0.0f, 0.0f});
  return {m.m[row][0], m.m[row][1], m.m[row][2]};
}

// One Euler step, q + dt/2 * omega * q. The step lengthens the quaternion, hence the normalising:
// at 2 rad/s and dt 0.1 the length grows to about 1.005.
Quaternion Integrate(const Quaternion& q, const Vec3& omega, float dt) {
  const Quaternion spin = QuatMultiply({0.0f, omega.x, omega.y, omega.z}, q);
  const float h = dt * 0.5f;
  return QuatNormalize({q.w + h * spin.w, q.x + h * spin.x, q.y + h * spin.y, q.z + h * spin.z});
}

bool IsZero(const Vec3& v) { return v == Vec3{0.0f, 0.0f, 0.0f}; }

}  // namespace

Vec3 ForwardAxis(const Quaternion& q) { return RowOf(q, 0); }
Vec3 SideAxis(const Quaternion& q) { return RowOf(q, 1); }
Vec3 UpAxis(const Quaternion& q) { return RowOf(q, 2); }

float MeasureRoll(const Quaternion& orientation, const Vec3& up) {
  const Vec3 f = ForwardAxis(orientation);
  const Vec3 d = Cross(UpAxis(orientation), f);
  const Vec3 level = Vec3Normalize(Cross(up, f));
  const Vec3 levelForward = Cross(level, up);
  // Removing the part along the level forward leaves the side axis in the plane of `level` and
  // `up`, so pitch does not count as roll.
  const Vec3 side = Vec3Normalize(d - levelForward * Dot(d, levelForward));
  // A level side axis has no vertical part, and atan2 measures it as 0 there.
  return std::atan2(Dot(up, side), Clamp(Dot(side, level), -1.0f, 1.0f)) * flight::kRadiansToDegrees;
}

void OrientationIntegrator::Reset(const Quaternion& to) {
  orientation = to;
  turnVelocity = {0.0f, 0.0f, 0.0f};
  rollVelocity = {0.0f, 0.0f, 0.0f};
  headingError = 0.0f;
}

void OrientationIntegrator::Step(float dt, const Vec3& velocity, float minimumSpeed, const Mover3DTune& tune) {
  Vec3 up;
  GetUpVector(&up);
  const Vec3 current = ForwardAxis(orientation);
  Vec3 wanted = current;
  if (Vec3Length(velocity) > minimumSpeed) wanted = Vec3Normalize(velocity);
  Vec3 axis = Vec3Normalize(Cross(current, wanted));
  float error = std::acos(Clamp(Dot(current, wanted), -1.0f, 1.0f));
  if (error <= kSettledDegrees * flight::kDegreesToRadians && Dot(turnVelocity, turnVelocity) < kSettledTurnSpeedSq) {
    turnVelocity = {0.0f, 0.0f, 0.0f};
    error = 0.0f;
  } else {
    // If the flyer still spins away from the goal, the axis is flipped to follow the spin and the
    // error turns negative. With 0.3 rad to go and 0.5 rad/s the wrong way, the brake gets error
    // -0.3 and speed 0.5, so speed is never negative here.
    if (Dot(turnVelocity, axis) < 0.0f) {
      axis = axis * -1.0f;
      error = -error;
    }
    const float speed = Vec3Length(turnVelocity);
    const float accelerate = BrakeAcceleration(0.0f, error, speed, tune.turnAcceleration * flight::kDegreesToRadians, dt);
    turnVelocity = axis * (speed + dt * accelerate);
  }
  headingError = error;
  if (tune.levelRoll) {
    const float roll = MeasureRoll(orientation, up);
    if (std::fabs(roll) <= kSettledDegrees) {
      rollVelocity = {0.0f, 0.0f, 0.0f};
    } else {
      Vec3 rollAxis = ForwardAxis(orientation);
      float angle = roll;
      if (Dot(rollAxis, rollVelocity) < 0.0f) {
        rollAxis = rollAxis * -1.0f;
        angle = -angle;
      }
      const float rate = tune.rollRate * flight::kDegreesToRadians;
      // The sign turns against the roll. At a roll rate of 180 the divisor is 9 degrees: a roll of
      // 9 or more levels at the full rate, 4.5 at half of it.
      const float speed = -Clamp(angle / (tune.rollRate * kRollResponse), -1.0f, 1.0f) * rate;
      rollVelocity = rollAxis * speed;
    }
  }
  if (!IsZero(turnVelocity)) orientation = Integrate(orientation, turnVelocity, dt);
  if (!IsZero(rollVelocity)) orientation = Integrate(orientation, rollVelocity, dt);
}

}  // namespace bfx
