#pragma once
// What the grapple and rope handlers of the player's controllers keep between frames in her
// activity record: the activity flag word, the reel counter, the time stamp, the swing
// distance and the grapple velocity of this frame and the last. Zeroed with the record; the
// grapple target slots beside it live with the ledge fields (LedgeActivityState::grapple).
//
//   zyn::GrappleActivityState* g = zyn::GetGrappleState(ctx);
//   if (g != nullptr && (g->flags & zyn::GrappleActivityState::kGiveUp) != 0) ...

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"

namespace zyn {

class PhysicsBody;
class PhysicsJoint;
class StateControl;

/// What condition 293 leaves when the anchor lies short of her lead point: her attach point and
/// the swing markup's direction there; condition 311 measures the rope against the direction.
struct GrappleLeadRecord {
  uint32_t flag;
  Vector3 attachPoint;
  Vector3 direction;
};

struct GrappleActivityState {
  /// Flag bits with a fixed reader: the give-up bit and the bits the swing start sets.
  static constexpr uint32_t kGiveUp = 0x400;
  static constexpr uint32_t kSwingStartFlags = 0x10800;
  /// The grapple target slots the handlers name (LedgeActivityState::grapple).
  static constexpr uint32_t kFirstSlot = 0, kSecondSlot = 1, kThirdSlot = 2;
  /// Words cleared with the counter by the swing start.
  static constexpr uint32_t kAfterCounterWords = 5;

  // The scratch the rappel and swing starts clear whole (ClearScratch).
  uint32_t flags;
  uint32_t word1;                 ///< the word after the flag word
  uint32_t counter;               ///< the reel's Update count
  uint32_t afterCounter[kAfterCounterWords];
  uint8_t afterByte;
  uint32_t stamp;                 ///< play ms when the swing or velocity activity started
  float motionParameter;          ///< the layer's first motion parameter, kept on entry 145's Exit
  float swingDistance;            ///< horizontal distance from the user body to the rappel body
  uint32_t pullCounters[2];       ///< the pull's two counters

  Vector3 velocity;               ///< the rope velocity of this frame
  Vector3 previousVelocity;

  GrappleLeadRecord lead;         ///< set by condition 293
  // The rope she swings on: its constraint and body in the physics world, whether it is
  // active, the instance it hangs from and the body's point she holds (in its frame).
  PhysicsJoint* ropeConstraint;
  PhysicsBody* ropeBody;
  uint8_t ropeActive;
  InstanceHandle ropeAnchor;
  Vector3 ropeLocalAttach;
  // The rope orientation of entry 138: the direction eased toward the rope's and the heading
  // its turns are measured from.
  Vector3 ropeDirection;
  float ropeHeading;

  /// Clears the flags, counters and stamps (everything before the velocities).
  void ClearScratch();
};

/// Her grapple fields behind a state control; null without a player.
GrappleActivityState* GetGrappleState(const StateControl* ctx);

}  // namespace zyn
