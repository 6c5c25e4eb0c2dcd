#pragma once
// The clipping set of a weapon's data record: the body line of each side (start, end and the
// crouch and standing-cover offsets, in her frame), the sphere radius, the lowest aim pitches,
// the aim probes of each stance and side, and the pitch probe's length, the fire-disable
// difference and the pitch rate. Read by byte offset from the loaded record; a record too
// short to hold the set has none (the weapon clips nothing).
//
//   zyn::WeaponClipData w;
//   if (zyn::WeaponClipData::Read(bytes, size, &w)) radius = w.radius;

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct WeaponClipData {
  // Byte offsets in the weapon data record.
  static constexpr uint32_t kBodyLines = 664;
  static constexpr uint32_t kBodyLineSize = 48;
  static constexpr uint32_t kRadius = 760;
  static constexpr uint32_t kLowestPitchStanding = 764;
  static constexpr uint32_t kLowestPitchCrouching = 768;
  static constexpr uint32_t kAimProbes = 772;  ///< standing at 772, crouching at 852
  static constexpr uint32_t kAimProbeSetSize = 80;
  static constexpr uint32_t kAimProbeSideSize = 36;
  static constexpr uint32_t kAimProbePitch = 72;   ///< within a stance's set
  static constexpr uint32_t kAimProbeLength = 76;
  static constexpr uint32_t kPitchProbeLength = 932;
  static constexpr uint32_t kFireDisableDifference = 936;
  static constexpr uint32_t kPitchRate = 940;
  static constexpr uint32_t kEnd = 944;
  static_assert(kBodyLines + 2 * kBodyLineSize == kRadius);
  static_assert(kAimProbes + 2 * kAimProbeSetSize == kPitchProbeLength);
  static_assert(2 * kAimProbeSideSize + 8 == kAimProbeSetSize);

  enum Stance : uint32_t { kStanding = 0, kCrouching = 1 };

  struct BodyLine {
    Vector3 start, end, crouchOffset, standingOffset;
  };
  struct AimProbe {
    Vector3 muzzle, origin, standingOffset;
  };

  /// False (out untouched) when `bytes` is null or `size` is below kEnd.
  static bool Read(const uint8_t* bytes, uint32_t size, WeaponClipData* out);

  BodyLine lines[2];             ///< by side: [1] when entry 439 of controller 3 holds
  float radius;
  float lowestPitch[2];          ///< degrees, by stance
  AimProbe probes[2][2];         ///< by stance, then side
  float probePitch[2];           ///< degrees, by stance
  float probeLength[2];
  float pitchProbeLength;
  float fireDisableDifference;   ///< degrees
  float pitchRate;               ///< degrees per second
};

}  // namespace zyn
