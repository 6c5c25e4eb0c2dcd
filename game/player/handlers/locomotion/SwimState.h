#pragma once
// What the player keeps while she swims: the lean tilt that follows the water surface, the
// extra speed the stick asks for beyond the animation's own, the velocity she wants, the air
// she has left and the fast-water override game code may set.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct PlayerSwimState {
  float tilt = 0.0f;              ///< current lean tilt (radians)
  float tiltTarget = 0.0f;        ///< the tilt it moves toward
  float tiltStep = 0.0f;          ///< the last frame's change of the tilt
  float extraSpeedTarget = 0.0f;  ///< the speed beyond the animation's the stick asks for
  float extraSpeed = 0.0f;        ///< that speed as it follows its target
  Vector3 desiredVelocity = {};   ///< the swim velocity she wants (or its direction)
  float airLeft = 0.0f;           ///< frames of air; below 0 she is drowning
  uint8_t fastWaterOverridden = 0;  ///< 1: fastWater stands for the volume's own flag
  uint8_t fastWater = 0;
};

}  // namespace zyn
