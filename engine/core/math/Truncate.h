#pragma once
// Conversions of values read from data to integers that stay defined for every input: NaN
// gives 0, values beyond the integer range give its nearest end.
//
//   int32_t amount = zyn::TruncateSaturated(curveValue);   // 2.9 -> 2, -2.9 -> -2
//   int32_t sum = zyn::SaturateToInt32(int64_t{health} - damage);

#include <cmath>
#include <cstdint>
#include <limits>

namespace zyn {

/// Truncation toward zero, saturated at the ends of int32_t; NaN gives 0.
inline int32_t TruncateSaturated(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

/// Truncation toward zero as the x86 conversion gives it: NaN and values outside int32_t
/// give 0x80000000 (the "integer indefinite"), so data read on any machine converts alike.
inline int32_t TruncateX86(float value) {
  if (!(value > -2147483904.0f && value < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

/// The same for a 64-bit result: NaN and values outside int64_t give 0x8000000000000000.
inline int64_t TruncateX86To64(float value) {
  if (!(value >= -9223372036854775808.0f && value < 9223372036854775808.0f)) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

/// A 64-bit value clamped into int32_t.
inline int32_t SaturateToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

/// Milliseconds of a duration in seconds from data; negative and NaN durations give 0.
inline uint32_t SecondsToMsSaturated(float seconds) {
  const int32_t ms = TruncateSaturated(seconds * 1000.0f);
  return ms > 0 ? static_cast<uint32_t>(ms) : 0;
}

}  // namespace zyn
