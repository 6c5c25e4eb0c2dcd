/*
 * Turns stick input into yaw and pitch targets for two springs. Stick starts from the springs'
 * present values, limits the pair together and remembers the result, so that an axis left alone
 * holds its place while the other moves. The remaining delay links the methods: input in Stick
 * refills it, CountDown drains it, and Stick starts the return to the centre once it has run out.
 */
#include "engine/camera/framing/CameraLookAround.h"

#include <cmath>

#include "engine/camera/CameraInputActions.h"
#include "engine/camera/CameraInputOptions.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"

namespace zyn {

namespace {

/// The auto-return waits until the delay is below this.
constexpr float kDelayDone = 0.0001f;

}  // namespace

void CameraLookAround::ApplyEllipticLimit(float* a, float* b, bool zeroWidthOnly) const {
  const float cy = (yawMin + yawMax) / 2.0f, hy = yawMax - cy;
  const float cp = (pitchMin + pitchMax) / 2.0f, hp = pitchMax - cp;
  const bool scaled = zeroWidthOnly ? hy != 0.0f : hy > 0.0f;
  const float r = scaled ? hp / hy : 1.0f;
  const float i = *a * r - cy, d = *b - cp;
  const float n = std::sqrt(i * i + d * d);
  // For yaw limits of +-0.5 and pitch limits of +-0.3, the pair (0.5, 0.3) scales to (0.3, 0.3)
  // with length 0.424, and comes back as (0.354, 0.212). Passing this test also means n is above
  // 0, so the divisions are defined.
  if (n > std::fabs(hp)) {
    *a = hy * i / n;
    *b = hp * d / n;
  }
}

void CameraLookAround::Stick(const PlayerControls* controls, float dt, bool zeroWidthOnly) {
  if (controls == nullptr) return;
  float y = yawSign * yawEnable * yawSpeed * dt * CameraAction(controls, kActionLookYaw);
  float p = pitchSign * pitchEnable * pitchSpeed * dt * CameraAction(controls, kActionLookPitch);
  if (IsYawInverted()) y = -y;
  if (IsPitchInverted()) p = -p;
  // The threshold applies after speed and step are multiplied in: at speed 0.4 and a 1/60 s step,
  // a yaw action must exceed 0.15 to count.
  const bool yawInput = std::fabs(y) > kInputThreshold, pitchInput = std::fabs(p) > kInputThreshold;
  if (!yawInput && !pitchInput) {
    if (autoReturnMode == 1 && remainingDelay < kDelayDone && !yaw.IsMoving() && !pitch.IsMoving()) {
      if (returnBySpring) {
        yaw.SpringTo(0.0f);
        pitch.SpringTo(0.0f);
      } else {
        yaw.BlendTo(0.0f, autoReturnTime, autoReturnCurve);
        pitch.BlendTo(0.0f, autoReturnTime, autoReturnCurve);
      }
    }
    return;
  }
  remainingDelay = autoReturnDelay;
  float a = yawInput ? WrapAnglePi(yaw.Value() - y * kPi) : y;
  float b = pitchInput ? pitch.Value() + p * kHalfPi : p;
  // An axis without input keeps its stored value.
  const bool keepYaw = std::fabs(a) < kInputThreshold && std::fabs(lastYaw) > kInputThreshold;
  const bool keepPitch = std::fabs(b) < kInputThreshold && std::fabs(lastPitch) > kInputThreshold;
  if (keepYaw) a = lastYaw;
  if (keepPitch) b = lastPitch;
  ApplyEllipticLimit(&a, &b, zeroWidthOnly);
  // A kept axis may have been shrunk by the limit for this frame's target; not storing that
  // preserves its remembered value.
  if (!keepYaw) lastYaw = a;
  if (!keepPitch) lastPitch = b;
  yaw.SpringTo(a);
  pitch.SpringTo(b);
}

void CameraLookAround::CountDown(float dt) {
  if (autoReturnMode == 1) remainingDelay = std::fmax(remainingDelay - dt, 0.0f);
}

void CameraLookAround::Clear() {
  lastYaw = lastPitch = 0.0f;
  for (SmoothedFloat* look : {&yaw, &pitch}) {
    // Copied first because the assignment below replaces the whole object, spring tuning included.
    const SubsteppedSpring tuning = look->spring;
    *look = SmoothedFloat::At(0.0f);
    look->spring = {0.0f, 0.0f, 0.0f, 0.0f, tuning.damping, tuning.frequency, tuning.mass, tuning.maxSpeed};
    look->following = true;
    look->springTail = true;
  }
}

void CameraLookAround::SetSprings(float damping, float frequency, float mass, float maxSpeed) {
  for (SmoothedFloat* look : {&yaw, &pitch}) {
    look->spring.damping = damping;
    look->spring.frequency = frequency;
    look->spring.mass = mass;
    look->spring.maxSpeed = maxSpeed;
  }
}

}  // namespace zyn
