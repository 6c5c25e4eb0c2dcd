#pragma once
// Pulling a physics object on a rope (entry 285 of controller 0): the Update turns her stick
// into a pull force on the held object's body and the body's motion into layer 0's blend
// inputs and playback speed; the step callback that the Enter and Continue install keeps her
// at the rope's attach point, facing along it. The rope code that ties the rope fills the
// record and the rope body; the release (the Exit) removes the rope body.
//
//   Running(285, &zyn::Rope_Pull_Enter, &zyn::Rope_Pull_Enter, &zyn::Rope_Release, &zyn::Rope_Pull_Update)

#include "engine/core/math/Vector.h"

namespace zyn {

class PhysicsBody;
class StateControl;

/// The rope-pull record in her activity record, beside the rope's own body that her grapple
/// fields keep (GrappleActivityState::ropeBody). Points and directions are in the frame of the
/// body they belong to.
struct RopePullRecord {
  PhysicsBody* heldBody;     ///< the body of the held object that is pulled; null: none
  PhysicsBody* attachBody;   ///< the body her end of the rope is attached to; null: none
  Vector3 attachPoint;       ///< her end's point and facing, in the attach body's frame
  Vector3 attachDirection;
  Vector3 pullPoint;         ///< where the rope pulls the held body, and its pull direction
  Vector3 pullDirection;
  float blend[2];            ///< layer 0's first two blend inputs from the held body's motion
};

/// Her rope-pull record; null without a player.
RopePullRecord* GetRopePull(const StateControl* ctx);

/// Entry 285 Enter and Continue: the step callback becomes Rope_FollowAttachPoint.
void Rope_Pull_Enter(StateControl* ctx);
/// Entry 285 Update: the lift on the rope body, the pull on the held body and the pull blends.
/// Nothing without a rope body; only the lift without a held body.
void Rope_Pull_Update(StateControl* ctx);
/// The step callback: she moves to the attach point and turns to the attach direction's
/// heading (both under motion source 1). Nothing without an attach body.
void Rope_FollowAttachPoint(StateControl* ctx);

}  // namespace zyn
