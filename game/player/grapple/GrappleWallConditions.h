#pragma once
// The condition handlers of player controller 0 with which her grapple states decide against
// a wall: ground below her, a wall under her swing or at her target, a climb-out over the
// wall's top, a side wall, the run along the wall blocked or ending, the class of her motion
// along the rope, and her speeds, distance and facing against the wall. Each one is computed
// once per evaluation tick (a probe that fills a grapple target slot runs at most once a tick)
// and reads false, 0 or class 0 while she holds no grapple, except the ground test.
//
//   {290, 0, &zyn::Grapple_HasSwingWall}   // a record of controller 0's condition list

namespace zyn {

class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

/// Entry 289: walkable ground (under 60 degrees) below her bone-1 point; with the rope's user
/// body, her launch velocity becomes the grapple velocity in her frame.
bool Grapple_IsGroundBelowWalkable(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
/// Entry 290: a wall under her swing.
bool Grapple_HasSwingWall(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 292: a wall within reach against the selected slot's normal; copied to the second slot.
bool Grapple_IsWallAtTarget(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 294: rising with the rope attached, a target markup or free space over the wall's top.
bool Grapple_HasClimbOutTarget(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 295: a wall 45 degrees to either side of her facing, near her and the anchor.
bool Grapple_HasSideWall(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 297: clearance over the selected wall, or a wall top ahead well below the attached
/// instance (into the fourth slot).
bool Grapple_CanReachWallTop(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 298 and 299: running along the selected wall faster than 5, something ahead blocks
/// the run, or the wall ends ahead.
bool Grapple_IsSideRunBlocked(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Grapple_IsWallEndingAhead(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 307: her motion along the rope (4), against it (8) or to either side (1, 2), in the
/// selected wall's plane; class tests 820-824.
bool Grapple_MoveDirectionClass(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);
/// Entries 310, 312 and 313: the wall-plane speed, the distance to the wall and the angle
/// between her motion and the wall, truncated, compared at least.
bool Grapple_WallPlaneSpeed(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Grapple_WallDistance(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Grapple_WallFacingAngle(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 318-320: the wall-plane, sideways and along-the-rope speeds in the tuning's bands
/// (tests 810-813).
bool Grapple_WallSpeedBand(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Grapple_SideSpeedBand(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Grapple_RopeSpeedBand(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

}  // namespace zyn
