#pragma once
// How fast any instance moves, in world units per second: a player's from its player record,
// anything else's from its physics body. Bodies and players keep their velocities per 30 Hz
// frame.
//
//   if (zyn::InstanceSpeed(*crate) > 200.0f) ...   // flying at the NPC

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// Frames per second of the velocities that bodies and players keep.
inline constexpr float kMotionFramesPerSecond = 30.0f;

/// A player's movement velocity, else its body's, per second; zero without either.
Vector3 InstanceVelocity(Instance& instance);
/// The length of the body's velocity per second; 0 without a body.
float InstanceSpeed(Instance& instance);

}  // namespace zyn
