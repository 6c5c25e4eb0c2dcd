#pragma once
// The model-view camera (kind 2): orbits an attach point of its owner at a distance; the
// user turns it, moves the orbit centre and zooms, each change eased in over half a second
// with a cubic curve. Button 108 snaps distance, centre offset, roll, yaw and pitch back to
// the camera data; button 49 freezes the input while held (running blends go on). The view
// looks back at the centre.
//
//   auto* view = new zyn::ModelviewCameraController(owner, data);
//   view->state = &entry.state;  view->SetInput(controls);  view->Activate();
//   each frame: view->Update(dt, nullptr);

#include <cstdint>

#include "engine/camera/CameraBlends.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/BlendedFloat.h"

namespace zyn {

struct CameraDataHeader;
struct ModelviewCameraData;

class ModelviewCameraController final : public ICameraController {
 public:
  static constexpr int32_t kButtonReset = 108;
  static constexpr int32_t kButtonHold = 49;
  /// Input changes ease in over this time with the cubic curve.
  static constexpr float kInputBlendTime = 0.5f;

  explicit ModelviewCameraController(InstanceHandle owner);
  ModelviewCameraController(InstanceHandle owner, const CameraDataHeader* data);

  int32_t GetKind() const override { return 2; }
  bool UsesCameraData(const CameraDataRef& ref) const override;
  void Update(float dt, CameraShakePlayer* shakes) override;
  /// With data: attach point, reversals, angles, field of view, distance, centre offset and
  /// rates from it.
  bool Activate() override;
  /// Continues from the previous camera's view (the result is not written).
  void AdoptState(const HandOverOptions* options, HandOverResult* result) override;
  Instance* GetTargetInstance() const override;
  const void* GetCameraDataEntry() const override { return reinterpret_cast<const void*>(intptr_t{attachPoint}); }
  void SetCameraDataEntry(const void* entry) override {
    attachPoint = static_cast<int32_t>(reinterpret_cast<intptr_t>(entry));
  }
  /// Snaps to the data at once (time and curve unused); without data only the overrides
  /// clear unless kept.
  void ResetToCameraData(float time, int32_t curve, bool keepYaw, bool keepPitch, bool keepOverrides) override;
  float GetDistance() const override { return distance.target; }
  float GetFieldOfView() const override { return fieldOfView.target; }
  Vector3 GetOffset(Vector3* out) const override;
  float GetPitch() const override { return pitch.target; }
  float GetRoll() const override { return roll.target; }
  float GetYaw() const override { return yaw.target; }
  float GetCurrentPitch() const override { return pitch.GetValue(); }
  float GetCurrentYaw() const override { return yaw.GetValue(); }
  void SetDistance(float value, float time, int32_t curve) override { distance.SetTarget(value, time, curve); }
  void SetFieldOfView(float value, float time, int32_t curve) override { fieldOfView.SetTarget(value, time, curve); }
  void SetOffset(const Vector3* value, float time, int32_t curve) override;
  void SetPitch(float value, float time, int32_t curve) override { pitch.SetTarget(value, time, curve); }
  void SetRoll(float value, float time, int32_t curve) override { roll.SetTarget(value, time, curve); }
  void SetYaw(float value, float time, int32_t curve) override { yaw.SetTarget(value, time, curve); }
  void SetInputTuningA(float value) override { offsetYRate = value; }
  void SetInputTuningB(float value) override { zoomRate = value; }
  void SetInputTuningC(float value) override { offsetXRate = value; }
  void SetInputTuningD(float value) override { offsetZRate = value; }
  void SetInputAngleA(float value) override { pitchSpeed = value; }
  void SetInputAngleB(float value) override { yawSpeed = value; }

  BlendedVector previousPosition = BlendedVector::At({});
  InstanceHandle owner;
  int32_t attachPoint = 0;
  float yawSign = 1.0f, pitchSign = 1.0f;
  float yawSpeed = 0.4f, pitchSpeed = 0.3f, offsetYRate = 0.13f, zoomRate = 1.0f, offsetXRate = 10.0f,
        offsetZRate = 10.0f;
  uint8_t hold = 0;
  BlendedVector centreOffset = BlendedVector::At({0.0f, 0.0f, 200.0f, 0.0f});
  BlendedFloat distance = BlendedFloat::At(400.0f);
  BlendedAngle yaw = BlendedAngle::At(1.5707964f);
  BlendedFloat pitch = BlendedFloat::At(0.0f);
  BlendedFloat roll = BlendedFloat::At(0.0f);
  BlendedFloat fieldOfView = BlendedFloat::At(CameraState::kDefaultFieldOfView);

 private:
  bool ButtonDown(int32_t button) const;

  const ModelviewCameraData* data_ = nullptr;
};

}  // namespace zyn
