#pragma once
// The loaded records of a vehicle: one 32-byte definition per wheel (suspension, grips,
// brake, drive and the steered flag) and the 528-byte tuning record of the vehicle's object
// data. Read in place.
//
//   const zyn::WheelDefinition& front = *wheels[0];
//   float grip = front.longitudinalGrip;

#include <cstddef>
#include <cstdint>

namespace zyn {

/// One wheel (32 bytes). The seven floats are the values a tuning blend moves between.
struct WheelDefinition {
  /// Bits of `flags`.
  static constexpr uint32_t kSteered = 0x1;
  static constexpr uint32_t kSteerSign = 0x2;
  static constexpr uint32_t kBlendedValues = 7;

  float suspensionLength;   ///< +0 D0 rest length
  float longitudinalGrip;   ///< +4 D1
  float lateralGrip;        ///< +8 D2
  float brakeValue;         ///< +12 D3
  float skidValue;          ///< +16 D4 longitudinal value while skidding
  float driveFactor;        ///< +20 D5
  float suspensionFrequency;  ///< +24 D6
  uint32_t flags;           ///< +28

  /// D0 to D6 by index.
  float Value(uint32_t index) const { return (&suspensionLength)[index]; }
};
static_assert(sizeof(WheelDefinition) == 32);
static_assert(offsetof(WheelDefinition, flags) == 28);

/// The tuning record (528 bytes); the fields the vehicle base reads are named, the bike's
/// reading of the rest is its own.
struct VehicleTuning {
  uint8_t unused0[16];
  float copiedValue;   ///< +16 copied into the vehicle at construction
  uint8_t unused1[12];
  float dragFactor;    ///< +32
  float liftFactor;    ///< +36
  uint8_t unused2[24];
  float maxTiltDegrees;  ///< +64 the upright joint's maximum tilt
  uint8_t bikeFields[460];
};
static_assert(sizeof(VehicleTuning) == 528);
static_assert(offsetof(VehicleTuning, dragFactor) == 32);
static_assert(offsetof(VehicleTuning, maxTiltDegrees) == 64);

}  // namespace zyn
