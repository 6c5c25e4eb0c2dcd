#pragma once
// Voice travels and mixes as 16-bit signed little-endian mono samples.

#include <cstddef>
#include <cstdint>

namespace zyn {

inline constexpr size_t kVoiceSampleBytes = 2;

inline int16_t LoadVoiceSample(const uint8_t* at) {
  return static_cast<int16_t>(static_cast<uint16_t>(at[0] | at[1] << 8));
}

inline void StoreVoiceSample(uint8_t* at, int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  at[0] = static_cast<uint8_t>(bits & 0xFF);
  at[1] = static_cast<uint8_t>(bits >> 8);
}

}  // namespace zyn
