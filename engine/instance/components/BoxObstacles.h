#pragma once
// Planner obstacles of plain boxes and the class masks of owners' per-class switches: what
// the agent glue, unit obstacle markups and gameplay code submit to the planner.
//
//   bfx::ResourceHandle box;
//   zyn::SubmitBoxObstacle(&box, centre, angles, -halfExtents, halfExtents, &params);

#include <cstdint>

#include "bfx/planner/obstacles/ObstacleImpl.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"

namespace zyn {

inline constexpr uint32_t kClassSwitchCount = 16;
/// The parameters of an obstacle without its own.
inline constexpr uint32_t kAllObstacleLayers = 0xFFFFFFFFu;
inline constexpr float kDefaultObstaclePenalty = 15.0f;
inline constexpr uint32_t kAllObstacleClasses = 0xFFFF;

/// Bit i is switch i (each 0 or 1).
uint32_t PackBoolsToMask16(const uint8_t switches[kClassSwitchCount]);

/// The parameters of an obstacle without its own: every layer, penalty 15, every class.
bfx::ObstacleDat DefaultObstacleDat();

/// A planner obstacle of the box between the corners, turned by the angles about the centre;
/// `params` null: DefaultObstacleDat.
void SubmitBoxObstacle(bfx::ResourceHandle* out, const Vector3& centre, const Euler& angles, const Vector3& cornerMin,
                       const Vector3& cornerMax, const bfx::ObstacleDat* params);

}  // namespace zyn
