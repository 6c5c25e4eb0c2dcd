#pragma once
// What the player keeps of her grapple swing and rope beside her activity record: the swing
// markup the rope swing leads along, the rope's swing value and spin angle that the rope
// orientation turns, the multiplier of her rope pull, the velocity her rope velocity falls
// back to while her body stands still, and the jump-target velocity and rappel byte the
// rappel start clears; and what her grapple item reads and writes of her: the rescue target
// she aims a rescue line at, her rescue point, whether her rope pulls, and the point her aimed
// grapple target sits at.
//
//   zyn::PlayerGrappleRecord& g = player.grapple;
//   const float limit = factor * body->mass * g.pullMultiplier;

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"

namespace zyn {

struct Markup;

struct PlayerGrappleRecord {
  // The swing record's markup (its launch velocity and heading are Player::launchVelocity
  // and Player::launchHeading).
  Markup* swingMarkup = nullptr;        ///< null: none
  InstanceHandle swingOwner{0, 0};      ///< the swing markup's owner; {0, 0}: none
  float swingParameter = 0.0f;          ///< her parameter on the swing markup

  float ropeSwingValue = 0.0f;          ///< grows with the rope's turns (entry 138)
  float ropeSpinAngle = 0.0f;           ///< radians the rope has turned about its anchor
  float pullMultiplier = 1.0f;          ///< scales her rope pull's force limit
  Vector3 fallbackVelocity = {};        ///< the rope velocity while her body velocity is zero
  Vector3 jumpTargetVelocity = {};      ///< cleared by the rappel start
  uint8_t rappelByte = 0;               ///< cleared by the rappel start

  /// Bit of rescueFlags: a rescue line goes to rescueTargetPoint.
  static constexpr uint32_t kRescueTarget = 0x800;
  uint32_t rescueFlags = 0;
  Vector3 rescueTargetPoint = {};
  Vector3 rescuePoint = {};             ///< where a rescue line without a target goes, when allowed
  uint8_t pullMode = 0;                 ///< set: her rope pulls
  Vector3 grappleTargetPoint = {};      ///< kept current by her grapple item while it aims
};

}  // namespace zyn
