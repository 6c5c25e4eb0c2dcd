#pragma once
// Angle conversions and the world's up direction, as the 3D mover's files use them.
//
//   const float radians = degrees * bfx::flight::kDegreesToRadians;

#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx::flight {

inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kRadiansToDegrees = 57.29578f;

/// The system's up direction.
inline Vec3 WorldUp() {
  Vec3 up;
  GetUpVector(&up);
  return up;
}

}  // namespace bfx::flight
