#pragma once
// What the player keeps for her animation graph's value getters and that no other record of
// hers holds yet: the class of the markup she attaches to, where her jump aims, the stamps of
// her leaving cover, her movement goals by source with the jump-landing goal and the ride
// acceleration, controller 0's in-air timers, her facing goal's measures, the committed
// target record and what her rope tugs at. The traversal, cover and movement code
// writes them; the getters only read them.
//
//   player.graphInputs.attachTargetClass = 0x40000000;   // a ledge
//   player.graphInputs.inAirStartMs = playMs;            // a flight begins

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "game/player/traversal/targets/TraversalTargetRecord.h"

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
  /// Her facing goal as her facing update leaves it: the goal's angle off her facing, the
  /// facing speed (z: the turn rate), the last big angle, the time since it and the angle
  /// turned since the turn began; radians.
  float facingGoalAngle = 0.0f;
  Vector3 facingSpeed = {};
  float facingLastBigAngle = 0.0f;
  float facingTimeSinceBigAngle = 0.0f;
  float facingAngleSinceTurnBegan = 0.0f;
  /// The target record in use once a jump commits (the candidate is the one being chosen).
  TraversalTargetRecord committedTarget;
  /// Controller 0's aim pitch, as her aiming leaves it.
  float aimPitch = 0.0f;
  /// The instance her rope tugs at; {0, 0}: none.
  InstanceHandle ropeTug{0, 0};
};

}  // namespace zyn
