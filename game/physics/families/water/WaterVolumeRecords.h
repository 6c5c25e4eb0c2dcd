#pragma once
// The stored records of a water volume: the placement's water data (to +328) and the 28-byte
// saved state. Both are read through checked readers that refuse short data and leave their
// output untouched.
//
//   zyn::WaterVolumeData data;
//   const char* why = nullptr;
//   if (!zyn::ReadWaterVolumeData(bytes, &data, &why)) Log("water: %s", why);

#include <cstddef>
#include <cstdint>
#include <span>

namespace zyn {

/// The placement data of a water volume (little-endian).
struct WaterVolumeData {
  static constexpr uint8_t kHorizontalCurrent = 0x01;  ///< flags66: the current never pushes up or down
  static constexpr uint8_t kCounted = 0x04;            ///< flags66: counted among the flagged volumes
  static constexpr uint8_t kWaveFlag = 0x10;           ///< flags66
  static constexpr uint8_t kSecondSetup = 0x01;        ///< flags96: also the swimmers' first swim value

  uint8_t reserved00[18];
  uint16_t surfaceValue;     ///< +18
  uint8_t reserved20[8];
  float initialLevel;        ///< +28 below 0: no level; above 0: the level above the base height
  int16_t currentFrom;       ///< +32 marker ids (0 or below: none)
  int16_t currentTo;         ///< +34
  float currentStrength;     ///< +36
  float currentRadius;       ///< +40 full strength within it (0 or below: everywhere)
  uint16_t waveScale;        ///< +44
  int16_t wavePeriod;        ///< +46
  float waveValue;           ///< +48
  float buoyancy;            ///< +52 in thousandths: floating bodies' buoyancy
  float firstDrag;           ///< +56
  float secondDrag;          ///< +60
  uint16_t placementWord;    ///< +64
  uint8_t flags66;           ///< +66
  uint8_t reserved67;
  float boxHalfExtents[3];   ///< +68 the box bodies float in, about the owner (0: no box)
  uint8_t reserved80[16];
  uint8_t flags96;           ///< +96
  uint8_t reserved97[231];
  uint8_t hasCurrents;      ///< +328 non-zero: the volume flows along its current curves
  uint8_t reserved329[3];
};
static_assert(sizeof(WaterVolumeData) == 332);
static_assert(offsetof(WaterVolumeData, surfaceValue) == 18 && offsetof(WaterVolumeData, initialLevel) == 28);
static_assert(offsetof(WaterVolumeData, currentFrom) == 32 && offsetof(WaterVolumeData, currentStrength) == 36);
static_assert(offsetof(WaterVolumeData, waveScale) == 44 && offsetof(WaterVolumeData, waveValue) == 48);
static_assert(offsetof(WaterVolumeData, buoyancy) == 52 && offsetof(WaterVolumeData, secondDrag) == 60);
static_assert(offsetof(WaterVolumeData, placementWord) == 64 && offsetof(WaterVolumeData, flags66) == 66);
static_assert(offsetof(WaterVolumeData, boxHalfExtents) == 68);
static_assert(offsetof(WaterVolumeData, flags96) == 96 && offsetof(WaterVolumeData, hasCurrents) == 328);
/// The bytes a placement's water data must hold: up to its last field.
inline constexpr uint32_t kWaterVolumeDataBytes = offsetof(WaterVolumeData, hasCurrents) + 1;

/// The saved state of a water volume (query 23, evControlSaveData); heights are above the base.
struct WaterVolumeSave {
  uint32_t stateFlags;
  float level;
  float targetLevel;
  float levelRate;
  int16_t currentFrom;
  int16_t currentTo;
  float currentStrength;
  float currentRadius;
};
static_assert(sizeof(WaterVolumeSave) == 28);
static_assert(offsetof(WaterVolumeSave, currentFrom) == 16 && offsetof(WaterVolumeSave, currentRadius) == 24);

/// The water data: false (out untouched) for fewer than 329 bytes or a value the volume
/// computes with that is not finite; *why says which. Bytes past +328 are not read.
bool ReadWaterVolumeData(std::span<const std::byte> bytes, WaterVolumeData* out, const char** why);
/// The saved state: false (out untouched) unless the data is exactly 28 bytes of finite values.
bool ReadWaterVolumeSave(std::span<const std::byte> bytes, WaterVolumeSave* out, const char** why);

}  // namespace zyn
