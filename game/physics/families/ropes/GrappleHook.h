#pragma once
// The grapple's hook in what it hit: the rope's anchor body jointed to the instance's body at
// the point, the hold let go again, and the whole rope stopped (its hook, its wrap nodes and
// the player's end bodies).
//
//   if (zyn::GrappleHookAttach(rope, *crate, point, facing)) ...   // hooked
//   zyn::StopGrappleRope(rope);                                    // let everything go

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct GrappleRope;

/// Hooks the rope into the instance at the point with the anchor facing `facing` (the negated
/// surface normal): the instance becomes the hooked and attached one, the hooked bit is set
/// and the released bit cleared. False, nothing changed, when no anchor body can be made.
bool GrappleHookAttach(GrappleRope& rope, Instance& instance, const Vector3& point, const Vector3& facing);
/// Lets go of the attached instance: the anchor body leaves the world with its joint.
void GrappleHookRelease(GrappleRope& rope);
/// Stops the rope: the hook lets go, the wrap nodes go back to the pool and the player's end
/// bodies leave the world; the hooked bit clears and the released bit is set.
void StopGrappleRope(GrappleRope& rope);

}  // namespace zyn
