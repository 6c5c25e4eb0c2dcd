#pragma once
// What the grapple and rope handlers of the player's controllers keep between frames in her
// activity record: the activity flag word, the reel, push-back, tension, still and stall
// counters, the rope swing's stick tracker, the time stamps, the swing distance, the stored
// blend and the grapple velocity of this frame and the last. Zeroed with the record; the
// grapple target slots beside it live with the ledge fields (LedgeActivityState::grapple).
//
//   zyn::GrappleActivityState* g = zyn::GetGrappleState(ctx);
//   if (g != nullptr && (g->flags & zyn::GrappleActivityState::kGiveUp) != 0) ...

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "game/player/handlers/PlayerHelpers.h"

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

  // The scratch the rappel and swing starts clear whole (ClearScratch).
  uint32_t flags;
  uint32_t pushBackCounter;       ///< frames of the wall run's reversed phase (the word after the flag word)
  uint32_t counter;               ///< the reel's Update count
  // What the swing start clears after the counter: the turn word and the pump's stick tracker.
  uint32_t turnWord;              ///< cleared whenever the rope swing does not turn her
  PlayerHelpers::StickSideTracker stick;  ///< the pump's stick: -1 back, +1 forward, with stamps
  uint32_t stamp;                 ///< play ms when the swing or velocity activity started
  float motionParameter;          ///< the stored blend: the layer's first parameter, kept on entry 145's Exit
  float swingDistance;            ///< horizontal distance from the user body to the rappel body
  uint32_t tensionEaseCounter;    ///< frames since the rope tension ease began (cleared by entry 128's Enter)
  uint32_t stillCounter;          ///< frames the anchor and the ridden body stayed slow
  uint32_t stallCounter;          ///< frames without input in the wall run
  uint32_t wallRunStart;          ///< play ms at the wall run's Enter
  float spareFloat;               ///< cleared by the push-off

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
