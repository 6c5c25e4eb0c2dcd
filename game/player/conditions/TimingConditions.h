#pragma once
// The player's conditions on time, height and distance: time since a mark or a stamp, the
// rise or fall of the character, the melee target's distance, the aim target's elevation, the
// sense target's answer and the headroom above her. Each compares one measured number with
// the condition's operand; an expensive or history-keeping value is kept in the entry's cache
// for one check. Bound in the condition lists of controllers 0 and 1 (PlayerHandlerLists.cpp).

#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

bool Condition_GrabLinkContact(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_TimeSinceMark(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_BalanceValue(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_SlopeSpeedFrames(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_TimingStampFrames(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_Condition150Frames(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_Entry346347Frames(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_PreEnter25Frames(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_Exit349Frames(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_PlayerStampFrames(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_HeightAboveMark(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_FallHeight(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_HeightRise(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_MeleeTargetDistance(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_TurnDeltaDegrees(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_TimeToContact(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_AimTargetElevation(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_SenseTargetQuery(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_ClearHeadroom(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

}  // namespace zyn
