#pragma once
// The aim camera's data: the kind block of a camera data record of kind 9 (angles in
// degrees), its tuning profiles and the aim tuning block with the collision probe. The two
// pointer words are 32-bit data pointers, relocated with the record; the finder checks that
// they and the profile count stay inside the record before any controller reads them.
//
//   if (zyn::AimCameraDataFits(*header, size)) data = zyn::AsAimData(header);
//   const zyn::AimTuningProfile& p = zyn::AimProfile(*data, data->profileIndex);

#include <cstddef>
#include <cstdint>

#include "engine/camera/controllers/exploration/ExplorationCameraData.h"
#include "engine/core/Ptr32.h"

namespace zyn {

struct CameraDataHeader;

/// One tuning profile (316 bytes); degrees where angles.
struct AimTuningProfile {
  float distanceRate, distanceMax, distanceMin;
  float offsetXRate, offsetXMax, offsetXMin;
  float offsetZRate, offsetZMax, offsetZMin;
  float pitchBaseSpeed, pitchTopSpeed, pitchRampTime, pitchShaping, pitchMax, pitchMin;
  float yawBaseSpeed, yawTopSpeed, yawRampTime, yawShaping;
  uint8_t yawLimited;
  uint8_t pad77[3];
  float yawLimitMax, yawLimitMin;
  uint8_t yawLimitsRelative;
  uint8_t pad89[3];
  float fieldOfViewRate, fieldOfViewMax, fieldOfViewMin;
  uint8_t yawSpeedCurve[32];
  uint8_t yawAccelCurve[32];
  uint8_t yawTopCurve[32];
  uint8_t pitchSpeedCurve[32];
  uint8_t pitchAccelCurve[32];
  uint8_t pitchTopCurve[32];
  float yawSpringFrequency, yawSpringDamping;
  float pitchSpringFrequency, pitchSpringDamping;
  uint8_t notRead[4];
};
static_assert(sizeof(AimTuningProfile) == 316);
static_assert(offsetof(AimTuningProfile, yawLimited) == 76);
static_assert(offsetof(AimTuningProfile, yawLimitsRelative) == 88);
static_assert(offsetof(AimTuningProfile, fieldOfViewRate) == 92);
static_assert(offsetof(AimTuningProfile, yawSpeedCurve) == 104);
static_assert(offsetof(AimTuningProfile, pitchSpeedCurve) == 200);
static_assert(offsetof(AimTuningProfile, yawSpringFrequency) == 296);

/// The collision probe configuration (inside the aim tuning block).
struct AimProbeConfig {
  uint8_t enabled;
  uint8_t pad1[3];
  float radius;
  float secondRadius;
  int32_t thirdAttach, secondAttach, firstAttach;
  float pullInStep, pullInDivisor, recoveryStep, recoveryDivisor;
  uint8_t swing;
  uint8_t pad41[3];
  float swingFactors[3];
};
static_assert(sizeof(AimProbeConfig) == 56);
static_assert(offsetof(AimProbeConfig, pullInStep) == 24 && offsetof(AimProbeConfig, swing) == 40);

/// The aim tuning block the data's pointer names (128 bytes).
struct AimTuningBlock {
  float stored[4];
  uint8_t curve[32];
  uint8_t reserved48[24];
  AimProbeConfig probe;
};
static_assert(sizeof(AimTuningBlock) == 128 && offsetof(AimTuningBlock, probe) == 72);

/// The kind block (632 bytes).
struct AimCameraData {
  int32_t attachPoint;
  float basePitch;  ///< degrees
  float worldYaw;   ///< degrees
  FramingKeyData setM, setL, setH;
  uint8_t curveMH[8];
  uint8_t curveLM[8];
  AimTuningProfile defaultProfile;
  Ptr32<const AimTuningBlock> tuning;
  uint8_t reserved456[60];
  /// Distance input, offset-x input, offset-z input, pitch control, yaw control, field of
  /// view input (non-zero = on).
  uint8_t switches[6];
  uint8_t reserved522[58];
  uint8_t signs[2];  ///< reverse yaw, reverse pitch
  uint8_t pad582[2];
  uint8_t stored584;
  uint8_t pad585[3];
  float stored588;
  float stored592;  ///< degrees
  uint32_t profileIndex;
  uint32_t assistProfileIndex;  ///< profile mode 1
  uint32_t turnProfileIndex;    ///< profile mode 4
  uint8_t secondaryCurve[16];
  uint32_t profileCount;
  Ptr32<const AimTuningProfile> profiles;
};
static_assert(sizeof(AimCameraData) == 632);
static_assert(offsetof(AimCameraData, setM) == 12 && offsetof(AimCameraData, setL) == 48 &&
              offsetof(AimCameraData, setH) == 84);
static_assert(offsetof(AimCameraData, curveMH) == 120 && offsetof(AimCameraData, defaultProfile) == 136);
static_assert(offsetof(AimCameraData, tuning) == 452 && offsetof(AimCameraData, switches) == 516);
static_assert(offsetof(AimCameraData, signs) == 580 && offsetof(AimCameraData, stored584) == 584);
static_assert(offsetof(AimCameraData, profileIndex) == 596 && offsetof(AimCameraData, secondaryCurve) == 608);
static_assert(offsetof(AimCameraData, profileCount) == 624 && offsetof(AimCameraData, profiles) == 628);

/// Whether a record of `size` bytes at `header` holds the whole aim block, and its tuning
/// block and profile array (when named) lie inside the record, aligned.
bool AimCameraDataFits(const CameraDataHeader& header, uint32_t size);
/// The aim block of a record of kind 9 (checked by the finder).
const AimCameraData* AsAimData(const CameraDataHeader* header);
/// The profile of an index; the default profile for an index at or past the count.
const AimTuningProfile& AimProfile(const AimCameraData& data, uint32_t index);

}  // namespace zyn
