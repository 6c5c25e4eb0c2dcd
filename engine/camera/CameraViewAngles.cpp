/*
 * Reads view angles out of camera transforms and compares two transforms for a cut. The cut test,
 * pitch and heading all go through GetViewEulerAngles, so they share one axis convention.
 */
#include "engine/camera/CameraViewAngles.h"

#include <cmath>

#include "engine/camera/CameraState.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"

namespace zyn {

namespace {

// Turn and move limits are given per 1/30 s.
constexpr float kLimitStepsPerSecond = 30.0f;

}  // namespace

float WrapAngleDifference(float a, float b) {
  // For a = 3 and b = -3 the difference 6 exceeds pi, so the result is 6 - 2 pi, about -0.283.
  const float t = (a - b) / kTwoPi;
  const float w = (t - std::floor(t)) * kTwoPi;
  return w > kPi ? w - kTwoPi : w;
}

void GetViewEulerAngles(Euler* out, const Matrix& transform) {
  Matrix view = transform;
  for (int lane = 0; lane < 4; ++lane) {
    view.m[1][lane] = transform.m[2][lane];
    view.m[2][lane] = -transform.m[1][lane];
  }
  out->FromMatrix(view);
}

bool IsCameraCut(float dt, const Matrix& now, const Matrix& before, float maxTurn, float maxMove) {
  // Both limits would be 0 here, and the slightest change would count as a cut.
  if (dt == 0.0f) return false;
  Euler a;
  Euler b;
  GetViewEulerAngles(&a, now);
  GetViewEulerAngles(&b, before);
  // Limits grow with the step: at 1/15 s a maxTurn of 15 allows 30 degrees and a maxMove of 20
  // allows 40 units.
  const float limit = dt * kLimitStepsPerSecond * maxTurn * kRadiansPerDegree;
  if (std::fabs(WrapAngleDifference(a.x, b.x)) <= limit && std::fabs(WrapAngleDifference(a.z, b.z)) <= limit)
    return false;
  const float dx = now.m[3][0] - before.m[3][0];
  const float dy = now.m[3][1] - before.m[3][1];
  const float dz = now.m[3][2] - before.m[3][2];
  const float move = dt * kLimitStepsPerSecond * maxMove;
  return dx * dx + dy * dy + dz * dz > move * move;
}

float GetViewPitch(const CameraState& state) {
  Euler angles;
  GetViewEulerAngles(&angles, state.transform);
  return -angles.x;
}

float GetViewHeading(const CameraState& state) {
  Euler angles;
  GetViewEulerAngles(&angles, state.transform);
  return WrapAnglePi(angles.z - kPi);
}

}  // namespace zyn
