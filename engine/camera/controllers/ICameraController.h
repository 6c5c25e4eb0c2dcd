#pragma once
// The interface of every camera controller: how the camera component drives one (activate,
// hand over, update each frame) and how scripts and action-graph nodes tune it (setters that
// blend to a value over a time with a curve; a time of 0 sets at once). The base implements
// the three render overrides every controller carries (depth of field, override vector and
// point override), blended over time and written into the state at the end of each update.
//
//   controller->state = &entry.state;          // the component's stack entry
//   controller->Activate();
//   controller->SetInput(controls);
//   each frame: controller->SetInputWeight(w);  controller->Update(dt, nullptr);
//   controller->SetDepthOfFieldDistance(300.0f, 0.5f, zyn::kBlendEaseInOut);
//
// A class's Update computes its CameraState, finalizes it and ends with
// UpdateOverrides(dt, state). Unless a class says otherwise, a getter answers 0 (or null, or
// false) and a setter does nothing; the operations named Mode take an exploration mode 1-3.

#include <cstdint>

#include "engine/camera/CameraBlends.h"
#include "engine/camera/CameraOverrides.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/CameraValueList.h"
#include "engine/core/containers/Array.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class CameraShakePlayer;
class Instance;
class PlayerControls;
struct CameraDataRef;
struct CameraSpline;
struct HandOverOptions;
struct HandOverResult;

class ICameraController {
 public:
  /// Kinds GetKind answers.
  static constexpr int32_t kNoKind = -1;
  static constexpr int32_t kCameraBoneKind = 8;
  static constexpr int32_t kExplorationKind = 9;
  static constexpr int32_t kAimKind = 10;

  ICameraController();
  /// Every script value still referring to the controller is left without one.
  virtual ~ICameraController();
  ICameraController(const ICameraController&) = delete;
  ICameraController& operator=(const ICameraController&) = delete;

  /// Advances the three render-override blends by dt; writes their values into `out` when
  /// given.
  virtual void UpdateOverrides(float dt, CameraState* out);
  virtual int32_t GetKind() const { return kNoKind; }
  /// Whether the controller was built from this camera data.
  virtual bool UsesCameraData(const CameraDataRef&) const { return false; }
  /// Computes the camera into `state` (shaken by `shakes` where the class passes them on).
  virtual void Update(float dt, CameraShakePlayer* shakes) = 0;
  /// Called when the controller becomes the default or is pushed.
  virtual bool Activate() { return true; }
  /// Takes over from the state the component copied in (position, angles, field of view).
  virtual void AdoptState(const HandOverOptions*, HandOverResult*) {}
  /// The per-pad controls the controller reads its sticks and buttons through.
  virtual void SetInput(PlayerControls* controls) { input = controls; }
  virtual void Suspend() {}
  virtual void ReseatOnTarget() {}
  /// Moves every stored world position by the displacement.
  virtual void ShiftOrigin(const Vector3&) {}
  virtual Instance* GetTargetInstance() const { return nullptr; }
  virtual const void* GetCameraDataEntry() const { return nullptr; }
  virtual void SetCameraDataEntry(const void*) {}
  /// Blends every tunable back to the camera data's values.
  virtual void ResetToCameraData(float /*blendTime*/, int32_t /*curve*/, bool /*keepYaw*/, bool /*keepPitch*/,
                                 bool /*keepOverrides*/) {}
  virtual void ResetModeToCameraData(bool, bool, bool, bool, bool, bool, float /*blendTime*/, int32_t /*curve*/) {}
  /// 0: game time, 1: real time; the component mixes the steps by it.
  virtual void SetRealTimeFactor(float factor) { realTimeFactor = factor; }

  virtual float GetModeDistance(int32_t /*mode*/) const { return 0.0f; }
  virtual float GetDistance() const { return 0.0f; }
  virtual float GetModeFieldOfView(int32_t /*mode*/) const { return 0.0f; }
  virtual float GetFieldOfView() const { return 0.0f; }
  virtual Vector3 GetModeOffset(Vector3* out, int32_t /*mode*/) const { return *out = {}; }
  virtual Vector3 GetOffset(Vector3* out) const { return *out = {}; }
  virtual float GetPitch() const { return 0.0f; }
  virtual float GetModeRoll(int32_t /*mode*/) const { return 0.0f; }
  virtual float GetRoll() const { return 0.0f; }
  virtual float GetYaw() const { return 0.0f; }
  virtual float GetModeYawOffset(int32_t /*mode*/) const { return 0.0f; }
  virtual float GetYawOffset() const { return 0.0f; }
  virtual float GetModePitchOffset(int32_t /*mode*/) const { return 0.0f; }
  virtual float GetPitchOffset() const { return 0.0f; }
  virtual float GetWorldYaw() const { return 0.0f; }
  virtual float GetZoom() const { return 0.0f; }
  virtual float GetAimValue() const { return 0.0f; }
  virtual float GetCurrentPitch() const { return 0.0f; }
  virtual float GetCurrentYaw() const { return 0.0f; }

  virtual void SetModeDistance(int32_t /*mode*/, float, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void SetDistance(float, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void SetModeFieldOfView(int32_t /*mode*/, float, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void SetFieldOfView(float, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void SetModeOffset(int32_t /*mode*/, const Vector3*, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void SetOffset(const Vector3*, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void SetPitch(float, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void SetModeRoll(int32_t /*mode*/, float, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void SetRoll(float, float /*blendTime*/, int32_t /*curve*/) {}
  /// A relative yaw, blended the shorter way.
  virtual void SetYaw(float, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void SetModePitchOffset(int32_t /*mode*/, float, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void SetPitchOffset(float, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void SetModeYawOffset(int32_t /*mode*/, float, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void SetYawOffset(float, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void SetSplineValue(float, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void SetZoom(float, float /*blendTime*/, int32_t /*curve*/) {}

  virtual Instance* GetAnchorInstance() const { return nullptr; }
  virtual int32_t GetAnchorBone() const { return 0; }
  virtual Vector3 GetAnchorOffset(Vector3* out) const { return *out = {}; }
  virtual float GetCurrentAnchorYaw() const { return 0.0f; }
  virtual float GetCurrentAnchorPitch() const { return 0.0f; }
  virtual void SetAnchorInstance(InstanceHandle) {}
  virtual void SetAnchorBone(int32_t) {}
  virtual void SetAnchorOffset(const Vector3*, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void SetAnchorYaw(float, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void SetAnchorPitch(float, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void SetWorldYaw(float, float /*blendTime*/, int32_t /*curve*/) {}
  /// Sets the field of view and moves the distance so the framing stays.
  virtual void SetFieldOfViewKeepFraming(float, float /*blendTime*/, int32_t /*curve*/) {}
  /// Sets the distance and turns the field of view so the framing stays.
  virtual void SetDistanceKeepFraming(float, float /*blendTime*/, int32_t /*curve*/) {}
  virtual void LookAtPoint(const Vector3*, float /*blendTime*/, int32_t /*curve*/) {}
  virtual Vector3 FramePoints(const Vector3*, const Vector3*, float /*blendTime*/, int32_t /*curve*/) { return {}; }
  /// The heading in whole degrees 0-359, -1 where the class has none.
  virtual int32_t GetHeadingDegrees() const { return -1; }

  /// Called every frame before Update with the entry's weight times the view's.
  virtual void SetInputWeight(float) {}
  virtual void SetInputTuningA(float) {}  ///< dolly input rate
  virtual void SetInputTuningB(float) {}  ///< field-of-view input rate
  virtual void SetInputTuningC(float) {}  ///< lateral offset input rate
  virtual void SetInputTuningD(float) {}  ///< height offset input rate
  virtual void SetInputAngleA(float) {}   ///< pitch input speed
  virtual void SetInputAngleB(float) {}   ///< yaw input speed
  virtual void SetZoomInputEnabled(bool) {}
  virtual void SetInputEnabledA(bool) {}  ///< field of view
  virtual void SetInputEnabledB(bool) {}  ///< lateral offset
  virtual void SetInputEnabledC(bool) {}  ///< height offset
  virtual void SetPitchInputEnabled(bool) {}
  virtual void SetYawInputEnabled(bool) {}
  virtual void SetInputEnabledD(bool) {}  ///< yaw look
  virtual void SetInputEnabledE(bool) {}  ///< pitch look
  /// The component's four option bytes (not passed to layer 5's controllers).
  virtual void SetPitchInputBlocked(uint8_t) {}
  virtual void SetYawInputBlocked(uint8_t) {}
  virtual void SetInputBlockedC(uint8_t) {}
  virtual void SetInputBlockedD(uint8_t) {}
  virtual bool SetInputAxesEnabled(bool /*pitch*/, bool /*yaw*/) { return false; }
  virtual bool IsPitchInputEnabled() const { return false; }
  virtual bool IsYawInputEnabled() const { return false; }
  /// Pitch limits where the class uses them.
  virtual void SetInputLimits(float /*minimum*/, float /*maximum*/) {}
  virtual void SetYawLimits(float /*minimum*/, float /*maximum*/, uint8_t /*flag*/) {}
  virtual float GetInputSpeedA() const { return 0.0f; }
  virtual float GetYawLimitMinDegrees() const { return 0.0f; }
  virtual float GetYawLimitMaxDegrees() const { return 0.0f; }
  virtual float GetInputSpeedB() const { return 0.0f; }
  virtual float GetPitchLimitMinDegrees() const { return 0.0f; }
  virtual float GetPitchLimitMaxDegrees() const { return 0.0f; }
  virtual bool SetAnchorInputEnabled(bool /*yaw*/, bool /*pitch*/) { return false; }
  virtual bool IsAnchorInputEnabledA() const { return false; }
  virtual bool IsAnchorInputEnabledB() const { return false; }
  virtual void SetAnchorLimits(float /*minimum*/, float /*maximum*/, uint8_t /*flag*/) {}
  virtual void SetAnchorRange(float /*minimum*/, float /*maximum*/) {}
  virtual void SetCollisionFlag(uint8_t) {}
  virtual bool GetCollisionFlag() const { return false; }
  virtual void SetCollisionFlag2(uint8_t) {}
  virtual bool GetCollisionFlag2() const { return false; }
  virtual void InvertYawInput() {}
  virtual void InvertPitchInput() {}
  virtual void InvertYawInputAlt() {}
  virtual void InvertPitchInputAlt() {}
  virtual void SetCollisionEnabled(uint8_t) {}
  /// Whether Update passes its shakes on to the state's Finalize.
  virtual void SetShakeEnabled(uint8_t) {}

  virtual void SetPathSpline(const CameraSpline*) {}
  virtual void SetLookSpline(const CameraSpline*) {}
  virtual void StartSpline(float /*blendTime*/, int32_t /*curve*/) {}
  virtual void StopSplineAt(uint8_t) {}
  virtual void SetSplineLoop(uint8_t) {}
  virtual void SetSplineStopFlag(uint8_t) {}
  virtual void SetSplineSpeedScaleA(float) {}  ///< 0 means 1
  virtual void SetSplineSpeedScaleB(float) {}
  virtual void SetSplineSpeedScaleC(float) {}
  virtual void SetSplineRange(uint8_t /*enable*/, float, float) {}
  virtual void SetSplineFlag(uint8_t) {}
  virtual void SetSplineValueA(float) {}
  virtual void SetSplineValueB(float) {}
  /// Auto-return of the look offsets.
  virtual void SetFollowParams(int32_t /*mode*/, float /*delay*/, float /*time*/, int32_t /*curve*/) {}
  virtual bool WantsCameraSwitch() const { return false; }
  virtual void GetCameraSwitch(int32_t* /*cameraDataId*/, HandOverOptions*) const {}

  /// Blends the depth of field to focus on the instance (distance 400), keeping the current
  /// strengths and distances, weight 1.
  virtual void SetDepthOfFieldOnInstance(const Instance* instance, int32_t bone, float blendTime, int32_t curve);
  /// Blends the depth of field to a target distance without instance, keeping the rest, weight 1.
  virtual void SetDepthOfFieldDistance(float targetDistance, float blendTime, int32_t curve);
  /// Blends the depth of field's weight to 0, keeping its values.
  virtual void ClearDepthOfField(float blendTime, int32_t curve);
  /// Blends to a full record (strengths clamped to 0-100), weight 1: on the current focus
  /// instance while its handle is valid, else at the current target distance.
  virtual void SetDepthOfField(float nearBlurStrength, float nearBlurDistance, float nearDepthOfField,
                               float farBlurStrength, float farBlurDistance, float farDepthOfField, float blendTime,
                               int32_t curve);
  virtual void ClearDepthOfFieldAlt(float blendTime, int32_t curve);
  /// Blends the override vector to (x, y, z, 1).
  virtual void SetOverrideVector(float x, float y, float z, float blendTime, int32_t curve);
  /// Blends the override vector's weight to 0, keeping x, y, z.
  virtual void ClearOverrideVector(float blendTime, int32_t curve);
  virtual void SetPointOverride(float valueA, float valueB, const Vector3* screenPoint, const Vector3* pointA,
                                const Vector3* pointB, float blendTime, int32_t curve);
  virtual void SetPointOverrideOnPoint(float valueA, float valueB, float percent, const Vector3* point,
                                       float blendTime, int32_t curve);
  virtual void ClearPointOverride(float blendTime, int32_t curve);

  /// Clears the three overrides at once (ResetToCameraData of the controllers).
  void ClearOverrides();
  /// Sets the three override blends to the state's records, finished (AdoptState with the
  /// hand-over's first flag).
  void ResetOverridesFromState();

  BlendedDepthOfField depthOfFieldBlend;
  BlendedVector overrideVectorBlend;
  BlendedPointOverride pointOverrideBlend;
  CameraState* state = nullptr;      ///< the component's stack entry's state
  PlayerControls* input = nullptr;
  float realTimeFactor = 0.0f;       ///< 0 game time, 1 real time
  uint8_t exclusive = 0;             ///< from the camera data header
  Array<uint32_t> ownedList;
  /// The head node of the script values referring to the controller (its next word is the
  /// first value; see CameraValueList.h).
  CameraValueLink valueList = {nullptr, nullptr, nullptr};
};

}  // namespace zyn
