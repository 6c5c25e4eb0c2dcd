#pragma once
// A fog volume the camera is in, as game code hands it to the current render scene, and
// the saturating sums the scene accumulates the volumes with.

#include <cstdint>

namespace zyn {

struct FogVolume {
  static constexpr uint32_t kTableSize = 256;

  uint32_t enabled = 0;
  uint32_t color = 0;  ///< packed A8R8G8B8
  float start = 0.0f;
  float end = 0.0f;
  uint8_t tableA[kTableSize] = {};
  float secondStart = 0.0f;
  float secondEnd = 0.0f;
  uint8_t tableB[kTableSize] = {};
};

/// The largest float, where the fog distance sums stop.
inline constexpr float kFogDistanceLimit = 3.4028235e38f;

/// sum + colour * weight for red, green and blue, each rounded down and clamped to 255; the
/// alpha becomes 0.
uint32_t AddScaledColor(uint32_t sum, uint32_t color, float weight);
/// sum[i] += table[i] * weight, each rounded down and clamped to 255.
void AddScaledTable(uint8_t* sum, const uint8_t* table, float weight);
/// sum[i] += i * weight, each rounded down and clamped to 255.
void AddRampTable(uint8_t* sum, float weight);
/// sum + value * weight, clamped to kFogDistanceLimit.
float AddScaledDistance(float sum, float value, float weight);

}  // namespace zyn
