#pragma once
// The walker's fixed numbers, shared by its motion and its steering: angles, shares of its
// top speed and reaches in unit lengths.

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx::walker {

inline constexpr float kRadiansToDegrees = 57.29578f;
inline constexpr float kDegreesToRadians = 0.017453292f;
/// Steps per second of the braking that a take-over's velocity must outlast.
inline constexpr float kStepsPerSecond = 30.0f;
/// The final facing is taken toward a point this many unit lengths ahead.
inline constexpr float kFacingReach = 10.0f;
/// A facing request at more than this share of the top speed may have to stop first.
inline constexpr float kTurnSpeedShare = 0.1f;
/// A rotation in place ends within this of its facing.
inline constexpr float kAlignedAngle = 0.08726647f;
/// Under this share of the top speed a braking walker is at rest ...
inline constexpr float kRestSpeedShare = 0.05f;
/// ... or under this speed in unit lengths per second.
inline constexpr float kRestSpeedUnits = 0.00001f;
/// A client-moved walker is pinned when its last positions lie within this share of its radius.
inline constexpr float kPinnedRadiusShare = 0.05f;
/// Accelerating ends past this share of the top speed or after this many seconds.
inline constexpr float kCruiseSpeedShare = 0.8f;
inline constexpr float kAccelerationTime = 3.0f;
/// A blocked walker slower than this (unit lengths per second) sets off anew.
inline constexpr float kBlockedSpeedUnits = 0.001f;
/// Corner margin of the corner list, in unit lengths.
inline constexpr float kCornerMargin = 0.1f;

/// The first two components, the third zero.
inline Vec3 Planar(const Vec3& v) { return {v.x, v.y, 0.0f}; }

/// Every component exactly zero.
inline bool IsZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace bfx::walker
