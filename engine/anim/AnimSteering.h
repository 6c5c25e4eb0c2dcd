#pragma once
// The animation system's global steering direction: one vector, in the steered character's own
// frame, that direction-driven animation reads. The player's rope orientation writes it.
//
//   zyn::AnimSteeringDirection() = localDirection;

#include "engine/core/math/Vector.h"

namespace zyn {

/// The steering direction; zero until something steers.
inline Vector3& AnimSteeringDirection() {
  static Vector3 direction = {};
  return direction;
}

}  // namespace zyn
