#pragma once
// What an NPC's movement, cover and squad commands keep: the copy of the mover's tuning the
// speed mode and the movement profiles write, the current profile and speed mode, the cover
// it holds and may not take again yet, and its squad-follow state.

#include <cstdint>

#include "engine/core/math/Vector.h"

/// The mover's tuning as the NPC writes it: the desired speed, the turn rate (degrees per
/// second) and the further values the definition feeds, named by the definition offsets that
/// supply them when running.
struct NpcMoverTuning {
  float desiredSpeed = 0.0f;
  float profileValue = 0.0f;  ///< written only by movement profiles
  float turnRate = 0.0f;
  float value0E0 = 0.0f;
  float value0E8 = 0.0f;
  float value118 = 0.0f;
  float value124 = 0.0f;
  float value148 = 0.0f;
  float value0FC = 0.0f;
  float value10C = 0.0f;
  float value104 = 0.0f;
  bool operator==(const NpcMoverTuning&) const = default;
};

struct NpcCommandState {
  /// Values of `speedOverride`.
  static constexpr int32_t kOverrideRun = 1;
  static constexpr int32_t kOverrideWalk = 2;
  static constexpr int32_t kNoProfile = -1;

  NpcMoverTuning moverTuning;
  bool hasTuning = false;  ///< the mover's tuning has been copied in
  int32_t movementProfile = kNoProfile;
  int32_t speedOverride = 0;  ///< kOverrideRun, kOverrideWalk, else none
  bool walkMode = false;
  bool speedBoost = false;
  bool facingPoint = false;       ///< the mover faces a point
  bool idleActionFlag = false;    ///< refreshed from the animation data before a profile is chosen
  bool followsPath = false;       ///< the locomotion orders its mover along a path
  bool locomotionMoveFlag = false;  ///< the locomotion's own leave to move
  bool pushed = false;            ///< the locomotion was pushed; the next start takes its velocity
  zyn::Vector3 startVelocity = {};
  bool hasStartVelocity = false;
  // Cover.
  bool coverReserved = false;
  uint32_t coverReuseUntil = 0;  ///< game milliseconds: the last cover may not be taken before
  // Squad.
  bool squadFollow = false;
  bool squadFollowRefused = false;
  uint32_t squadJoinTime = 0;
  // Counters the run's summary reads.
  uint32_t moveOrders = 0;      ///< orders handed to the mover
  uint32_t suspendedOrders = 0;  ///< orders kept for later while the mover was not running
};
