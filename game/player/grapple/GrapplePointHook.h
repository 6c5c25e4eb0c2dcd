#pragma once
// Her grapple hooking a grapple point: the condition her states test before she throws it (a
// point in reach above her), and the activity that hooks the rope there while she hangs on it
// and lets it go when she leaves. Hooked, the rope is attached to the point (its anchor body
// jointed there) and the rappel body she swings from is held at the point, so the rope
// activities that follow (the user body of entry 128, the swing of entry 135) swing her from
// it; the grapple swings (its state 6) and the rope velocity starts as hers. While hooked she
// hangs where the rope's user body is, each frame.
//
//   control transition target=28
//   control   condition entry=31 operand=CONTROL
//   control   condition entry=706 operand=1
//   control state name=grapple-swinging
//   control   entries 3 705 128 135     // 705 before 128: the rope holds before its user body is made

#include <cstdint>

namespace zyn {

class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

/// The entry of the hook activity and of the point-in-reach condition.
inline constexpr int32_t kEntryGrappleHookPoint = 705;
inline constexpr int32_t kEntryGrapplePointInReach = 706;

/// Entry 706: boolean test of "she holds a grapple with a rope and a grapple point lies in its
/// reach above her" (test 1 holds when there is one, test 0 when not; then the negate bit).
bool Grapple_HasPointInReach(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 705 Enter: hooks her grapple's rope into the nearest grapple point in reach; nothing
/// without the grapple, its rope or a point.
void Grapple_HookPoint_Enter(StateControl* ctx);
/// Entry 705 Update: while the rope holds, she hangs where its user body is, less the offset it
/// was made at from her (PlayerTuning 2604, in her frame).
void Grapple_HookPoint_Update(StateControl* ctx);
/// Entry 705 Exit: the rope lets go of the point and of her (its anchor, rappel and user
/// bodies leave the world) and the grapple is idle again.
void Grapple_HookPoint_Exit(StateControl* ctx);

}  // namespace zyn
