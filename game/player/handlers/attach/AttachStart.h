#pragma once
// How long her attach activity has run: entry 56's Enter stamps the play clock on controller
// 0, and condition 9 counts the whole frames since (before the first Enter, since the clock's
// zero).
//
//   zyn::Attach_StampStart(sc);                                    // entry 56 Enter
//   if (zyn::Attach_FramesSinceStart(sc, cache, cond)) ...          // condition 9

namespace zyn {

class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

/// Entry 56 Enter: the activity start stamp = the play clock.
void Attach_StampStart(StateControl* ctx);
/// Condition 9, cached per tick: the whole frames from the stamp to the play clock ((now -
/// stamp) x 30 / 1000, unsigned) at least the condition's operand, then the negate bit.
bool Attach_FramesSinceStart(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

}  // namespace zyn
