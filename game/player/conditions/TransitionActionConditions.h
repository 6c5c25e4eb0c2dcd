#pragma once
// The actions in the player's condition lists (groups 71 and 2): condition handlers that do
// something and hold, so that the list goes on. They run at every transition and event check
// that reaches their place in the list, whether or not the transition is then taken, and use
// neither the cache nor the negate flag.
//
//   constexpr zyn::ConditionHandlerRecord kRecord{606, 71, &zyn::Condition_RecordCollisionStamp};

#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

/// Entries 601, 602: "evObjectDrop" to the portable she carries (and its network object online).
bool Condition_DropCarriedPortable(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
/// Entry 603: "evObjectDrop" to her second carried portable, locally.
bool Condition_DropSecondPortable(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// Entry 606: stamps the collision event being delivered.
bool Condition_RecordCollisionStamp(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond);
/// Entry 607: her inventory switches from the previous selected slot to the selected one.
bool Condition_ReapplySelection(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);
/// Entry 604: her layer 4 back to full weight with its command of her object data, and mode 28 asked.
bool Condition_ResetLayer4(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 605: her target candidate cleared and her target taken from the authority.
bool Condition_RefreshTarget(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 610: entry 601's on-set handler with the literal operand as the item type.
bool Condition_SelectItemType(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 601's on-set handler (an integer item type): when her inventory's item of that type
/// lies in another slot than the selected one, the selected slot key is remembered and the
/// item's slot selected.
void SelectItemTypeOnSet(StateControl* ctx, const StateControlValue* value);
/// Entry 611: remembers her inventory's selected slot key.
bool Condition_RememberSlotKey(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 608: her layer command, at most once per operand frames of real time.
bool Condition_TimedAnimCommand(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);
/// Entry 609: an animation-graph event while the graph drives her; false without the graph.
bool Condition_SendGraphEvent(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

}  // namespace zyn
