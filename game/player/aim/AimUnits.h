#pragma once
// The unit conversions of the aim, the meter and the combat reactions: frame units are
// thirtieths of a second, clocks count milliseconds, data angles are degrees.

namespace zyn::aim_units {

inline constexpr float kMsPerSecond = 1000.0f;
inline constexpr float kSecondsPerMs = 0.001f;
inline constexpr float kFramesPerSecond = 30.0f;
/// Milliseconds of one frame unit.
inline constexpr float kMsPerFrameUnit = kMsPerSecond / kFramesPerSecond;
inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kRadiansToDegrees = 57.29578f;

}  // namespace zyn::aim_units
