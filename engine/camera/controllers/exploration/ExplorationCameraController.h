/*
 * Keeps a follow camera's angles, framing, distance and collision state between frames, and gives
 * callers setters and getters over it. Most value setters take a time and a curve, because yaw,
 * pitch and the framing values are blends; the plain getters written inline answer with the
 * blend's target, while GetCurrentPitch and GetCurrentYaw answer with the value reached so far.
 * The tuning and switch setters skip blending and write straight into input_, where they act as
 * factors on the next input read. Parameters come from a data record held by pointer, or from
 * defaults when there is none.
 */
#pragma once
// The third-person camera of ordinary play (camera data kind 8, GetKind 9): follows an
// attach point of an instance from behind at a distance and framing picked by the pitch,
// turns with the look input, recentres behind a running character, pitches along slopes,
// pulls in when geometry hides the character and eases back out after.
//
//   auto* camera = new zyn::ExplorationCameraController(player, data);   // or by kind alone
//   camera->state = &entry.state;  camera->Activate();  camera->SetInput(controls);
//   each frame: camera->Update(dt, shakes);
//
// Files: this one (life cycle, per-frame order, setters), ExplorationOrientation.cpp (yaw
// and pitch control), ExplorationDolly.cpp (pivot, collision and distance).

#include <cstdint>

#include "engine/camera/CameraAngles.h"
#include "engine/camera/CameraBlends.h"
#include "engine/camera/components/CameraFollowers.h"
#include "engine/camera/controllers/exploration/ExplorationCameraInput.h"
#include "engine/camera/controllers/exploration/ExplorationCollision.h"
#include "engine/camera/controllers/exploration/ExplorationFraming.h"
#include "engine/camera/components/FollowCameraServices.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/core/math/BlendedFloat.h"
#include "engine/core/math/SincFilter.h"
#include "engine/core/math/SpringDamper.h"

namespace zyn {

// Both types appear here only behind pointers, so forward declarations are enough; code that reads
// the fields has to include the data header itself.
struct CameraDataHeader;
struct ExplorationCameraData;

/// An aligned-mode group in radians.
struct AlignedGroup {
  // The fields follow the order of AlignedGroupData, but the record gives angle and speed in
  // degrees, so a plain memory copy would be wrong: 90 in the data has to become about 1.571 here.
  float angle;
  float velocityThreshold;
  float travelThreshold;
  float speed;
  float turningMaxStep, turningDivisor;
  float idleMaxStep, idleDivisor;
};

// Springs, timers, the velocity history and the last followed position all carry over from one
// update to the next, so one object serves one followed instance and its results depend on the
// frames before.
class ExplorationCameraController final : public ICameraController {
 public:
  /// By kind alone: runs on the defaults.
  explicit ExplorationCameraController(InstanceHandle followed);
  /// From a kind-8 record (its size checked by the finder).
  ExplorationCameraController(InstanceHandle followed, const CameraDataHeader* data);
  ~ExplorationCameraController() override;

  int32_t GetKind() const override { return kExplorationKind; }
  bool UsesCameraData(const CameraDataRef& ref) const override;
  void Update(float dt, CameraShakePlayer* shakes) override;
  bool Activate() override;
  void AdoptState(const HandOverOptions* options, HandOverResult* result) override;
  void ReseatOnTarget() override;
  void ShiftOrigin(const Vector3& displacement) override;
  void ResetToCameraData(float time, int32_t curve, bool keepYaw, bool keepPitch, bool keepOverrides) override;
  void ResetModeToCameraData(bool distance, bool lookYaw, bool roll, bool lookPitch, bool offset, bool fieldOfView,
                             float time, int32_t curve) override;

  float GetModeDistance(int32_t mode) const override;
  float GetDistance() const override;
  float GetModeFieldOfView(int32_t mode) const override;
  // Answers with the target of the mixed framing, not with the value on screen during a blend.
  // Halfway through a change from 40 to 60 this already gives 60. GetRoll, GetYawOffset and
  // GetPitchOffset work the same way.
  float GetFieldOfView() const override { return mixed().fieldOfView.target; }
  Vector3 GetModeOffset(Vector3* out, int32_t mode) const override;
  Vector3 GetOffset(Vector3* out) const override;
  float GetPitch() const override { return pitch_.target; }
  float GetModeRoll(int32_t mode) const override;
  float GetRoll() const override { return mixed().roll.target; }
  float GetYaw() const override { return yaw_.target; }
  float GetModeYawOffset(int32_t mode) const override;
  float GetYawOffset() const override { return mixed().lookYawOffset.target; }
  float GetModePitchOffset(int32_t mode) const override;
  float GetPitchOffset() const override { return mixed().lookPitchOffset.target; }
  float GetWorldYaw() const override;
  // Reads pitchOffset_, a blend of its own beside pitch_; it is neither distance_ nor the field of
  // view.
  float GetZoom() const override { return pitchOffset_.target; }
  // Differs from GetPitch while a blend runs: this is the value at the present moment, the other
  // is where the blend will end. The same holds for the two yaw getters.
  float GetCurrentPitch() const override { return pitch_.GetValue(); }
  float GetCurrentYaw() const override { return yaw_.GetValue(); }

  void SetModeDistance(int32_t mode, float value, float time, int32_t curve) override;
  void SetDistance(float value, float time, int32_t curve) override;
  void SetModeFieldOfView(int32_t mode, float value, float time, int32_t curve) override;
  void SetFieldOfView(float value, float time, int32_t curve) override;
  void SetModeOffset(int32_t mode, const Vector3* value, float time, int32_t curve) override;
  void SetOffset(const Vector3* value, float time, int32_t curve) override;
  void SetPitch(float value, float time, int32_t curve) override;
  void SetModeRoll(int32_t mode, float value, float time, int32_t curve) override;
  void SetRoll(float value, float time, int32_t curve) override;
  void SetYaw(float value, float time, int32_t curve) override;
  void SetModePitchOffset(int32_t mode, float value, float time, int32_t curve) override;
  void SetPitchOffset(float value, float time, int32_t curve) override;
  void SetModeYawOffset(int32_t mode, float value, float time, int32_t curve) override;
  void SetYawOffset(float value, float time, int32_t curve) override;
  void SetZoom(float value, float time, int32_t curve) override;
  void SetWorldYaw(float value, float time, int32_t curve) override;

  void SetInputWeight(float weight) override;
  // Scales the two distance buttons and the mouse wheel. The analog distance action has its own
  // factor, distanceAnalogRate, which this leaves alone.
  void SetInputTuningA(float v) override { input_.distanceRate = v; }
  void SetInputTuningB(float v) override { input_.fieldOfViewRate = v; }
  void SetInputTuningC(float v) override { input_.offsetXRate = v; }
  void SetInputTuningD(float v) override { input_.offsetZRate = v; }
  // Multiplies the pitch action before its spring, so a change is eased in. Mouse movement is
  // added after the spring and is not scaled by this value; SetInputAngleB behaves alike for yaw.
  void SetInputAngleA(float v) override { input_.pitchSensitivity = v; }
  void SetInputAngleB(float v) override { input_.yawSensitivity = v; }
  // The switch is a final factor in DistanceInput, so 0 silences buttons, analog action and wheel
  // together. RefreshSwitches does not touch it, so the setting lasts until the next setter call
  // or a Bind with data.
  void SetZoomInputEnabled(bool on) override { input_.distanceSwitch = on ? 1.0f : 0.0f; }
  // Gates the field-of-view input; the next two setters gate the x and z offset inputs. Like the
  // distance switch, these three are not rewritten by RefreshSwitches.
  void SetInputEnabledA(bool on) override { input_.fieldOfViewSwitch = on ? 1.0f : 0.0f; }
  void SetInputEnabledB(bool on) override { input_.offsetXSwitch = on ? 1.0f : 0.0f; }
  void SetInputEnabledC(bool on) override { input_.offsetZSwitch = on ? 1.0f : 0.0f; }
  // RefreshSwitches rewrites the pitch and yaw switches from the configured bits or to 0, so a
  // value set here or in SetYawInputEnabled holds only until its next call.
  void SetPitchInputEnabled(bool on) override { input_.pitchSwitch = on ? 1.0f : 0.0f; }
  void SetYawInputEnabled(bool on) override { input_.yawSwitch = on ? 1.0f : 0.0f; }
  // Kept in a byte apart from the input switch, so a block set here is not undone when
  // RefreshSwitches rewrites the switches. Nonzero means blocked.
  void SetPitchInputBlocked(uint8_t v) override { pitchInputOff_ = v; }
  void SetYawInputBlocked(uint8_t v) override { yawInputOff_ = v; }
  bool SetInputAxesEnabled(bool pitch, bool yaw) override;
  // The switches are floats so that they can be multiplied into the input, hence a small threshold
  // instead of a test for 1. With keyboard and mouse the answer can turn false although the data
  // allows pitch input, because RefreshSwitches sets the switch to 0.
  bool IsPitchInputEnabled() const override { return input_.pitchSwitch > 0.001f; }
  bool IsYawInputEnabled() const override { return input_.yawSwitch > 0.001f; }
  void SetInputLimits(float minimum, float maximum) override;
  void SetYawLimits(float minimum, float maximum, uint8_t relative) override;
  float GetInputSpeedA() const override;
  float GetInputSpeedB() const override;
  float GetYawLimitMinDegrees() const override;
  float GetYawLimitMaxDegrees() const override;
  float GetPitchLimitMinDegrees() const override;
  float GetPitchLimitMaxDegrees() const override;
  // Writes autoYaw_, the automatic yaw byte, and leaves collision_ alone; collision is switched by
  // SetCollisionEnabled.
  void SetCollisionFlag(uint8_t v) override { autoYaw_ = v; }
  bool GetCollisionFlag() const override { return autoYaw_ != 0; }
  // Writes autoPitch_, which starts at 1, unlike autoYaw_, which starts at 0.
  void SetCollisionFlag2(uint8_t v) override { autoPitch_ = v; }
  bool GetCollisionFlag2() const override { return autoPitch_ != 0; }
  void SetCollisionEnabled(uint8_t v) override { collision_.enabled = v; }
  void SetShakeEnabled(uint8_t v) override { shakeEnabled_ = v; }
  bool WantsCameraSwitch() const override;
  void GetCameraSwitch(int32_t* cameraDataId, HandOverOptions* options) const override;

  /// Read-outs for tests and the main job's log.
  const CameraCollisionState& Collision() const { return collision_; }
  const ExplorationFraming& Framing() const { return framing_; }
  const SmoothedFloat& DistanceRecord() const { return distance_; }
  float LeaveTimer() const { return leaveTimer_; }
  // Starts true, so a controller that has not yet run reports its first frame.
  bool IsFirstFrame() const { return firstFrame_; }
  /// The pivot of the last update.
  const Vector3& Pivot() const { return pivot_; }

 private:
  // The result of the framing mix, which the getters without a mode argument read. It is returned
  // by reference, so a held reference shows later mixes too; the mode getters take an index
  // instead.
  const CameraFramingSet& mixed() const { return framing_.mixed; }
  Instance* Followed() const;
  void SetDefaults();
  void LoadParameters();
  void ReadPlayer(Instance* instance, bool* modeEntry);
  bool AlignedMode() const;
  float CharacterHeading(Instance* instance);
  float ReferenceHeading(Instance* instance) const;
  // Orientation control (ExplorationOrientation.cpp).
  void ControlYaw(float dt, Instance* instance);
  void ControlPitch(float dt, Instance* instance);
  bool ManualYaw(float dt);
  void AutomaticYaw(float dt);
  void AlignedYaw(float dt);
  bool ManualPitch(float dt);
  void AutomaticPitch(float dt, Instance* instance);
  void AlignedPitch(float dt, Instance* instance);
  void ApplyYawSpeed(float dt);
  void ApplyPitchSpeed(float dt);
  float CeilingPush(float dt, Instance* instance, float p);
  void ClampYawToLimits();
  // Pivot, collision and dolly (ExplorationDolly.cpp).
  void UpdateSideOffset(float dt);
  void Dolly(float dt, const Vector3& pivot, const Vector3& boom, bool pulled, Instance* instance);
  void MixFraming();
  float CurveMappedCover() const;

  // Points into the camera data record, which is read in place and has to outlive the controller.
  // Null means no record was given, so it has to be tested before a field is read.
  const ExplorationCameraData* data_ = nullptr;
  // A handle, not a pointer: the instance is looked up through Followed(), whose pointer result
  // should be fetched afresh and not stored across frames.
  InstanceHandle followed_;
  int32_t attachPoint_ = 0;
  ExplorationFraming framing_;
  BlendedFloat cover_ = BlendedFloat::At(0.0f);
  uint8_t coverEnabled_ = 0;
  float coverIn_ = 0.0f, coverOut_ = 0.0f;
  float sideDistance_ = 0.0f, sideOuter_ = 0.0f, sideInner_ = 0.0f;
  // These four have no initialiser, and neither do the look and roll limits or most of the
  // recentring values below. Each construction path has to assign them before anything reads them,
  // or they hold indeterminate values.
  float pitchMin_, pitchMax_, yawMin_, yawMax_;
  // The record stores the opposite sense, yawLimitsOff, so loading has to invert it: a 0 byte in
  // the data means the limits are on.
  bool yawLimitsOn_ = false, yawLimitsRelative_ = false, clampYawOnReset_ = false;
  FramingClamps clamps_;
  float lookPitchMin_, lookPitchMax_, lookYawMin_, lookYawMax_, rollMin_, rollMax_;
  // Automatic modes.
  uint8_t autoYaw_ = 0, autoPitch_ = 1, motionTest_ = 0, sideProbe_ = 0;
  float yawRatio_, pitchRatio_, minimumMove_, backAngle_, frontAngle_, recentreSpeed_, speedFactor_;
  float recentreDelay_, recentreMaxStep_, recentreDivisor_, idleMaxStep_, idleDivisor_, peakAngle_;
  float autoPitchSpeed_, autoPitchFactor_;
  uint8_t aligned_ = 0, yawFollow_ = 0;
  float yawFollowThreshold_ = 0.0f, yawFollowTime_ = 0.0f;
  // Three groups, matching alignedGroups in the record. They have no initialiser, so they need
  // values before aligned mode reads them.
  AlignedGroup groups_[3];
  RateLimitedFollower yawSpeed_, pitchSpeed_;
  float recentreTimer_ = 0.0f, pitchTimer_ = 0.0f;
  SincFilter headingFilter_;
  CameraCollisionState collision_;
  // Holds its own springs and, once bound to a record, pointers to the record's two curves, so it
  // shares the lifetime rule of data_.
  ExplorationCameraInput input_;
  SmoothedFloat distance_;
  FollowPivot pivotFollow_;
  BlendedAngle yaw_;
  BlendedFloat pitch_, pitchOffset_;
  // Carries value and velocity between frames, so a push builds up and dies away over several
  // updates.
  SpringDamper ceiling_;
  uint8_t ceilingProbe_ = 0;
  float leaveTimer_ = 0.0f;
  // Zero lets input through and nonzero blocks it, the reverse of the switches in input_, where 0
  // is off. Shakes start enabled.
  uint8_t pitchInputOff_ = 0, yawInputOff_ = 0, shakeEnabled_ = 1;
  float holdTimer_ = 0.0f;
  Vector3 displacement_ = {};
  VelocityHistory history_;
  Vector3 lastFollowed_ = {};
  float speed_ = 0.0f, speedLimit_ = 1.0f, lastHeading_ = 0.0f, lastSlope_ = 0.0f;
  Vector3 yawStart_ = {}, pitchStart_ = {};
  float yawDistance_ = 0.0f, pitchDistance_ = 0.0f, heightChange_ = 0.0f;
  float lastVertical_ = 0.0f;
  // motionAnswer_ starts true, so a read before the first motion test sees a yes, while both
  // automatic modes start inactive.
  bool autoYawActive_ = false, autoPitchActive_ = false, motionAnswer_ = true;
  FollowedPlayerReadout player_;
  bool isPlayer_ = false;
  bool firstFrame_ = true;
  Vector3 pivot_ = {};
};

/// Where an exploration camera of the data (kinds 6 to 8 of the family; null or any other
/// kind gives the default state) would stand for the followed instance without running it,
/// matching the previous state's heading and pitch when asked.
void ExplorationStaticPlacement(CameraState* out, const ExplorationCameraData* data, Instance* followed,
                                const CameraState* previous, bool matchYaw, bool matchPitch);

}  // namespace zyn
