#pragma once
// How deep an instance stands in water: the player's current water volume gives the
// surface, a ray down from the surface finds the bottom when asked or when the instance is
// above it, and the object model classifies the result.
//
//   zyn::WaterDepthRecord record{halfHeight, /*forceTest=*/0};
//   uint32_t wet = zyn::ProbeWaterDepth(swimmer, record, zyn::kWaterProbeKeepBoth);

#include <cstdint>

namespace zyn {

class Instance;

/// No surface; and the surface height that means the whole world is under water.
inline constexpr float kNoWaterSurface = -16384000.0f;
inline constexpr float kEverywhereWater = 16384000.0f;
/// Object id of the water volumes a player's surface is read from.
inline constexpr uint32_t kWaterVolumeObjectId = 33;
/// Mode bits: the two depth fields keep the unprobed and the probed depth.
inline constexpr uint32_t kWaterProbeKeepBoth = 0x3;

/// The in-out record of a water probe.
struct WaterDepthRecord {
  float halfHeight;      ///< in: the probe reaches twice this below the surface
  uint8_t forceTest;     ///< in: cast the ray even when the instance is under the surface
  float depth;           ///< out: the depth before the ray (or the only one)
  float probedDepth;     ///< out: the depth after the ray
  float surfaceHeight;   ///< out
  uint32_t result;       ///< out: the classification
};

/// Fills the record and returns the object model's classification of the instance.
uint32_t ProbeWaterDepth(Instance& instance, WaterDepthRecord& record, uint32_t mode);

}  // namespace zyn
