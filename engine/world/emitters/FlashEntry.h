#pragma once
// A flash entry of an effect set's flash array (loaded data): the timing, colour, falloff and
// overlay of one screen flash. The set carries no count for the array; an entry is used only
// when it lies inside the set's resource.

#include <cstddef>
#include <cstdint>

namespace zyn {

/// A flash entry of an effect set (loaded data).
struct FlashEntry {
  static constexpr uint8_t kAllowed = 1u << 0;
  static constexpr uint8_t kAdditive = 1u << 0;
  static constexpr uint16_t kHoldForEver = 0xFFFF;

  uint8_t unread0 = 0;
  uint8_t allowFlags = 0;       // +1
  int16_t attackTime = 0;       // +2, frames
  uint32_t colour = 0;          // +4
  uint8_t unread8 = 0;
  int8_t effectId = 0;          // +9
  int16_t releaseTime = 0;      // +10, frames
  uint16_t holdTime = 0;        // +12, frames; kHoldForEver
  int16_t overlayStrength = 0;  // +14, x 128
  uint16_t distanceRadius = 0;  // +16
  int16_t lerpFactor = 0;       // +18, x 4096
  uint32_t overlayId = 0;       // +20
  float screenRadius = 0.0f;    // +24
  uint32_t quadTexture = 0;     // +28
  uint8_t additiveFlags = 0;    // +32
  uint8_t unread33[3] = {};
};
static_assert(sizeof(FlashEntry) == 36);
static_assert(offsetof(FlashEntry, allowFlags) == 1 && offsetof(FlashEntry, attackTime) == 2);
static_assert(offsetof(FlashEntry, colour) == 4 && offsetof(FlashEntry, effectId) == 9);
static_assert(offsetof(FlashEntry, releaseTime) == 10 && offsetof(FlashEntry, holdTime) == 12);
static_assert(offsetof(FlashEntry, overlayStrength) == 14 && offsetof(FlashEntry, distanceRadius) == 16);
static_assert(offsetof(FlashEntry, lerpFactor) == 18 && offsetof(FlashEntry, overlayId) == 20);
static_assert(offsetof(FlashEntry, screenRadius) == 24 && offsetof(FlashEntry, quadTexture) == 28);
static_assert(offsetof(FlashEntry, additiveFlags) == 32);

}  // namespace zyn
