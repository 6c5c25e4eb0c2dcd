#pragma once
// The grapple and rope handlers of player controllers 0 and 1 around the rope itself: letting
// go of the grapple (entry 125), the per-frame grapple velocity (146), the rope orientation
// (138), the rope release (285), and the conditions on the anchor, the rope's angle, its
// length limits and the rope swing (293, 296, 311, 316, 317, 527), with the two measures they
// share. Each does nothing, or reads false, without what it names.
//
//   Running(138, &zyn::Rope_Orient_Enter, nullptr, nullptr, &zyn::Rope_Orient_Update)
//   Condition(316, &zyn::Grapple_IsWithinLengthLimit1)

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

namespace Grapple {
/// Her world position as the anchor conditions measure it: her body bone's (node 1 of her
/// transform) when she has bone matrices, else her instance's position.
Vector3 OwnerBodyPoint(const Instance& owner);
/// The velocity the rope gives her: its user body's while she hangs on it; else her body
/// velocity in the world, unless that is zero (every component within 2^-14), when her
/// fallback velocity. Zero without a player.
void GetRopeVelocity(Instance* owner, Vector3* out);
}  // namespace Grapple

namespace Rope {
/// The angle from a to b in degrees, negated when b . reference >= 0; 0 for a b of no length.
float SignedAngleXY(const Vector3& a, const Vector3& reference, const Vector3& b);
}  // namespace Rope

/// Whether she can climb her grapple's rope to its anchor body (the rope reach check from her
/// body point); false without the grapple, its rope or an anchor body.
bool Grapple_CheckAnchorReach(Instance& player);
/// Entry 125 Enter: her physics reset to the default gravity, then the grapple velocity as her
/// body velocity (in her frame).
void Grapple_Detach(StateControl* ctx);
/// Entry 146 Update (controller 1): the give-up flag drops once its control is up; unless her
/// entries 371 or 568 hold, the grapple velocity is the rope's and becomes her body velocity.
void Grapple_Velocity_Update(StateControl* ctx);
/// Entry 138: she faces along the rope, and the rope's turns about its anchor wind up its
/// swing value and spin angle.
void Rope_Orient_Enter(StateControl* ctx);
void Rope_Orient_Update(StateControl* ctx);
/// Entry 285 Exit: the rope's constraint and body leave the physics world, its anchor hears
/// the release, and the first layer plays at speed 1.0.
void Rope_Release_Exit(StateControl* ctx);

/// Condition 293 (cached): the anchor lies behind the lead point ahead of her along the swing
/// markup; keeps the lead record when it does.
bool Grapple_IsAnchorShortOfLeadPoint(StateControl* ctx, StateControlConditionCache* cache,
                                      const StateControlCondition* cond);
/// Condition 296 (cached): the anchor lies high above her; tests other than 0 and 1 read the
/// rope reach check's answer.
bool Grapple_IsAnchorHighAbove(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Condition 311 (cached): the rope's angle to the lead direction against the angle limits
/// (kind 30, tests 836 and 837) or an integer operand.
bool Grapple_CompareRopeAngle(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Conditions 316 and 317: the rope within length limit 1; at or beyond length limit 2.
bool Grapple_IsWithinLengthLimit1(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
bool Grapple_IsBeyondLengthLimit2(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// Condition 527: the rope swings too fast for its anchor, or its body tilts past the limits;
/// never while the anchor is gone.
bool Rope_IsSwingBeyondLimits(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

}  // namespace zyn
