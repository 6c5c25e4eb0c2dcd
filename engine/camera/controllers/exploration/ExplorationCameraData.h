#pragma once
// The exploration camera's data: the kind block of a camera data record of kind 8, read in
// place (angles in degrees). The controller keeps a pointer to the block; the record's size
// is checked once when the record is found, so the controller reads every field freely.
//
//   if (zyn::ExplorationCameraDataFits(size)) data = zyn::AsExplorationData(header);

#include <cstddef>
#include <cstdint>

namespace zyn {

struct CameraDataHeader;

/// One framing key as the data gives it (36 bytes).
struct FramingKeyData {
  float pitchKey;         ///< degrees
  float distance;
  float offset[3];        ///< x to the side, y along the facing, z up
  float lookPitchOffset;  ///< degrees
  float lookYawOffset;    ///< degrees
  float roll;             ///< degrees
  float fieldOfView;      ///< degrees
};
static_assert(sizeof(FramingKeyData) == 36);

/// A framing key's cover values (20 bytes).
struct CoverFramingData {
  float distance;
  float offset[3];
  float fieldOfView;  ///< degrees
};
static_assert(sizeof(CoverFramingData) == 20);

/// The collision parameters of the follow camera (inside its tuning block).
struct CameraCollisionParams {
  uint8_t enabled;
  uint8_t suppressed;        ///< wins over enabled
  uint8_t pad2[2];
  float pivotProbeRadius;    ///< also the swept sphere's
  float cameraProbeRadius;
  uint8_t pad12[4];
  int16_t attachA;           ///< visibility point
  int16_t attachB;
  int16_t attachC;
  int16_t lift1Attach;
  int16_t lift1Height;
  int16_t lift1Outer;
  int16_t lift1Inner;
  uint8_t lift2Enabled;
  uint8_t pad31;
  int16_t lift2Attach;
  int16_t lift2Height;
  int16_t lift2Outer;
  int16_t lift2Inner;
  float easeMaxStep;
  float easeDivisor;
  float pullInDivisorLow;
  float pullInDivisorHigh;
};
static_assert(sizeof(CameraCollisionParams) == 56);
static_assert(offsetof(CameraCollisionParams, pivotProbeRadius) == 4);
static_assert(offsetof(CameraCollisionParams, attachA) == 16);
static_assert(offsetof(CameraCollisionParams, lift2Enabled) == 30);
static_assert(offsetof(CameraCollisionParams, lift2Attach) == 32);
static_assert(offsetof(CameraCollisionParams, easeMaxStep) == 40);
static_assert(offsetof(CameraCollisionParams, pullInDivisorHigh) == 52);

/// The tuning block: input switches, action numbers, collision and invert bytes (100 bytes).
struct ExplorationCameraTuning {
  /// Bits of inputFlags.
  static constexpr uint32_t kDistanceInput = 0x01;
  static constexpr uint32_t kOffsetXInput = 0x02;
  static constexpr uint32_t kOffsetZInput = 0x04;
  static constexpr uint32_t kPitchInput = 0x08;
  static constexpr uint32_t kYawInput = 0x10;
  static constexpr uint32_t kFieldOfViewInput = 0x20;

  uint32_t inputFlags;
  /// Distance out, distance in, distance analog, offset x, offset z, pitch, yaw, field of
  /// view down, field of view up.
  int32_t actions[9];
  CameraCollisionParams collision;
  uint8_t invertYaw;
  uint8_t invertPitch;
  uint8_t pad98[2];
};
static_assert(sizeof(ExplorationCameraTuning) == 100);
static_assert(offsetof(ExplorationCameraTuning, collision) == 40);
static_assert(offsetof(ExplorationCameraTuning, invertYaw) == 96);

/// One aligned-mode group (32 bytes).
struct AlignedGroupData {
  float angle;  ///< degrees
  float velocityThreshold;
  float travelThreshold;
  float speed;  ///< degrees
  float turningMaxStep;
  float turningDivisor;
  float idleMaxStep;
  float idleDivisor;
};
static_assert(sizeof(AlignedGroupData) == 32);

/// The kind block (808 bytes).
struct ExplorationCameraData {
  int32_t attachPoint;
  float initialPitch;  ///< degrees
  float initialYaw;    ///< degrees
  uint8_t headingFromMarkup;
  uint8_t pad13[3];
  FramingKeyData keys[3];  ///< upper, middle, lower
  uint8_t coverEnabled;
  uint8_t pad125[3];
  float coverBlendIn;
  float coverBlendOut;
  CoverFramingData cover[3];
  float sideOffsetDistance;
  float sideOffsetOuterAngle;  ///< degrees
  float sideOffsetInnerAngle;  ///< degrees
  float sideSpringFrequency;
  float sideSpringDamping;
  uint8_t upperMixCurve[8];
  uint8_t lowerMixCurve[8];
  uint8_t autoYaw;
  uint8_t sideProbe;
  uint8_t pad234[2];
  float speedRatioThreshold;
  float minimumMove;
  float recentreBackAngle;   ///< degrees
  float recentreFrontAngle;  ///< degrees
  float recentreSpeed;       ///< degrees
  float recentreSpeedFactor;
  float recentreDelay;
  float recentreMaxStep;
  float recentreDivisor;
  float idleMaxStep;
  float idleDivisor;
  float recentrePeakAngle;  ///< degrees
  uint8_t autoPitch;
  uint8_t autoPitchMotionTest;
  uint8_t pad286[2];
  float autoPitchSpeed;  ///< degrees
  float autoPitchSpeedFactor;
  uint8_t overridePitchRatio;
  uint8_t pad297[3];
  float pitchRatioThreshold;
  uint8_t overrideYawRatio;
  uint8_t pad305[3];
  float yawRatioThreshold;
  /// Pitch sensitivity, yaw sensitivity, distance rate, distance analog rate, offset x rate,
  /// offset z rate, three reserved, field-of-view rate.
  float lookInput[10];
  float pitchMinimum;  ///< degrees
  float yawMinimum;    ///< degrees
  float distanceMinimum;
  float offsetMinimum[3];
  float lookPitchOffsetMinimum;  ///< degrees
  float lookYawOffsetMinimum;    ///< degrees
  float rollMinimum;             ///< degrees
  float fieldOfViewMinimum;      ///< degrees
  float pitchMaximum;
  float yawMaximum;
  float distanceMaximum;
  float offsetMaximum[3];
  float lookPitchOffsetMaximum;
  float lookYawOffsetMaximum;
  float rollMaximum;
  float fieldOfViewMaximum;
  uint8_t inputMultiplierCurve[16];
  uint8_t limitResistanceCurve[16];
  float pitchInputDamping;
  float yawInputDamping;
  uint8_t yawLimitsOff;
  uint8_t yawLimitsRelative;
  uint8_t clampYawOnReset;
  uint8_t pad475;
  uint8_t ceilingProbe;
  uint8_t pad477[3];
  float ceilingPitchThreshold;  ///< degrees
  float ceilingBlockedFrequency;
  float ceilingBlockedDamping;
  float ceilingFreeFrequency;
  float ceilingFreeDamping;
  int32_t ceilingAttachPoint;
  float ceilingOffset[3];
  uint8_t reserved516;
  uint8_t pad517[3];
  uint8_t leaveRequest;
  uint8_t pad521[3];
  float leaveTime;
  float pushThreshold;
  float leavePitchMinimum;  ///< degrees
  float leavePitchMaximum;  ///< degrees
  float leaveAngleRateLow;  ///< degrees per second
  float leaveAngleRateHigh;
  float leaveMoveRateLow;
  float leaveMoveRateHigh;
  uint32_t leaveCameraDataId;
  ExplorationCameraTuning tuning;
  uint8_t reserved660[12];
  uint8_t yawFollow;
  uint8_t pad673[3];
  float yawFollowThreshold;  ///< degrees
  float yawFollowTime;
  uint8_t aligned;
  uint8_t pad685[3];
  AlignedGroupData alignedGroups[3];
  float reserved784[4];
  int32_t reserved800[2];
};
static_assert(sizeof(ExplorationCameraData) == 808);
static_assert(offsetof(ExplorationCameraData, keys) == 16);
static_assert(offsetof(ExplorationCameraData, coverEnabled) == 124);
static_assert(offsetof(ExplorationCameraData, cover) == 136);
static_assert(offsetof(ExplorationCameraData, sideOffsetDistance) == 196);
static_assert(offsetof(ExplorationCameraData, upperMixCurve) == 216);
static_assert(offsetof(ExplorationCameraData, autoYaw) == 232);
static_assert(offsetof(ExplorationCameraData, speedRatioThreshold) == 236);
static_assert(offsetof(ExplorationCameraData, recentrePeakAngle) == 280);
static_assert(offsetof(ExplorationCameraData, autoPitch) == 284);
static_assert(offsetof(ExplorationCameraData, autoPitchSpeed) == 288);
static_assert(offsetof(ExplorationCameraData, overridePitchRatio) == 296);
static_assert(offsetof(ExplorationCameraData, overrideYawRatio) == 304);
static_assert(offsetof(ExplorationCameraData, lookInput) == 312);
static_assert(offsetof(ExplorationCameraData, pitchMinimum) == 352);
static_assert(offsetof(ExplorationCameraData, pitchMaximum) == 392);
static_assert(offsetof(ExplorationCameraData, inputMultiplierCurve) == 432);
static_assert(offsetof(ExplorationCameraData, limitResistanceCurve) == 448);
static_assert(offsetof(ExplorationCameraData, pitchInputDamping) == 464);
static_assert(offsetof(ExplorationCameraData, yawLimitsOff) == 472);
static_assert(offsetof(ExplorationCameraData, ceilingProbe) == 476);
static_assert(offsetof(ExplorationCameraData, ceilingPitchThreshold) == 480);
static_assert(offsetof(ExplorationCameraData, ceilingAttachPoint) == 500);
static_assert(offsetof(ExplorationCameraData, reserved516) == 516);
static_assert(offsetof(ExplorationCameraData, leaveRequest) == 520);
static_assert(offsetof(ExplorationCameraData, leaveTime) == 524);
static_assert(offsetof(ExplorationCameraData, leavePitchMinimum) == 532);
static_assert(offsetof(ExplorationCameraData, leaveCameraDataId) == 556);
static_assert(offsetof(ExplorationCameraData, tuning) == 560);
static_assert(offsetof(ExplorationCameraData, yawFollow) == 672);
static_assert(offsetof(ExplorationCameraData, yawFollowThreshold) == 676);
static_assert(offsetof(ExplorationCameraData, aligned) == 684);
static_assert(offsetof(ExplorationCameraData, alignedGroups) == 688);
static_assert(offsetof(ExplorationCameraData, reserved784) == 784);

/// Whether a record of `size` bytes (header included) holds the whole exploration block.
bool ExplorationCameraDataFits(uint32_t size);
/// The exploration block of a record of kind 8 (the size is the finder's to check).
const ExplorationCameraData* AsExplorationData(const CameraDataHeader* header);

}  // namespace zyn
