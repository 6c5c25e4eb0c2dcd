#pragma once
// The anchored camera (kind 3): fixed at a distance behind an attach point of its owner,
// offset sideways and up in the owner's frame (live, captured at activation, or the world's),
// looking along the owner's heading turned by a yaw and pitch, or at a look-at target through
// a smoothed point. The player looks around inside an elliptic limit (returning to the centre
// after a delay), shifts, dollies and zooms; the position may freeze after the first frame or
// stay where the previous camera handed over.
//
//   auto* anchored = new zyn::AnchoredCameraController(owner, data);
//   anchored->state = &entry.state;  anchored->SetInput(controls);  anchored->Activate();
//   anchored->SetAnchorInstance(target);
//   each frame: anchored->Update(dt, shakes);

#include <cstdint>

#include "engine/camera/CameraBlends.h"
#include "engine/camera/framing/CameraLookAround.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/BlendedFloat.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/SpringDamper.h"

namespace zyn {

struct AnchoredCameraData;
struct CameraDataHeader;

class AnchoredCameraController final : public ICameraController {
 public:
  static constexpr float kInputThreshold = 0.1f;
  /// A look-at target nearer than this keeps the previous orientation.
  static constexpr float kMinimumTargetDistance = 1.0f;
  /// The mouse looks only while the yaw look moves no faster than this.
  static constexpr float kMouseGateSpeed = 0.1f;
  static constexpr float kDefaultTargetHeight = 162.0f;

  explicit AnchoredCameraController(InstanceHandle owner);
  AnchoredCameraController(InstanceHandle owner, const CameraDataHeader* data);

  int32_t GetKind() const override { return 3; }
  bool UsesCameraData(const CameraDataRef& ref) const override;
  void Update(float dt, CameraShakePlayer* shakes) override;
  /// With data: captures the frame, clears the frozen position and loads the data.
  bool Activate() override;
  /// Re-seats on the state (its position frozen with +44), clears the look-around, takes the
  /// data's yaw and pitch (kept without data) and reports the change.
  void AdoptState(const HandOverOptions* options, HandOverResult* result) override;
  /// Blends back to the data's values; without data nothing changes.
  void ResetToCameraData(float time, int32_t curve, bool keepYaw, bool keepPitch, bool keepOverrides) override;
  const void* GetCameraDataEntry() const override { return reinterpret_cast<const void*>(intptr_t{anchorId}); }
  void SetCameraDataEntry(const void* entry) override { anchorId = static_cast<int32_t>(reinterpret_cast<intptr_t>(entry)); }
  float GetDistance() const override { return distance.GetValue(); }
  float GetFieldOfView() const override { return fieldOfView.GetValue(); }
  float GetRoll() const override { return roll.GetValue(); }
  // The angles in the anchor's terms, as SetAnchorYaw and SetAnchorPitch take them: the stored
  // values alone lack the frame's angles, so a yaw set would read back turned by the frame's.
  float GetCurrentAnchorPitch() const override { return GetPitchOffset(); }
  float GetCurrentAnchorYaw() const override { return GetYawOffset(); }
  Vector3 GetOffset(Vector3* out) const override;
  Vector3 GetAnchorOffset(Vector3* out) const override;
  float GetYawOffset() const override;
  float GetPitchOffset() const override;
  void SetDistance(float value, float time, int32_t curve) override { distance.SetTarget(value, time, curve); }
  void SetFieldOfView(float value, float time, int32_t curve) override { fieldOfView.SetTarget(value, time, curve); }
  void SetRoll(float value, float time, int32_t curve) override { roll.SetTarget(value, time, curve); }
  void SetOffset(const Vector3* value, float time, int32_t curve) override;
  void SetAnchorOffset(const Vector3* value, float time, int32_t curve) override;
  void SetYawOffset(float value, float time, int32_t curve) override;
  void SetPitchOffset(float value, float time, int32_t curve) override;
  void SetAnchorYaw(float value, float time, int32_t curve) override { SetYawOffset(value, time, curve); }
  void SetAnchorPitch(float value, float time, int32_t curve) override { SetPitchOffset(value, time, curve); }
  Instance* GetAnchorInstance() const override;
  void SetAnchorInstance(InstanceHandle target) override;
  int32_t GetAnchorBone() const override { return lookAtTargetId; }
  void SetAnchorBone(int32_t id) override;
  void SetInputTuningB(float value) override { zoomSpeed = value; }
  void SetInputTuningC(float value) override { lateralSpeed = value; }
  void SetInputTuningD(float value) override { heightSpeed = value; }
  void SetInputAngleA(float value) override { look.pitchSpeed = value; }
  void SetInputAngleB(float value) override { look.yawSpeed = value; }
  void SetZoomInputEnabled(bool on) override { dollyEnable = on ? 1.0f : 0.0f; }
  void SetInputEnabledA(bool on) override { zoomEnable = on ? 1.0f : 0.0f; }
  void SetInputEnabledB(bool on) override { lateralEnable = on ? 1.0f : 0.0f; }
  void SetInputEnabledC(bool on) override { heightEnable = on ? 1.0f : 0.0f; }
  void SetInputEnabledD(bool on) override { look.yawEnable = on ? 1.0f : 0.0f; }
  void SetInputEnabledE(bool on) override { look.pitchEnable = on ? 1.0f : 0.0f; }
  bool SetAnchorInputEnabled(bool yawOn, bool pitchOn) override;
  bool IsAnchorInputEnabledA() const override { return look.yawEnable > 0.001f; }
  bool IsAnchorInputEnabledB() const override { return look.pitchEnable > 0.001f; }
  void SetAnchorLimits(float minimum, float maximum, uint8_t flag) override;
  void SetAnchorRange(float minimum, float maximum) override;
  void InvertYawInput() override { look.yawSign = -look.yawSign; }
  void InvertPitchInput() override { look.pitchSign = -look.pitchSign; }
  void SetShakeEnabled(uint8_t value) override { allowShake = value != 0; }
  void SetFollowParams(int32_t mode, float delay, float time, int32_t curve) override;

  /// The frame the camera is placed in.
  struct Frame {
    float yaw, pitch, roll;
    Quaternion rotation;
  };

  InstanceHandle owner;
  int32_t anchorId = 0;
  InstanceHandle lookAtTarget = {0, 0};
  int32_t lookAtTargetId = 0;
  BlendedVector lookAtTargetOffset = BlendedVector::At({0.0f, 0.0f, kDefaultTargetHeight, 0.0f});
  SpringDamper followers[3];
  Frame captured = {0.0f, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}};
  Vector3 frozenPosition = {};
  bool frozenStored = false;
  BlendedVector cameraOffset = BlendedVector::At({});
  BlendedAngle yaw = BlendedAngle::At(0.0f);
  BlendedFloat pitch = BlendedFloat::At(0.0f);
  BlendedFloat roll = BlendedFloat::At(0.0f);
  BlendedFloat fieldOfView = BlendedFloat::At(CameraState::kDefaultFieldOfView);
  BlendedFloat distance = BlendedFloat::At(0.0f);
  CameraLookAround look;
  float zoomEnable = 1.0f, dollyEnable = 1.0f, lateralEnable = 1.0f, heightEnable = 1.0f;
  float dollySpeed = 0.13f, zoomSpeed = 1.0f, lateralSpeed = 10.0f, heightSpeed = 10.0f;
  float distanceMaximum = 1000.0f, distanceMinimum = 50.0f;
  float fieldOfViewMaximum = 1.5707964f, fieldOfViewMinimum = 0.017453292f;
  float lateralMaximum = 300.0f, lateralMinimum = -300.0f;
  float heightMaximum = 500.0f, heightMinimum = 50.0f;
  bool yawLimitsFlag = false;
  bool allowShake = false;
  bool resetFollowers = true;

 private:
  Frame CurrentFrame() const;
  /// The camera place; input applied with dt, stored as the frozen position when `store`.
  Vector3 Position(float dt, bool store);
  /// The view, and the heading before the roll into *heading.
  Quaternion Orientation(const Vector3& position, float dt, float* heading);
  Quaternion LookAtTarget(const Vector3& position, Instance* target, float dt);
  void MouseLook(float dt);
  bool Freezes() const;

  const AnchoredCameraData* data_ = nullptr;
};

}  // namespace zyn
