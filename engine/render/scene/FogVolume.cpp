/*
 * Adds weighted fog contributions into running sums; colour channels, both table forms and the
 * ramp go through one clamped byte step.
 */
#include "engine/render/scene/FogVolume.h"

#include <algorithm>
#include <cmath>

namespace zyn {

namespace {
constexpr float kByteLimit = 255.0f;

uint32_t AddScaledByte(uint32_t sum, float value, float weight) {
  // The fraction is dropped at every call: 10 plus 3 * 0.5 stores 11, and the same again stores
  // 12, not 13. Clamping comes before the cast because a negative float has no defined unsigned
  // value.
  return static_cast<uint32_t>(std::clamp(std::floor(float(sum) + value * weight), 0.0f, kByteLimit));
}
}  // namespace

uint32_t AddScaledColor(uint32_t sum, uint32_t color, float weight) {
  uint32_t out = 0;
  for (uint32_t shift = 0; shift < 24; shift += 8) {
    out |= AddScaledByte(sum >> shift & 0xFF, float(color >> shift & 0xFF), weight) << shift;
  }
  return out;
}

void AddScaledTable(uint8_t* sum, const uint8_t* table, float weight) {
  for (uint32_t i = 0; i < FogVolume::kTableSize; ++i) sum[i] = uint8_t(AddScaledByte(sum[i], float(table[i]), weight));
}

void AddRampTable(uint8_t* sum, float weight) {
  for (uint32_t i = 0; i < FogVolume::kTableSize; ++i) sum[i] = uint8_t(AddScaledByte(sum[i], float(i), weight));
}

float AddScaledDistance(float sum, float value, float weight) { return std::min(kFogDistanceLimit, sum + value * weight); }

}  // namespace zyn
