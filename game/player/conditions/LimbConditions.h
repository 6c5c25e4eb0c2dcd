#pragma once
// The condition handlers of the player's hold flags and other controllers (group 6), her limb
// locks (group 9), her bytes and flag bits (groups 14 and 36), and a property shared with the
// leader and follower (group 63).
//
//   constexpr zyn::ConditionHandlerRecord kRecord{75, 9, &zyn::Condition_LimbLocks};

#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

/// Entry 53: this controller's hold flag and its previous value.
bool Condition_HoldFlagEdge(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 70: the hold flags of her four controllers.
bool Condition_AnyHoldFlagEdge(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 58: every controller allows entry 25.
bool Condition_AllAllow25(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 74: her limb mode word.
bool Condition_LimbMode(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 75-78: her limb locks that hold, are done or lost their target.
bool Condition_LimbLocks(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 691: her player bytes A and B.
bool Condition_PlayerBytesAB(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 495: she has a ground contact.
bool Condition_GroundContactBit(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);
/// Entry 496: bit 1 of her flag word.
bool Condition_PlayerFlagBit1(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 345: entry 391 here, on the leader or on the follower equals the literal operand.
bool Condition_Entry391Equals(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

}  // namespace zyn
