#pragma once
// The holder's end of the rope: a carried object welded to the rope's far body, and the anchor
// point restarted under the holder's hand.
//
//   zyn::AttachRopeToCarriedObject(rope, *player, &hand);
//   zyn::ResetRopeAnchorPoint(rope, firstBend, *player, &hand);

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct GrappleRope;
struct RopeBend;

/// When the player's state lets the rope hold what it carries and the rope is hooked to a live
/// instance: the hand point, and a fixed joint there between the carried object's body and the
/// rope's far body. True when the joint was made.
bool AttachRopeToCarriedObject(GrappleRope& rope, Instance& player, Vector3* handPoint);

/// The anchor point under the player at the hand's height, the rope's start at the first bend's
/// body (or the far body), the swing restarted. False (nothing changed) without a hand marker.
bool ResetRopeAnchorPoint(GrappleRope& rope, const RopeBend* firstBend, Instance& player, Vector3* handPoint);

}  // namespace zyn
