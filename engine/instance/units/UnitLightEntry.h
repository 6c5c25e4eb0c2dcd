#pragma once
// One entry of a unit's light table (in its settings): the authored state of a light
// control that placed lights reference by {unit id, index}, and its current values, which
// the world's light blends write each light step.

#include <cstddef>
#include <cstdint>

namespace zyn {

struct UnitLightEntry {
  /// Bits of `flags`.
  static constexpr uint8_t kSwitchDriven = 0x1;
  static constexpr uint8_t kAddedByController = 0x2;
  static constexpr uint8_t kLitNow = 0x4;
  static constexpr uint8_t kSwitchState = 0x8;
  /// `switchMode` values; any other is always lit.
  static constexpr uint32_t kLitWhileSwitchSet = 0;
  static constexpr uint32_t kLitWhileSwitchClear = 1;

  uint8_t reserved0[4];
  uint8_t authoredOn;          // +4
  uint8_t flags;               // +5
  uint8_t reserved6[2];
  float authoredIntensity;     // +8
  float authoredRange;         // +12
  uint32_t switchMode;         // +16
  uint8_t reserved20[2];
  uint16_t controllerId;       // +22
  float currentIntensity;      // +24
  float currentRange;          // +28
  float currentOn;             // +32
};
static_assert(sizeof(UnitLightEntry) == 36);
static_assert(offsetof(UnitLightEntry, authoredOn) == 4 && offsetof(UnitLightEntry, authoredIntensity) == 8);
static_assert(offsetof(UnitLightEntry, switchMode) == 16 && offsetof(UnitLightEntry, controllerId) == 22);
static_assert(offsetof(UnitLightEntry, currentIntensity) == 24 && offsetof(UnitLightEntry, currentOn) == 32);

}  // namespace zyn
