#pragma once
// The two vertical corrections of the player's root that run after physics each frame: the
// drop that lets her planted limbs reach their goals (a damped spring toward the height the
// lowest limb asks for) and the following of the height of what carries her (the HUD's height
// follower). The post-physics placement adds both to her vertical offset.
//
//   const float v = delta.z + player.UpdateHeightFollow(p) + player.UpdateRootDrop(p);
//   player.ResetHeightFollow();   // after a teleport

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/player/services/camera/PlayerHeightFollow.h"

namespace zyn {

class GenericLimbLockController;

/// The implicit damped spring of the root drop.
struct RootDropSpring {
  /// The largest drop in either direction.
  static constexpr float kMaxDrop = 200.0f;

  /// Starts the spring at `height` when it is not active.
  void Begin(float height);
  /// One implicit step of frame step `g` toward `target` (frequency in cycles per second at
  /// 30 frames, damping ratio); answers the drop below `z`, within +-kMaxDrop. A step that is
  /// not positive keeps the state and answers the last drop.
  float Step(float z, float target, float g, float frequency, float damping);
  /// Inactive, no drop.
  void Stop() {
    active = 0;
    lastDrop = 0.0f;
  }

  float previousTarget = 0.0f;
  float height = 0.0f;
  float velocity = 0.0f;
  float lastDrop = 0.0f;
  uint8_t active = 0;
};

/// What one limb lock offers the root drop.
struct LimbDropReading {
  Vector3 goal;       ///< where the limb must reach
  Vector3 contact;    ///< where the limb reaches now
  int32_t kindWord;   ///< the first word of its definition
};
/// A lock that counts for the drop: enabled, its definition asks for the drop (bit 2), and
/// it holds a goal it is planted on. False leaves `out` alone.
bool ReadLimbDrop(const GenericLimbLockController& lock, LimbDropReading* out);

/// The player's root adaptation state.
struct RootAdaptation {
  /// A carrier rising more than this in one step stops both corrections.
  static constexpr float kMaxCarrierRise = 20.0f;
  /// The root drop waits while the follower moves faster than this.
  static constexpr float kMaxFollowerVelocity = 1.0f;
  /// The instance counts as unmoved by the physics within this height.
  static constexpr float kSettledHeight = 0.01f;

  /// Limb locks read for the drop at most.
  static constexpr uint32_t kMaxLimbs = 16;

  /// The drop of a frame that runs it: the root height the lowest limb asks for (instance
  /// height `z` plus how far its goal lies below where it reaches), ignored when deeper than
  /// `deepest`, and the spring's step toward it from `start` (the physics result's height)
  /// with frame step `g`. 0 while no limb asks and the spring rests.
  float Drop(float z, float start, const LimbDropReading* limbs, uint32_t count, float deepest, float g, float frequency,
             float damping);

  RootDropSpring spring;
  int32_t lowestLimbKind = 0;  ///< the chosen limb's definition word
  Vector3 lowestLimbGoal = {};
  HeightFollower follower;
  uint8_t followerEnabledSource = 0;  ///< copied into the follower every frame
  uint8_t limbDropAlways = 0;         ///< runs the limb drop without a link
  uint8_t blocked = 0;                ///< disables both corrections
};

}  // namespace zyn
