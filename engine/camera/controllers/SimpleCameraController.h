#pragma once
// The simple camera (kind 1): the general third-person orbit. It looks at a pivot on its
// owner from a distance on a sphere of yaw and pitch; the player turns it, shifts the look-at
// point, zooms and pushes the distance; sphere sweeps keep it out of walls (the distance
// eases back out at most 240 units a second); it may turn itself to put the pivot between
// the camera and the player's target.
//
//   auto* simple = new zyn::SimpleCameraController(owner, data);
//   simple->state = &entry.state;  simple->SetInput(controls);  simple->Activate();
//   each frame: simple->Update(dt, shakes);

#include <cstdint>
#include <memory>

#include "engine/camera/CameraBlends.h"
#include "engine/camera/components/CameraFollowers.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/BlendedFloat.h"

namespace zyn {

struct CameraDataHeader;
struct SimpleCameraData;

/// The player's input as the simple camera shapes it.
struct SimpleCameraInput {
  float yawEnable = 1.0f, pitchEnable = 1.0f, fieldOfViewEnable = 1.0f, dollyEnable = 1.0f, lateralEnable = 1.0f,
        heightEnable = 1.0f;
  float yawSign = 1.0f, pitchSign = 1.0f;
  float yawSpeed = 1.0f, pitchSpeed = 1.0f, dollySpeed = 0.13f, fieldOfViewSpeed = 1.0f, lateralSpeed = 10.0f,
        heightSpeed = 10.0f;

  /// Enables, signs and speeds from the data; nothing without.
  void Load(const SimpleCameraData* data);
};

/// The simple camera's collision: its sphere, its three probes and the distance it wants.
struct SimpleCameraCollision {
  uint8_t enabled = 1;
  float radius = 15.0f;
  std::unique_ptr<GeomSphere> sphere;
  int32_t probeIds[3] = {0, 2, 8};  ///< probes 3, 2 and 1
  float desiredDistance = 400.0f;

  /// Enabled, radius and probes from the data (kept without), then a sphere of the radius.
  void Load(const SimpleCameraData* data);
};

class SimpleCameraController final : public ICameraController {
 public:
  /// Per-frame amounts of lateral, height, dolly and zoom input at or below this do nothing.
  static constexpr float kInputThreshold = 0.1f;
  /// The distance eases back out at most this many units per 1/30 s (a third of the gap).
  static constexpr float kRecoveryRate = 8.0f;
  static constexpr float kRecoveryDivisor = 3.0f;
  static constexpr float kCollisionDivisor = 2.0f;
  static constexpr float kMinimumAutoTurnTime = 0.33f;
  static constexpr float kProbeRaise = 1.2f;  ///< probe 3 above a proxy's attach point, in radii

  explicit SimpleCameraController(InstanceHandle owner);
  SimpleCameraController(InstanceHandle owner, const CameraDataHeader* data);

  int32_t GetKind() const override { return 1; }
  bool UsesCameraData(const CameraDataRef& ref) const override;
  void Update(float dt, CameraShakePlayer* shakes) override;
  bool Activate() override;
  /// Takes the outgoing view's yaw and pitch by the options' modes; the data modes need data
  /// (without, the angle stays).
  void AdoptState(const HandOverOptions* options, HandOverResult* result) override;
  Instance* GetTargetInstance() const override;
  const void* GetCameraDataEntry() const override { return reinterpret_cast<const void*>(intptr_t{pivotId}); }
  void SetCameraDataEntry(const void* entry) override { pivotId = static_cast<int32_t>(reinterpret_cast<intptr_t>(entry)); }
  /// Blends back to the data's values; without data nothing changes.
  void ResetToCameraData(float time, int32_t curve, bool keepYaw, bool keepPitch, bool keepOverrides) override;
  float GetDistance() const override { return distance.Target(); }
  float GetFieldOfView() const override { return fieldOfView.target; }
  Vector3 GetOffset(Vector3* out) const override;
  float GetPitch() const override { return pitch.target; }
  float GetRoll() const override { return roll.target; }
  float GetYaw() const override { return yaw.target; }
  float GetYawOffset() const override { return yawOffset.target; }
  float GetPitchOffset() const override { return pitchOffset.target; }
  float GetWorldYaw() const override;
  float GetCurrentPitch() const override { return pitch.GetValue(); }
  float GetCurrentYaw() const override { return yaw.GetValue(); }
  void SetDistance(float value, float time, int32_t curve) override { distance.BlendTo(value, time, curve); }
  void SetFieldOfView(float value, float time, int32_t curve) override { fieldOfView.SetTarget(value, time, curve); }
  void SetOffset(const Vector3* value, float time, int32_t curve) override;
  void SetPitch(float value, float time, int32_t curve) override { pitch.SetTarget(value, time, curve); }
  void SetRoll(float value, float time, int32_t curve) override { roll.SetTarget(value, time, curve); }
  void SetYaw(float value, float time, int32_t curve) override { yaw.SetTarget(value, time, curve); }
  void SetPitchOffset(float value, float time, int32_t curve) override { pitchOffset.SetTarget(value, time, curve); }
  void SetYawOffset(float value, float time, int32_t curve) override { yawOffset.SetTarget(value, time, curve); }
  /// A yaw relative to the owner's heading.
  void SetWorldYaw(float value, float time, int32_t curve) override;
  void SetFieldOfViewKeepFraming(float value, float time, int32_t curve) override;
  void SetDistanceKeepFraming(float value, float time, int32_t curve) override;
  void LookAtPoint(const Vector3* point, float time, int32_t curve) override;
  Vector3 FramePoints(const Vector3* a, const Vector3* b, float time, int32_t curve) override;
  int32_t GetHeadingDegrees() const override;
  void SetInputTuningA(float value) override { controls.dollySpeed = value; }
  void SetInputTuningB(float value) override { controls.fieldOfViewSpeed = value; }
  void SetInputTuningC(float value) override { controls.lateralSpeed = value; }
  void SetInputTuningD(float value) override { controls.heightSpeed = value; }
  void SetInputAngleA(float value) override { controls.pitchSpeed = value; }
  void SetInputAngleB(float value) override { controls.yawSpeed = value; }
  void SetZoomInputEnabled(bool on) override { controls.dollyEnable = on ? 1.0f : 0.0f; }
  void SetInputEnabledA(bool on) override { controls.fieldOfViewEnable = on ? 1.0f : 0.0f; }
  void SetInputEnabledB(bool on) override { controls.lateralEnable = on ? 1.0f : 0.0f; }
  void SetInputEnabledC(bool on) override { controls.heightEnable = on ? 1.0f : 0.0f; }
  void SetPitchInputEnabled(bool on) override { controls.pitchEnable = on ? 1.0f : 0.0f; }
  void SetYawInputEnabled(bool on) override { controls.yawEnable = on ? 1.0f : 0.0f; }
  void SetPitchInputBlocked(uint8_t value) override { noPitchInput = value != 0; }
  void SetYawInputBlocked(uint8_t value) override { noYawInput = value != 0; }
  void SetInputBlockedC(uint8_t value) override { blockedC = value != 0; }
  void SetInputBlockedD(uint8_t value) override { blockedD = value != 0; }
  void SetCollisionEnabled(uint8_t value) override { collision.enabled = value; }
  void SetShakeEnabled(uint8_t value) override { allowShake = value != 0; }

  InstanceHandle owner;
  int32_t pivotId = 0;
  float pitchMaximum = 2.7925268f, pitchMinimum = 0.34906584f;
  float distanceMaximum = 1000.0f;
  float fieldOfViewMaximum = 1.5707964f, fieldOfViewMinimum = 0.017453292f;
  float lateralMaximum = 300.0f, lateralMinimum = -300.0f;
  float heightMaximum = 500.0f, heightMinimum = 50.0f;
  SimpleCameraCollision collision;
  SimpleCameraInput controls;
  BlendedVector offset = BlendedVector::At({0.0f, 0.0f, 200.0f, 0.0f});
  SmoothedFloat distance;
  RateLimitedFollower lookAtHeight = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  BlendedAngle yaw = BlendedAngle::At(1.5707964f);
  BlendedFloat pitch = BlendedFloat::At(0.0f);
  BlendedFloat roll = BlendedFloat::At(0.0f);
  BlendedFloat yawOffset = BlendedFloat::At(0.0f);
  BlendedFloat pitchOffset = BlendedFloat::At(0.0f);
  BlendedFloat fieldOfView = BlendedFloat::At(CameraState::kDefaultFieldOfView);
  bool noPitchInput = false, noYawInput = false, blockedC = false, blockedD = false;
  bool allowShake = false;
  bool firstFrame = true;
  bool autoTurn = false;
  float autoTurnDistance = 9999.0f;
  float autoTurnSpeed = 1.5707964f;  ///< radians per second

 private:
  Instance* Owner() const;
  float OwnerHeading() const;
  /// The yaw step: input turns at once, else the auto-turn may start a blend.
  void ControlYaw(float dt);
  /// The pitch step; the orbit's pitch angle.
  float ControlPitch(float dt);
  /// The pivot moved by the offsets (lateral and height input applied); its height smoothed
  /// unless `smooth` is false.
  Vector3 ComputeLookAt(const Quaternion& orbit, float dt, bool smooth);
  /// Keeps the look-at point reachable from the owner; true on a hit.
  bool Clearance(Vector3* lookAt);
  /// The camera place at distance d (plus the frame's dolly input) from the look-at point.
  Vector3 Place(const Vector3& lookAt, const Vector3& forward, float d, float dt) const;
  /// Clips the candidate against walls the probes cannot see past; true on a hit.
  bool Collide(const Vector3& lookAt, Vector3* candidate);
  float FieldOfViewStep(float dt);
  /// The owner's reference point: its proxy body, else its position.
  Vector3 ReferencePoint() const;
  bool Sweep(Vector3* out, const Vector3& from, const Vector3& to) const;
  /// The direction from the auto-turn target to the pivot (horizontal), when one applies.
  bool FindAutoTurnDirection(const Vector3& pivot, Vector3* direction) const;

  const SimpleCameraData* data_ = nullptr;
};

}  // namespace zyn
