#pragma once
// What the facing activities keep: on the player, the aim twist's heading, target and active
// byte and the reaction orientation with the position it was taken at; in a state control's
// work area, the head and aim twist angles (radians) and the side the side probe steps to.
// Zeroed with their owners.

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct PlayerTwist {
  float heading = 0.0f;   ///< radians: the twist heading taken when the twist started
  float target = 0.0f;    ///< radians: the heading the twist aims at
  uint8_t active = 0;
  Quaternion reactionOrientation = {0.0f, 0.0f, 0.0f, 1.0f};
  Vector3 reactionReference = {};
};

struct TwistWorkArea {
  float head;
  float aim;
  float side;  ///< the side probe's side without entry 387: above 0 along her X axis, else against it
};

}  // namespace zyn
