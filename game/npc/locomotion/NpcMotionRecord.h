#pragma once
// This frame's motion of an NPC's body as the locomotion reads it each frame (from the mover,
// the flyer, replication or the instance itself): its orientation, position and velocity.

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

/// Ticks of the frame step (1/30 s) in a second: speeds per second over ticks.
inline constexpr float kNpcTicksPerSecond = 30.0f;

struct NpcMotionRecord {
  zyn::Quaternion orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  zyn::Vector3 position = {};
  zyn::Vector3 velocity = {};  ///< units per second
};
