#pragma once
// The path test that ends a throw preview's arc where it lands: the preview's own stepping
// (the velocity takes gravity and drag each step, then the position moves by it), each step's
// segment cast against the world; the first hit gives the step count, with the fraction of
// the step where it struck.
//
//   zyn::ThrowPathResult path = zyn::ThrowPathTest(start, velocity, -0.9492f, drag, 40, thrower);
//   if (path.landed) count = static_cast<int32_t>(std::ceil(path.steps));

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

struct ThrowPathResult {
  bool landed = false;
  float steps = 0.0f;    ///< steps taken to the landing, fractional
  Vector3 landing = {};  ///< the landing point
};

/// Collision flags of the path's casts.
inline constexpr uint32_t kThrowPathMask = 0x2418C7;

/// Steps the path from `start` with `velocity` per step, gravity along z and drag (clamped to
/// 0..1) per step, for `count` steps (none for a count of 0 or less); `ignore` is not hit.
ThrowPathResult ThrowPathTest(const Vector3& start, const Vector3& velocity, float gravity, float drag, int32_t count,
                              Instance* ignore);

}  // namespace zyn
