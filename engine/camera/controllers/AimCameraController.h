/*
 * Holds the state of an orbiting aim camera whose framing values are blends: setters give a
 * target, a time and a curve, while most getters return the target rather than the value now on
 * screen. Look input travels from the stick and mouse through per-axis rates into a yaw and a
 * pitch delta, to which the lock assist adds its own correction. One stick evaluation fills both
 * deltas and only YawInput starts it, so YawInput has to run before PitchInput in a frame. The
 * tuning setters write into the same look values a profile loads, so whichever writes last wins.
 */
#pragma once
// The over-the-shoulder camera of the player while aiming (camera data kind 9, GetKind 10):
// orbits a pivot beside the owner, turns under the look stick and the mouse with tuned
// response curves and acceleration, can be steered to a locked target, takes its framing
// from three pitch-keyed sets and keeps out of walls with a smoothed dolly.
//
//   auto* aim = new zyn::AimCameraController(owner.slotIndex, owner.uniqueId, data);
//   aim->state = &entry.state;  aim->Activate();  aim->SetInput(controls);
//   each frame: aim->Update(dt, shakes);
//
// Files: this one (life cycle, framing, placement, setters), AimLookInput.cpp (the look
// input, lock and assist).

#include <cstdint>
#include <memory>

#include "engine/camera/CameraBlends.h"
#include "engine/camera/components/CameraFollowers.h"
#include "engine/camera/framing/CameraFramingSet.h"
#include "engine/camera/components/FollowCameraServices.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/core/math/BlendedFloat.h"
#include "engine/core/math/SpringDamper.h"

namespace zyn {

class GeomSphere;
struct AimCameraData;
struct AimTuningProfile;
struct CameraDataHeader;

/// The look values loaded from the current profile (mixed towards a secondary one).
struct AimLookValues {
  float yawBase = 27.0f, yawRamp = 1.3f, yawTop = 270.0f, yawShaping = 0.0f;
  float pitchBase = 22.0f, pitchRamp = 1.8f, pitchTop = 194.0f, pitchShaping = 0.0f;
  float distanceRate = 0.13f, fieldOfViewRate = 1.0f, offsetXRate = 10.0f, offsetZRate = 10.0f;
  float yawFrequency = 30.0f, yawDamping = 8.0f, pitchFrequency = 30.0f, pitchDamping = 8.0f;
};

class AimCameraController final : public ICameraController {
 public:
  /// By kind alone: no data, Update does nothing.
  AimCameraController(uint32_t ownerIndex, uint32_t ownerId);
  /// From a kind-9 record (checked by the finder).
  AimCameraController(uint32_t ownerIndex, uint32_t ownerId, const CameraDataHeader* data);
  // Declared here and defined where GeomSphere is complete, because sphere_ is a unique_ptr to a
  // forward-declared type and its deletion needs the full definition.
  ~AimCameraController() override;

  int32_t GetKind() const override { return kAimKind; }
  bool UsesCameraData(const CameraDataRef& ref) const override;
  void Update(float dt, CameraShakePlayer* shakes) override;
  bool Activate() override;
  void AdoptState(const HandOverOptions* options, HandOverResult* result) override;
  void ShiftOrigin(const Vector3& displacement) override;
  Instance* GetTargetInstance() const override;
  // The returned pointer is the attach point number itself cast to a pointer, so it must never be
  // dereferenced. Attach point 8 comes back as address 8, and -1 survives the round trip because
  // the cast goes through the signed intptr_t.
  const void* GetCameraDataEntry() const override { return reinterpret_cast<const void*>(intptr_t{attachPoint_}); }
  void SetCameraDataEntry(const void* entry) override {
    attachPoint_ = static_cast<int32_t>(reinterpret_cast<intptr_t>(entry));
  }
  void ResetToCameraData(float time, int32_t curve, bool keepYaw, bool keepPitch, bool keepOverrides) override;

  float GetDistance() const override;
  // This is where the blend will end, not where it is now. During a timed change it already
  // reports the final value; for pitch and yaw, GetCurrentPitch and GetCurrentYaw give the blended
  // value instead.
  float GetFieldOfView() const override { return fieldOfView_.target; }
  Vector3 GetOffset(Vector3* out) const override;
  float GetPitch() const override { return basePitch_.target; }
  float GetRoll() const override { return roll_.target; }
  float GetYaw() const override { return yaw_.target; }
  float GetYawOffset() const override { return lookYaw_.target; }
  float GetPitchOffset() const override { return lookPitch_.target; }
  float GetZoom() const override { return zoom_.target; }
  float GetAimValue() const override { return yawChange_; }
  float GetCurrentPitch() const override { return basePitch_.GetValue(); }
  float GetCurrentYaw() const override { return yaw_.GetValue(); }

  void SetDistance(float value, float time, int32_t curve) override;
  void SetFieldOfView(float value, float time, int32_t curve) override;
  void SetOffset(const Vector3* value, float time, int32_t curve) override;
  void SetPitch(float value, float time, int32_t curve) override;
  void SetRoll(float value, float time, int32_t curve) override;
  void SetYaw(float value, float time, int32_t curve) override { yaw_.SetTarget(value, time, curve); }
  void SetPitchOffset(float value, float time, int32_t curve) override;
  void SetYawOffset(float value, float time, int32_t curve) override;
  void SetZoom(float value, float time, int32_t curve) override;
  void SetWorldYaw(float value, float time, int32_t curve) override;
  void SetFieldOfViewKeepFraming(float value, float time, int32_t curve) override;
  void SetDistanceKeepFraming(float value, float time, int32_t curve) override;
  int32_t GetHeadingDegrees() const override;

  void SetInputTuningA(float v) override { look_.distanceRate = v; }
  void SetInputTuningB(float v) override { look_.fieldOfViewRate = v; }
  void SetInputTuningC(float v) override { look_.offsetXRate = v; }
  void SetInputTuningD(float v) override { look_.offsetZRate = v; }
  // Takes a fraction of a half turn and stores degrees: for the yaw setter below, 0.15 gives 27,
  // the default yawBase. The top speed stays as it was, so a lower base also raises the
  // top-to-base ratio from which StickRate derives its boost.
  void SetInputAngleA(float v) override { look_.pitchBase = v * 180.0f; }
  void SetInputAngleB(float v) override { look_.yawBase = v * 180.0f; }
  void SetZoomInputEnabled(bool on) override { distanceInput_ = on ? 1.0f : 0.0f; }
  void SetInputEnabledA(bool on) override { fieldOfViewInput_ = on ? 1.0f : 0.0f; }
  void SetInputEnabledB(bool on) override { offsetXInput_ = on ? 1.0f : 0.0f; }
  void SetInputEnabledC(bool on) override { offsetZInput_ = on ? 1.0f : 0.0f; }
  // The switch is kept as a factor of 1 or 0 so that the rate code can multiply by it. At 0 it
  // also stops the lock assist on this axis, since PitchInput adds the assist only while the
  // factor is above 0.
  void SetPitchInputEnabled(bool on) override { pitchControl_ = on ? 1.0f : 0.0f; }
  void SetYawInputEnabled(bool on) override { yawControl_ = on ? 1.0f : 0.0f; }
  // Drops only the stick's share of the pitch. PitchInput still adds the mouse and the lock
  // assist, unlike the factor set by SetPitchInputEnabled, which removes both.
  void SetPitchInputBlocked(uint8_t v) override { pitchInputOff_ = v; }
  void SetYawInputBlocked(uint8_t v) override { yawInputOff_ = v; }
  void SetInputLimits(float minimum, float maximum) override;
  void SetYawLimits(float minimum, float maximum, uint8_t relative) override;
  // Returned in degrees per second, whereas SetInputAngleA and SetInputAngleB take half turns; a
  // caller that feeds one into the other has to divide by 180.
  float GetInputSpeedA() const override { return look_.yawTop; }
  float GetInputSpeedB() const override { return look_.pitchTop; }
  float GetYawLimitMinDegrees() const override;
  float GetYawLimitMaxDegrees() const override;
  float GetPitchLimitMinDegrees() const override;
  float GetPitchLimitMaxDegrees() const override;
  void SetCollisionEnabled(uint8_t v) override { collisionEnabled_ = v; }
  void SetShakeEnabled(uint8_t v) override { shakeEnabled_ = v; }

  /// Turns the camera to look at a world point over a time (yaw and/or pitch).
  void AimAtPoint(const Vector3& point, float time, bool yaw, bool pitch);
  /// The profile mode (0 default; 1 and 4 blend towards a second profile).
  int32_t profileMode = 0;
  /// Read-outs for tests.
  const SmoothedFloat& DistanceRecord() const { return distance_; }
  float DesiredDistance() const { return desiredDistance_; }
  InstanceHandle LockedTarget() const { return lockedTarget_; }
  const AimLookValues& Look() const { return look_; }
  bool LastHit() const { return lastHit_; }

 private:
  Instance* Owner() const;
  void SetDefaults();
  void LoadLimits(const AimTuningProfile& profile);
  void LoadFramingSets();
  void SelectProfile();
  void Framing(float time, int32_t curve);
  void ApplyYawLimits();
  Quaternion ViewOrientation(float* heading) const;
  Vector3 CameraPosition(float dt, float* focus, bool* hit);
  bool ConstrainCamera(const Vector3& start, Vector3* p);
  Vector3 ConstrainPivot(const Vector3& from, const Vector3& to) const;
  Vector3 Pivot(Instance* owner, bool applyInput, float dt);
  float Analog(int32_t plus, int32_t minus) const;
  // Look input, lock and assist (AimLookInput.cpp).
  void LockTarget(Instance* owner);
  void LockAssist(float dt, Instance* owner);
  void LookAtAngles(Instance* target, Instance* owner, float* pitch, float* yaw) const;
  void EvaluateStick(float dt);
  float StickRate(bool yawAxis, float dt);
  bool YawInverted() const;
  bool PitchInverted() const;
  float MouseInput(bool yawAxis) const;
  void YawInput(float dt);
  void PitchInput(float dt);

  // Points into the camera data record without owning it, so the record has to outlive the
  // controller.
  const AimCameraData* data_ = nullptr;
  // Index and id together form the owner's InstanceHandle, as PitchInverted builds it.
  uint32_t ownerIndex_, ownerId_;
  int32_t attachPoint_ = 0;
  BlendedVector previousPosition_ = BlendedVector::At({});
  // Radians, like the angles they bound. The pitch pair has no initialiser, so a constructor has
  // to fill it before PitchInput clamps against it.
  float pitchMax_, pitchMin_, yawMax_ = 0.0f, yawMin_ = 0.0f;
  float distanceMax_ = 1000.0f, distanceMin_ = 30.0f, fieldOfViewMax_, fieldOfViewMin_;
  float offsetXMax_ = 300.0f, offsetXMin_ = -300.0f, offsetZMax_ = 500.0f, offsetZMin_ = 50.0f;
  // yawLimited_ decides how YawInput finishes: non-zero clamps to the arc from yawMin_ to yawMax_,
  // zero only wraps the angle.
  uint8_t yawRelative_ = 0, yawLimited_ = 0, hasYawTarget_ = 0;
  float lastYaw_ = 0.0f, yawChange_ = 0.0f;
  // Collision probe.
  uint8_t collisionEnabled_ = 1;
  float probeRadius_ = 15.0f;
  std::unique_ptr<GeomSphere> sphere_;
  bool lastHit_ = false;
  int32_t attach1_ = 8, attach2_ = 2, attach3_ = 0;
  uint8_t swing_ = 0;
  float swingFactors_[3] = {};
  float desiredDistance_ = 400.0f;
  Vector3 lastPosition_ = {};
  float pullStep_ = 5.0f, pullDivisor_ = 5.0f, recoveryStep_ = 5.0f, recoveryDivisor_ = 15.0f;
  // Look settings.
  const AimTuningProfile* current_ = nullptr;
  // May be null, in which case the curves of current_ are used alone. StickRate mixes the two by
  // mappedWeight_, not by the raw secondaryWeight_.
  const AimTuningProfile* secondary_ = nullptr;
  float secondaryWeight_ = 0.0f;
  float mappedWeight_ = 0.0f;  ///< the secondary weight through the data's curve
  float yawControl_ = 1.0f, pitchControl_ = 1.0f;
  float fieldOfViewInput_ = 1.0f, distanceInput_ = 1.0f, offsetXInput_ = 1.0f, offsetZInput_ = 1.0f;
  float yawSign_ = 1.0f, pitchSign_ = 1.0f;
  AimLookValues look_;
  // Extra speed built up while the stick is held, as a multiple of the base speed and carried from
  // frame to frame. The default yaw values allow up to 270 / 27 - 1 = 9, which makes ten times the
  // base speed.
  float yawBoost_ = 0.0f, pitchBoost_ = 0.0f;
  // The two output springs let the turn rate fade after release; the two stick springs do the same
  // for the stick's direction, so a fading turn keeps a heading.
  SpringDamper yawOutput_, pitchOutput_, stickX_, stickY_;
  // The turn of one step in half turns, not radians: 0.01 is 1.8 degrees. YawInput and PitchInput
  // multiply by pi.
  float yawDelta_ = 0.0f, pitchDelta_ = 0.0f;
  // Starts at the highest value so that a first evaluation at game time 0 is not mistaken for a
  // repeated one.
  uint32_t lastEvaluation_ = 0xFFFFFFFFu;
  // Lock.
  InstanceHandle lockedTarget_ = {0, 0};
  bool lockStarted_ = false;
  // The base angles are captured once when the assist starts, and its strength scales the way from
  // them to the target. The assist values are radians still to be turned in this step.
  float baseYaw_ = 0.0f, basePitchAtLock_ = 0.0f, yawAssist_ = 0.0f, pitchAssist_ = 0.0f;
  SpringDamper assistPitch_;
  FollowedPlayerReadout player_;
  bool isPlayer_ = false;
  // Framing and orientation.
  CameraFramingSet setH_, setM_, setL_;
  BlendedVector offset_ = BlendedVector::At({0.0f, 0.0f, 200.0f, 0.0f});
  SmoothedFloat distance_;
  RateLimitedFollower pivotHeight_ = {0.0f, 0.0f, 0.0f, 0.0f, 3.0f};
  RateLimitedFollower swingFollower_ = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  BlendedAngle yaw_;
  // PitchInput limits the sum of zoom_ and basePitch_ but stores only the base part, so a change
  // of zoom_ shifts the range left to basePitch_.
  BlendedFloat basePitch_, roll_, lookYaw_, lookPitch_, fieldOfView_, zoom_;
  uint8_t pitchInputOff_ = 0, yawInputOff_ = 0, shakeEnabled_ = 1;
  bool firstFrame_ = true;
};

}  // namespace zyn
