#pragma once
// The spline camera (kind 4): moves along authored camera splines. In following mode the
// followed instance is projected onto the look spline (the path spline without one) and the
// camera stands at the matching point of the path spline, along-path distance and pull taken
// from the path's tracks, with spring smoothing, a sideways lag correction and a slide along
// the path while the followed instance faces the camera; in timed mode the look parameter
// runs from 0 to 1 over a time. The player looks around inside an elliptic limit.
//
//   auto* spline = new zyn::SplineCameraController(owner, data);
//   spline->SetPathSpline(&path);  spline->SetAnchorInstance(player);  spline->StopSplineAt(0);
//   spline->state = &entry.state;  spline->Activate();
//   each frame: spline->Update(dt, shakes);

#include <cstdint>

#include "engine/camera/CameraBlends.h"
#include "engine/camera/components/CameraFollowers.h"
#include "engine/camera/CameraInputOptions.h"
#include "engine/camera/framing/CameraLookAround.h"
#include "engine/camera/CameraSpline.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/BlendedFloat.h"
#include "engine/core/math/Quaternion.h"

namespace zyn {

struct CameraDataHeader;
struct SplineCameraData;

class SplineCameraController final : public ICameraController {
 public:
  enum class Mode : uint8_t { kNeither, kFollowing, kTimed };
  static constexpr float kSlideOffsetThreshold = 0.1f;
  /// A pull acts only beyond this and towards a look-at point this far off in some axis.
  static constexpr float kPullThreshold = 1.0f;
  static constexpr float kPullAxisThreshold = 0.000061035156f;
  static constexpr float kLagThreshold = 1.0f;

  explicit SplineCameraController(InstanceHandle owner);
  SplineCameraController(InstanceHandle owner, const CameraDataHeader* data);
  ~SplineCameraController() override;

  int32_t GetKind() const override { return 4; }
  bool UsesCameraData(const CameraDataRef& ref) const override;
  void Update(float dt, CameraShakePlayer* shakes) override;
  bool Activate() override;
  /// With a valid followed instance: re-seats every spring at the current solution and
  /// reports the change; otherwise nothing.
  void AdoptState(const HandOverOptions* options, HandOverResult* result) override;
  void ShiftOrigin(const Vector3& displacement) override;
  /// Blends back to the data's values; without data nothing changes.
  void ResetToCameraData(float time, int32_t curve, bool keepYaw, bool keepPitch, bool keepOverrides) override;
  Instance* GetAnchorInstance() const override;
  void SetAnchorInstance(InstanceHandle followed) override;
  int32_t GetAnchorBone() const override { return attachId; }
  void SetAnchorBone(int32_t id) override;
  void SetDistance(float value, float time, int32_t curve) override { alongPath.SetTarget(value, time, curve); }
  void SetFieldOfView(float value, float time, int32_t curve) override { fieldOfView.SetTarget(value, time, curve); }
  void SetOffset(const Vector3* value, float time, int32_t curve) override;
  void SetRoll(float value, float time, int32_t curve) override { rollAdjust.SetTarget(value, time, curve); }
  void SetYawOffset(float value, float time, int32_t curve) override { look.yaw.BlendTo(value, time, curve); }
  void SetAnchorYaw(float value, float time, int32_t curve) override { look.yaw.BlendTo(value, time, curve); }
  void SetPitchOffset(float value, float time, int32_t curve) override { look.pitch.BlendTo(value, time, curve); }
  void SetAnchorPitch(float value, float time, int32_t curve) override { look.pitch.BlendTo(value, time, curve); }
  void SetSplineValue(float value, float time, int32_t curve) override { pull.SetTarget(value, time, curve); }
  void SetAnchorOffset(const Vector3* value, float time, int32_t curve) override;
  bool SetAnchorInputEnabled(bool yawOn, bool pitchOn) override;
  void SetInputEnabledD(bool on) override { look.yawEnable = on ? 1.0f : 0.0f; }
  void SetInputEnabledE(bool on) override { look.pitchEnable = on ? 1.0f : 0.0f; }
  void InvertPitchInput() override { look.pitchSign = -look.pitchSign; }
  void SetAnchorLimits(float minimum, float maximum, uint8_t flag) override;
  void SetAnchorRange(float minimum, float maximum) override;
  void SetPathSpline(const CameraSpline* spline) override { path.Set(spline != nullptr ? spline->data : nullptr); }
  void SetLookSpline(const CameraSpline* spline) override { lookSpline.Set(spline != nullptr ? spline->data : nullptr); }
  void StartSpline(float time, int32_t curve) override;
  void StopSplineAt(uint8_t lag) override;
  void SetSplineLoop(uint8_t value) override { lookAtFollowed = value != 0; }
  void SetSplineStopFlag(uint8_t value) override { lagCorrection = value != 0; }
  void SetSplineSpeedScaleA(float value) override;
  void SetSplineSpeedScaleB(float value) override;
  void SetSplineSpeedScaleC(float value) override;
  void SetSplineRange(uint8_t enable, float distance, float time) override;
  void SetSplineFlag(uint8_t value) override { stepForward = value != 0; }
  void SetSplineValueA(float value) override { lagLimits[0] = value; }
  void SetSplineValueB(float value) override { lagLimits[1] = value; }
  void SetFollowParams(int32_t mode, float delay, float time, int32_t curve) override;

  InstanceHandle owner;
  InstanceHandle followed = {0, 0};
  int32_t attachId = 0;
  CameraSpline lookSpline;
  CameraSpline path;
  Mode mode = Mode::kNeither;
  bool lookAtFollowed = true, lagCorrection = false, stepForward = false, smoothFollowed = false;
  SubsteppedSpringVector followedSpring;
  SubsteppedSpring lookParameter;
  BlendedFloat lookParameterBlend = BlendedFloat::At(0.0f);
  SubsteppedSpring cameraParameter;
  SubsteppedSpringVector cameraSpring;
  SubsteppedSpringVector lookAtSpring;
  SubsteppedSpringVector lagSpring;
  /// Applied at activation. Without data they stay at the construction values: the stored
  /// (5, 15, 1) would make the sub-stepped springs diverge (2 x 5 x 15 per 1/60 s step > 2).
  float springDamping = 0.9f, springFrequency = 30.0f, springMass = 1.0f;
  BlendedFloat alongPath = BlendedFloat::At(0.0f);
  BlendedFloat pull = BlendedFloat::At(0.0f);
  BlendedFloat slideOffset = BlendedFloat::At(0.0f);
  GameTimer slideTimer;
  bool slide = false;
  float slideDistance = 300.0f, slideBlendTime = 0.4f, slideTimerSeconds = 0.4f;
  float lagLimits[2] = {0.0f, 0.0f};
  float lagScale = 0.0f;
  CameraLookAround look;
  float trackYaw = 0.0f, trackPitch = 0.0f;
  BlendedFloat roll = BlendedFloat::At(0.0f);
  BlendedFloat rollAdjust = BlendedFloat::At(0.0f);
  BlendedFloat fieldOfView = BlendedFloat::At(CameraState::kDefaultFieldOfView);
  BlendedVector lookAtOffset = BlendedVector::At({});
  BlendedVector pathOffsetAdjust = BlendedVector::At({});
  float orientationSmoothing = 0.2f;
  Quaternion orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  bool firstFrame = true;

 private:
  /// The look spline, or the path when there is none; null without either.
  const CameraSpline* LookOrPath() const;
  float LookParameter(const Vector3& followedPoint, float dt);
  /// The camera's place for look parameter u (before lag correction and smoothing).
  Vector3 CameraPosition(float u, const Vector3& lookAt, float dt);
  void Slide(const Vector3& lookAt);
  Vector3 LagCorrection(const Vector3& lag, const Vector3& lookAt, const Vector3& camera, float dt);
  Quaternion Orient(const Vector3& camera, const Vector3& lookAt, float u, float dt);
  void MouseLook();
  /// The five position springs' damping, frequency and mass.
  void ApplySpringParameters();
  /// Look parameter and followed point, then look-at point (with offset) and camera place.
  void Solve(float dt, Vector3* camera, Vector3* lookAt, float* u);
  /// The followed point spring and the look parameter reset on the followed instance.
  void ReseatOnFollowed(Instance& instance);

  const SplineCameraData* data_ = nullptr;
};

}  // namespace zyn
