#pragma once
// What the player keeps for her animation graph's value getters and that no other record of
// hers holds yet: the class of the markup she attaches to, where her jump aims, the stamps of
// her leaving cover, her movement goals by source with the jump-landing goal and the ride
// acceleration, and controller 0's in-air timers. The traversal, cover and movement code
// writes them; the getters only read them.
//
//   player.graphInputs.attachTargetClass = 0x40000000;   // a ledge
//   player.graphInputs.inAirStartMs = playMs;            // a flight begins

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct PlayerGraphInputs {
  /// Movement goal sources: controlled, automatic, ride, unexpected.
  static constexpr uint32_t kGoalKinds = 4;

  /// The single markup class bit picked from the flags of the markup she attaches to.
  uint32_t attachTargetClass = 0;
  Vector3 jumpTargetPosition = {};
  Quaternion jumpTargetRotation = {0.0f, 0.0f, 0.0f, 1.0f};
  /// When she last left crouch cover and standing (wall) cover; 0 until she does.
  int32_t leftCrouchCoverMs = 0;
  int32_t leftWallCoverMs = 0;
  Vector3 goalVectors[kGoalKinds] = {};
  Vector3 jumpLandingGoal = {};
  Vector3 rideAcceleration = {};
  /// Controller 0's in-air timers (play ms): the flight's start (0: never), the pauses within
  /// it, and when her velocity was last set directly.
  uint32_t inAirStartMs = 0;
  uint32_t inAirPauseMs = 0;
  uint32_t inAirCutOffMs = 0;
};

}  // namespace zyn
