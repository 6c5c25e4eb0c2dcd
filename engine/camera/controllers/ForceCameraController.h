#pragma once
// The force camera (kind 6, no camera data; GetKind keeps -1): an orbit about its owner whose
// camera is pulled towards the wanted place by a damped spring with limited acceleration.
// The stick turns accumulated yaw and pitch (the pitch saturates at 0.8 of a quarter turn),
// dolly, zoom and offset inputs adjust distance, field of view and pivot, and a ray cast
// keeps the wanted place in front of obstacles (a new hit within 20 of the last keeps the
// last, so the camera does not jitter along a wall). The view looks at the pivot.
//
//   auto* force = new zyn::ForceCameraController(owner);
//   force->state = &entry.state;  force->SetInput(controls);  force->Activate();
//   each frame: force->Update(dt, nullptr);

#include <cstdint>

#include "engine/camera/CameraBlends.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/BlendedFloat.h"
#include "engine/core/math/Quaternion.h"

namespace zyn {

class ForceCameraController final : public ICameraController {
 public:
  static constexpr float kStiffness = 5.0f;
  static constexpr float kVelocityRetention = 0.75f;  ///< per update
  static constexpr float kAccelerationLimit = 20000.0f;
  static constexpr float kPitchLimit = 0.8f;       ///< of a quarter turn
  static constexpr float kHitTolerance = 20.0f;    ///< a new hit this near the last keeps the last
  static constexpr uint32_t kRayFlags = 0x34245881;

  explicit ForceCameraController(InstanceHandle owner);

  void Update(float dt, CameraShakePlayer* shakes) override;
  /// Seats the spring at the wanted place of the rest orientation.
  bool Activate() override;
  void SetDistance(float value, float time, int32_t curve) override { distance.SetTarget(value, time, curve); }
  void SetOffset(const Vector3* value, float time, int32_t curve) override;
  void SetRoll(float value, float time, int32_t curve) override { roll.SetTarget(value, time, curve); }
  void SetInputTuningA(float value) override { dollyRate = value; }
  void SetInputTuningB(float value) override { fieldOfViewRate = value; }
  void SetInputTuningC(float value) override { lateralRate = value; }
  void SetInputTuningD(float value) override { heightRate = value; }
  void SetInputAngleA(float value) override { pitchSpeed = value; }
  void SetInputAngleB(float value) override { yawSpeed = value; }
  void SetZoomInputEnabled(bool on) override { dollyFactor = on ? 1.0f : 0.0f; }
  void SetInputEnabledA(bool on) override { fieldOfViewFactor = on ? 1.0f : 0.0f; }
  void SetInputEnabledB(bool on) override { lateralFactor = on ? 1.0f : 0.0f; }
  void SetInputEnabledC(bool on) override { heightFactor = on ? 1.0f : 0.0f; }
  /// As the interface's slots pair them: the pitch setter enables the yaw and the other way.
  // Each enable gates its own axis, as on every other camera (crossed, a script that froze the
  // pitch would freeze the yaw instead).
  void SetPitchInputEnabled(bool on) override { pitchFactor = on ? 1.0f : 0.0f; }
  void SetYawInputEnabled(bool on) override { yawFactor = on ? 1.0f : 0.0f; }
  void SetPitchInputBlocked(uint8_t value) override { pitchInputOff = value; }
  void SetYawInputBlocked(uint8_t value) override { yawInputOff = value; }
  void SetInputBlockedC(uint8_t value) override { optionC = value; }
  void SetInputBlockedD(uint8_t value) override { optionD = value; }
  void SetCollisionEnabled(uint8_t value) override { collisionOn = value; }

  InstanceHandle owner;
  float yawTurns = 0.0f;    ///< accumulated, half turns in [-1, 1]
  float pitchTurns = 0.0f;  ///< accumulated, quarter turns in [-0.8, 0.8]
  float yawSign = 1.0f, pitchSign = 1.0f;
  float yawFactor = 1.0f, pitchFactor = 1.0f, fieldOfViewFactor = 1.0f, dollyFactor = 1.0f;
  float lateralFactor = 1.0f, heightFactor = 1.0f;
  uint8_t pitchInputOff = 0, yawInputOff = 0, optionC = 0, optionD = 0;
  float dollyRate = 0.13f, lateralRate = 10.0f, heightRate = 10.0f;
  float pitchSpeed = 0.3f, yawSpeed = 0.4f;  ///< turns per second per unit of stick
  float fieldOfViewRate = 1.0f;
  uint8_t collisionOn = 1;
  uint8_t firstFrame = 1;
  Vector3 lastHit = {};
  BlendedVector pivotOffset = BlendedVector::At({0.0f, 0.0f, 200.0f, 0.0f});
  BlendedFloat distance = BlendedFloat::At(400.0f);
  BlendedAngle yaw = BlendedAngle::At(0.0f);
  BlendedFloat pitch = BlendedFloat::At(0.0f);
  BlendedFloat roll = BlendedFloat::At(0.0f);
  BlendedFloat fieldOfView = BlendedFloat::At(CameraState::kDefaultFieldOfView);
  Vector3 springPosition = {};
  Vector3 springVelocity = {};
  Vector3 springAcceleration = {};

 private:
  /// The pivot and the wanted camera place for orbit rotation `s` (offset and dolly input
  /// applied with dt); *forward gets the orbit's forward axis.
  Vector3 Pivot(const Quaternion& s, float dt, Vector3* forward);
  Vector3 Wanted(const Vector3& pivot, const Vector3& forward, float dt);
};

}  // namespace zyn
