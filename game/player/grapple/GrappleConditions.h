#pragma once
// The condition handlers of player controllers 0 and 1 that test her grapple, its rope and her
// grapple fields: whether it is out or attached, the rope's flag and lengths, the activity
// flag bits and their classes, the target slots, the reel and side-attach permissions, the
// rope's speeds and the edge-tracked flags. Every one reads false for test 1 (true for test 0)
// while she holds no grapple, except entry 308, which reads her flags alone.
//
//   {278, 0, &zyn::Grapple_IsOut}   // a record of a controller's condition list

#include <cstdint>

namespace zyn {

class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

using GrappleCache = StateControlConditionCache*;
using GrappleCond = const StateControlCondition*;

/// Entries 278-286 and 288: the grapple's state, attachment, rope flag, activity flags and
/// target slots (boolean tests).
bool Grapple_IsOut(StateControl* ctx, GrappleCache cache, GrappleCond cond);
bool Grapple_IsAttached(StateControl* ctx, GrappleCache cache, GrappleCond cond);
bool Grapple_RopeFlag2(StateControl* ctx, GrappleCache cache, GrappleCond cond);
bool Grapple_IsInState5(StateControl* ctx, GrappleCache cache, GrappleCond cond);
bool Grapple_IsInState6(StateControl* ctx, GrappleCache cache, GrappleCond cond);
bool Grapple_ActivityFlag10(StateControl* ctx, GrappleCache cache, GrappleCond cond);
bool Grapple_ActivityFlag200(StateControl* ctx, GrappleCache cache, GrappleCond cond);
bool Grapple_HasFirstTarget(StateControl* ctx, GrappleCache cache, GrappleCond cond);
bool Grapple_HasThirdTarget(StateControl* ctx, GrappleCache cache, GrappleCond cond);
bool Grapple_IsRopeLonger(StateControl* ctx, GrappleCache cache, GrappleCond cond);
/// Entry 8: frames since the activity time stamp, cached, compared at least.
bool Grapple_FramesSinceStamp(StateControl* ctx, GrappleCache cache, GrappleCond cond);
/// Entry 291 (cached): the rope's user body lies within 100 units of the third slot's plane.
bool Grapple_IsUserNearThirdTarget(StateControl* ctx, GrappleCache cache, GrappleCond cond);
/// Entry 300: the anchor lets the rope be reeled, no give-up, and the rope beats the minimum.
bool Grapple_CanReelTarget(StateControl* ctx, GrappleCache cache, GrappleCond cond);
/// Entry 301: the rope changed before now and her controllers' entry 362 holds.
bool Grapple_RopeChangedSinceStamp(StateControl* ctx, GrappleCache cache, GrappleCond cond);
/// Entry 302: flags 0x800 and 0x1000 clear and her controllers' entry 363 holds.
bool Grapple_NoSideAttach(StateControl* ctx, GrappleCache cache, GrappleCond cond);
/// Entry 303: the grapple's state flag 0x4.
bool Grapple_StateFlag4(StateControl* ctx, GrappleCache cache, GrappleCond cond);
/// Entries 304-306, 309, 308 and 321: the cached (308: uncached) classes of the activity
/// flags and of the chosen target slot's side of the rope.
bool Grapple_AttachClassA(StateControl* ctx, GrappleCache cache, GrappleCond cond);
bool Grapple_AttachClassB(StateControl* ctx, GrappleCache cache, GrappleCond cond);
bool Grapple_AttachClassC(StateControl* ctx, GrappleCache cache, GrappleCond cond);
bool Grapple_SideClass(StateControl* ctx, GrappleCache cache, GrappleCond cond);
bool Grapple_LateralClass(StateControl* ctx, GrappleCache cache, GrappleCond cond);
bool Grapple_TargetSideClass(StateControl* ctx, GrappleCache cache, GrappleCond cond);
/// Entries 314 and 315 (cached): the grapple velocity's horizontal length and fall speed,
/// truncated, compared at least; 0 without a user body on the rope.
bool Grapple_HorizontalSpeed(StateControl* ctx, GrappleCache cache, GrappleCond cond);
bool Grapple_FallSpeed(StateControl* ctx, GrappleCache cache, GrappleCond cond);
/// Entries 322 and 323: activity flags 0x4000 and 0x8000 tracked over two ticks (tests 0-3).
bool Grapple_ActivityBit14Edge(StateControl* ctx, GrappleCache cache, GrappleCond cond);
bool Grapple_ActivityBit15Edge(StateControl* ctx, GrappleCache cache, GrappleCond cond);

}  // namespace zyn
