#pragma once
// Choosing a throw that reaches its target: a launch velocity for each of up to three speeds,
// kept when the gameplay trajectory simulation ends near the target.
//
//   zyn::Vector3 v = zyn::SolveThrow(hand, target, {8, 12, 16}, gravity, 1.5f);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// The trajectory check's step count and limit.
inline constexpr uint32_t kReachSteps = 10;
inline constexpr float kReachLimit = 5000.0f;

/// True when the trajectory {start, velocity, value, 5000} ends within `radius` of the target.
bool ArcReachesTarget(const Vector3& start, const Vector3& target, const Vector3& velocity, float value, float radius);

struct ThrowSpeeds {
  float first, second, third;
};

/// The first speed's launch velocity when it reaches; else the second's, then the third's
/// (each tried only when it differs from the first); else the first's after all.
Vector3 SolveThrow(const Vector3& start, const Vector3& target, const ThrowSpeeds& speeds, float gravity,
                   float radius);

}  // namespace zyn
