#pragma once
// Float-to-integer conversions for values that come from data or from the simulation: a value
// that is not a number gives 0 and one out of range gives the nearest end, so no conversion is
// ever undefined.

#include <cmath>
#include <cstdint>

namespace zyn {

/// The value truncated toward zero into an int32 (NaN: 0; beyond the range: its end).
inline int32_t TruncateToInt32(float value) {
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  if (!(value == value)) return 0;
  if (value >= kLimit) return INT32_MAX;
  if (value <= -kLimit) return INT32_MIN;
  return static_cast<int32_t>(std::trunc(value));
}

}  // namespace zyn
