#pragma once
// This frame's motion of an NPC's body as the locomotion reads it each frame (from the mover,
// the flyer, replication or the instance itself): its orientation, position and velocity, and
// what the mover said of navigation links and turns this frame.

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "game/npc/locomotion/NpcMotionState.h"

/// Ticks of the frame step (1/30 s) in a second: speeds per second over ticks.
inline constexpr float kNpcTicksPerSecond = 30.0f;

struct NpcMotionRecord {
  zyn::Quaternion orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  zyn::Vector3 position = {};
  zyn::Vector3 velocity = {};  ///< units per second
  /// Bits of `linkFlags`.
  static constexpr uint8_t kTraversingLink = 0x1;
  static constexpr uint8_t kTurnRequested = 0x2;
  static constexpr uint8_t kPendingJumpLink = 0x4;  ///< a link of kind 1 lies ahead
  float linkParam = 0.0f;
  uint8_t linkFlags = 0;
  NpcLinkTraversal link;  ///< the link the mover reported
};
