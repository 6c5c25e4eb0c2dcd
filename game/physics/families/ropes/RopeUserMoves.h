#pragma once
// The pull the player's grapple activities put on the rope: a force on the rope's anchor body
// along the rope toward the player's end, with the opposite force on a body she rides. The
// rope's measures and its held plane are members of GrappleRope (GrappleRope.h).
//
//   if (!zyn::Grapple::PullAlongRope(*rope, force, ridden)) flags |= kGiveUp;

namespace zyn {

class PhysicsBody;
struct GrappleRope;

namespace Grapple {

/// Adds `force` (a magnitude) to the rope's anchor body toward the rope's last wrap node, else
/// toward its holder; the opposite force goes to `second` when given. False (nothing added)
/// without an anchor body, without a holder to pull toward, or when they coincide.
bool PullAlongRope(GrappleRope& rope, float force, PhysicsBody* second);

}  // namespace Grapple
}  // namespace zyn
