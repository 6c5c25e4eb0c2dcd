#pragma once
// How a bike reads its 528-byte tuning record: each value by its byte offset (Tn is the
// float at offset n), with names for the offsets the drive model uses, and which of them a
// tuning blend moves.
//
//   float top = zyn::TuningValue(*tuning, zyn::bike_tuning::kTopSpeed);

#include <cstdint>
#include <cstring>

#include "game/components/vehicles/VehicleData.h"

namespace zyn {

namespace bike_tuning {

inline constexpr uint32_t kTopSpeed = 0;
inline constexpr uint32_t kSpeedThreshold = 4;
inline constexpr uint32_t kRevTorqueScale = 12;
inline constexpr uint32_t kMaxSteerLow = 16;
inline constexpr uint32_t kAllowedStates = 84;  ///< byte: 1 allows state 7, 2 state 9
inline constexpr uint32_t kGearRatios = 88;     ///< gears 1 to 6
inline constexpr uint32_t kReverseRatio = 112;
inline constexpr uint32_t kGearCount = 116;     ///< i32
inline constexpr uint32_t kReverseSpeed = 120;
inline constexpr uint32_t kIdleEngine = 124;
inline constexpr uint32_t kPeakEngine = 128;
inline constexpr uint32_t kMaxEngine = 132;
inline constexpr uint32_t kReverseEngine = 136;
inline constexpr uint32_t kRevStartEngine = 140;
inline constexpr uint32_t kRevTargetEngine = 144;
inline constexpr uint32_t kIdleTorque = 148;
inline constexpr uint32_t kPeakTorque = 152;
inline constexpr uint32_t kMaxTorque = 156;
inline constexpr uint32_t kDownshiftEngine = 160;
inline constexpr uint32_t kUpshiftEngine = 164;
inline constexpr uint32_t kShiftMode = 176;     ///< i32
inline constexpr uint32_t kReverseTorque = 192;
inline constexpr uint32_t kSlideBlendTime = 204;
inline constexpr uint32_t kSlideGrips = 208;    ///< longitudinal steered, lateral steered, longitudinal, lateral
inline constexpr uint32_t kWindowUpper = 224;
inline constexpr uint32_t kWindowLower = 228;
inline constexpr uint32_t kDonutBlendTime = 252;
inline constexpr uint32_t kDonutGrips = 256;
inline constexpr uint32_t kDonutSpeedLimit = 272;
inline constexpr uint32_t kDonutMassLimit = 320;
inline constexpr uint32_t kReadyThreshold = 432;
inline constexpr uint32_t kRevTime = 456;
inline constexpr uint32_t kBrakeHoldTime = 508;
inline constexpr uint32_t kWheelReplacements = 512;  ///< four 32-bit words
// The manoeuvres: slide, donut and wobble.
inline constexpr uint32_t kSlideRearLift = 200;      ///< added upward to a rear wheel's slide force
inline constexpr uint32_t kMaxLean = 180;           ///< degrees
inline constexpr uint32_t kLeanStiffness = 184;
inline constexpr uint32_t kLeanSpeedShare = 188;     ///< of the top speed; 0: no ramp
inline constexpr uint32_t kLeanTiltSteer = 196;      ///< steer ratio above which the ground tilts the upright
inline constexpr uint32_t kSlideLean = 232;          ///< degrees
inline constexpr uint32_t kDonutFrontForce = 236;
inline constexpr uint32_t kDonutRearForce = 240;
inline constexpr uint32_t kDonutFrontTime = 244;
inline constexpr uint32_t kDonutRearTime = 248;
inline constexpr uint32_t kDonutLean = 280;          ///< degrees, anchored
inline constexpr uint32_t kWobbleAmplitude = 288;    ///< degrees
inline constexpr uint32_t kWobbleCount = 292;
inline constexpr uint32_t kWobbleHalfPeriod = 296;
inline constexpr uint32_t kWobbleScaleDivisor = 300;
inline constexpr uint32_t kWobbleSteerLock = 304;    ///< wobble value above which steering is ignored
inline constexpr uint32_t kDonutAnchorOffset = 308;  ///< x, y, z
inline constexpr uint32_t kWobbleSpeed = 344;
inline constexpr uint32_t kDonutMassGrowth = 348;
/// Slide forces: front forward and up, rear side, forward and up; then the ramp, hold and
/// fade times, front before rear.
inline constexpr uint32_t kSlideFrontForward = 464;
inline constexpr uint32_t kSlideFrontUp = 468;
inline constexpr uint32_t kSlideRearSide = 472;
inline constexpr uint32_t kSlideRearForward = 476;
inline constexpr uint32_t kSlideRearUp = 480;
inline constexpr uint32_t kSlideFrontRamp = 484;
inline constexpr uint32_t kSlideRearRamp = 488;
inline constexpr uint32_t kSlideFrontHold = 492;
inline constexpr uint32_t kSlideRearHold = 496;
inline constexpr uint32_t kSlideFrontFade = 500;
inline constexpr uint32_t kSlideRearFade = 504;

}  // namespace bike_tuning

/// The float at a byte offset of the record (0 beyond it).
inline float TuningValue(const VehicleTuning& tuning, uint32_t offset) {
  float value = 0.0f;
  if (offset + sizeof value <= sizeof tuning) std::memcpy(&value, reinterpret_cast<const uint8_t*>(&tuning) + offset, sizeof value);
  return value;
}
/// The signed word at a byte offset (0 beyond it).
inline int32_t TuningInt(const VehicleTuning& tuning, uint32_t offset) {
  int32_t value = 0;
  if (offset + sizeof value <= sizeof tuning) std::memcpy(&value, reinterpret_cast<const uint8_t*>(&tuning) + offset, sizeof value);
  return value;
}
/// True for the offsets whose floats a tuning blend moves: every float before 384 but the
/// integer fields (84, 116, 176), and the listed fields from 384 on (not the wheel words).
bool IsBlendedTuningOffset(uint32_t offset);

}  // namespace zyn
