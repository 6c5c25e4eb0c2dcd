#pragma once
// The look-around of the anchored and spline cameras: the stick turns a yaw and a pitch look
// offset inside an elliptic limit, springs follow them, and after a delay without input they
// return to the centre by spring or by blend. Each camera adds its own mouse look.
//
//   zyn::CameraLookAround look;
//   look.yawMin = -0.5f;  look.yawMax = 0.5f;  look.pitchMin = -0.3f;  look.pitchMax = 0.3f;
//   each frame: look.yaw.Step(dt); look.pitch.Step(dt);
//               look.Stick(controls, dt);  ... the camera's mouse look ...;  look.CountDown(dt);

#include <cstdint>

#include "engine/camera/components/CameraFollowers.h"
#include "engine/core/math/BlendedFloat.h"

namespace zyn {

class PlayerControls;

struct CameraLookAround {
  /// Stick amounts at or below this count as no input.
  static constexpr float kInputThreshold = 0.001f;
  /// Mouse look holds the auto-return off this long.
  static constexpr float kMouseDelay = 2.0f;

  /// Follows `a`, `b` (radians) within the ellipse of the limits; `zeroWidthOnly`: the yaw
  /// half-width scales the pitch only when it is non-zero (else only when positive).
  void ApplyEllipticLimit(float* a, float* b, bool zeroWidthOnly) const;
  /// The stick's look input of the frame; with input the springs follow the limited look
  /// values, without it the auto-return may start. Nothing without controls.
  void Stick(const PlayerControls* controls, float dt, bool zeroWidthOnly);
  /// Counts the auto-return delay down (auto-return mode 1), not below 0.
  void CountDown(float dt);
  /// Both look values and the stored ones back to 0, following at rest.
  void Clear();
  /// The springs' damping, frequency, mass and maximum speed.
  void SetSprings(float damping, float frequency, float mass, float maxSpeed);
  /// Lets the stick turn the yaw and the pitch, or not.
  void EnableInput(bool yawOn, bool pitchOn) {
    yawEnable = yawOn ? 1.0f : 0.0f;
    pitchEnable = pitchOn ? 1.0f : 0.0f;
  }

  SmoothedFloat yaw = SmoothedFloat::At(0.0f);
  SmoothedFloat pitch = SmoothedFloat::At(0.0f);
  float lastYaw = 0.0f, lastPitch = 0.0f;  ///< the last limited look values
  float yawSign = 1.0f, pitchSign = 1.0f;
  float yawEnable = 1.0f, pitchEnable = 1.0f;
  float yawSpeed = 0.4f, pitchSpeed = 1.0f;
  float yawMin = 0.0f, yawMax = 0.0f;
  float pitchMin = -1.5707964f, pitchMax = 1.5707964f;
  int32_t autoReturnMode = 0;  ///< 1: return to the centre after the delay
  bool returnBySpring = false;
  float autoReturnDelay = 0.0f;
  float autoReturnTime = 0.0f;
  int32_t autoReturnCurve = kBlendEaseInOut;
  /// Until the first input restarts it, the delay has run out.
  float remainingDelay = 0.0f;
  bool mouseActive = false;
};

}  // namespace zyn
