#pragma once
// Scalar helpers shared by the math code and gameplay: comparisons, clamps, safe inverse
// trigonometry, the fast arc tangent and time-unit conversions.
//
//   float speed = zyn::ClampFloat(requested, 0.0f, maxSpeed);
//   float angle = zyn::FastAtan2(dir.y, dir.x);   // about 1e-6 rad from atan2, single precision

#include <cstdint>

namespace zyn {

inline constexpr float kPi = 3.14159265f;
inline constexpr float kHalfPi = 1.57079633f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kRadiansPerDegree = 0.017453292f;
/// A whole, in percent.
inline constexpr float kPercent = 100.0f;

/// The smaller of *a and *b; *a when equal or unordered.
float MinFloat(const float* a, const float* b);
/// The larger of *a and *b; *a when equal or unordered.
float MaxFloat(const float* a, const float* b);
/// The largest of three.
float MaxOf3(const float* a, const float* b, const float* c);
/// |v|.
float AbsFloat(float v);
/// 1 for a non-negative value (zero included), -1 otherwise.
float SignOf(float v);
/// max(low, min(high, value)).
float ClampFloat(float value, float low, float high);
/// max(*low, min(*high, *value)).
float ClampFloatRef(const float* value, const float* low, const float* high);
/// max(*low, min(*high, *value)); *low when *low > *high.
int32_t ClampIntRef(const int32_t* value, const int32_t* low, const int32_t* high);
/// |a - b| < 0.001.
bool NearlyEqual(float a, float b);
/// |a - b| < 0.00001, or <= 0.00001 when b is the smaller.
bool NearlyEqualFine(float a, float b);
/// acos of v clamped to [-1, 1].
float SafeAcos(float v);
/// asin of v clamped to [-1, 1].
float SafeAsin(float v);
/// Single-precision atan2 by the eight-term arctangent polynomial; FastAtan2(0, 0) is 0.
float FastAtan2(float y, float x);
/// seconds * 1000 truncated towards zero, saturated to the int32 range (NaN gives 0).
int32_t SecondsToMilliseconds(float seconds);
/// milliseconds * 0.001.
float MillisecondsToSeconds(uint32_t milliseconds);

}  // namespace zyn
