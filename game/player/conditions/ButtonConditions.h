#pragma once
// The player's conditions on her controls: a control down, held longer than a threshold,
// changed within a limit of frames, its analog value or the rate it moves at. The control is
// the condition's operand, so one entry serves every button; thresholds come from the state's
// properties (0 without a value). None of them uses its cache. Bound in the condition lists
// of her controllers (PlayerHandlerLists.cpp).

#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

/// The hold threshold (frames) of entry 32: her object data names no hold threshold.
inline constexpr float kButtonHoldThresholdFrames = 8.0f;

bool Condition_ButtonDown(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_ButtonHeld(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_ButtonChangedWithin(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
bool Condition_AnalogRate(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_ButtonDownAlt(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_AnalogValue(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

}  // namespace zyn
