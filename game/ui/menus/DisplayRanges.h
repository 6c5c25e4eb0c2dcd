#pragma once
// The ranges of the display settings the option and calibration screens show as sliders, and
// how a value is held to its range and shown as a share of it.
//
//   bool clamped = false;
//   const float b = zyn::ClampIntoRange(stored, zyn::kMinBrightness, zyn::kMaxBrightness, clamped);
//   slider = zyn::RangePercent(b, zyn::kMinBrightness, zyn::kMaxBrightness);

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zyn {

inline constexpr float kMinBrightness = 0.7f;
inline constexpr float kMaxBrightness = 1.25f;
inline constexpr float kMinContrast = 0.1f;
inline constexpr float kMaxContrast = 1.0f;
inline constexpr float kMinSafeFrame = 0.85f;
inline constexpr float kMaxSafeFrame = 1.0f;
inline constexpr float kPercent = 100.0f;

/// The value inside its range, and whether it had to be moved there. A value that is not a
/// number (a broken save) is no setting: the range's low end stands for it.
inline float ClampIntoRange(float value, float low, float high, bool& clamped) {
  const float sound = std::isnan(value) ? low : std::clamp(value, low, high);
  clamped = sound != value;
  return sound;
}

/// The share of the range below the value, in whole percent (cut, not rounded).
inline int32_t RangePercent(float value, float low, float high) {
  return static_cast<int32_t>((value - low) * kPercent / (high - low));
}

/// The share of the range below the value, in whole percent rounded half up.
inline int32_t RoundedRangePercent(float value, float low, float high) {
  return static_cast<int32_t>(std::max(0.0f, (value - low) * kPercent / (high - low) + 0.5f));
}

}  // namespace zyn
