/*
 * Mixes camera values between a start and a target, and runs an angle blend that picks the shorter
 * way round. Setting a target freezes the present value as the new start and fixes the direction
 * once; advancing moves only the elapsed time, and reading computes the angle from those fields.
 */
#include "engine/camera/CameraBlends.h"

#include <cmath>

#include "engine/core/math/Scalar.h"

namespace zyn {

float WrapAngle(float a) {
  if (a > kPi) return a - kTwoPi;
  if (a < -kPi) return a + kTwoPi;
  return a;
}

Vector4 MixVector(const Vector4& start, const Vector4& target, float t) {
  return {BlendLerp(start.x, target.x, t), BlendLerp(start.y, target.y, t), BlendLerp(start.z, target.z, t),
          BlendLerp(start.w, target.w, t)};
}

DepthOfFieldParams MixDepthOfField(const DepthOfFieldParams& start, const DepthOfFieldParams& target, float t) {
  return DepthOfFieldParams::Combine(start.Scaled(1.0f - t), target.Scaled(t));
}

PointOverride MixPointOverride(const PointOverride& start, const PointOverride& target, float t) {
  return PointOverride::Add(PointOverride::Scale(start, 1.0f - t), PointOverride::Scale(target, t));
}

float BlendedAngle::GetValue() const {
  // A record never given a duration (zero-filled) holds its target rather than dividing by 0.
  const float t = duration > 0.0f ? ApplyBlendCurve(elapsed / duration, curve) : 1.0f;
  if (direction == 0) return BlendLerp(start, target, t);
  // The far side of the turn: the target is taken one turn round so the blend crosses pi.
  const float farTarget = direction < 0 ? target - kTwoPi : target + kTwoPi;
  return WrapAngle(t * farTarget + (1.0f - t) * start);
}

void BlendedAngle::SetTarget(float angle, float time, int32_t newCurve) {
  // Read before any field changes, since the value depends on the old start, target, times, curve
  // and direction; this keeps a retarget in mid-blend free of a jump.
  const float current = GetValue();
  curve = newCurve;
  if (time > 0.0f) {
    duration = time;
    elapsed = 0.0f;
  } else {
    // Equal non-zero times mark the blend as finished and avoid a division by zero.
    duration = 1.0f;
    elapsed = 1.0f;
  }
  target = WrapAngle(angle);
  start = WrapAngle(current);
  const float d = target - start;
  // From 3 to -3 the plain difference is -6, but a turn more makes it about 0.28, so direction is
  // 1 and the blend runs up through pi. An exact tie keeps direction 0.
  if (std::fabs(d + kTwoPi) < std::fabs(d))
    direction = 1;
  else if (std::fabs(d - kTwoPi) < std::fabs(d))
    direction = -1;
  else
    direction = 0;
}

void BlendedAngle::Advance(float dt) {
  elapsed += dt;
  if (elapsed > duration) elapsed = duration;
}

}  // namespace zyn
