#pragma once
// The condition handlers of the player's probes (group 31), the camera category switch
// (group 53) and the ray built from state properties (group 68).
//
//   constexpr zyn::ConditionHandlerRecord kRecord{147, 68, &zyn::Condition_PropertyRayHit};

#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

/// Entry 339: a ray down ahead of her hits an object of kind 3.
bool Condition_ProbeBelowAhead(StateControl* ctx, StateControlConditionCache* cache,
                               const StateControlCondition* cond);
/// Entry 341: her animation on this controller's layer moves her by less than her tuning's limit.
bool Condition_AnimHeightUnderLimit(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond);
/// Entry 673: the camera category the record names is enabled.
bool Condition_CameraCategoryEnabled(StateControl* ctx, StateControlConditionCache* cache,
                                     const StateControlCondition* cond);
/// Entry 147: a ray of the length, direction and lift the state's entries 80-84 give hits.
bool Condition_PropertyRayHit(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

}  // namespace zyn
