#pragma once
// The condition handlers of the player's multiplayer revive, finisher and spawn state (group
// 69 of her condition lists). A player here is an owner instance with the player flag; offline
// and without a replicated player they answer as the hooks' least forms give.
//
//   constexpr zyn::ConditionHandlerRecord kRecord{656, 69, &zyn::Condition_ReviveComplete};

#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

/// Entry 653: her replicated player has a spawn transform.
bool Condition_HasSpawnTransform(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
/// Entry 654: the game rules list her.
bool Condition_GameRulesListed(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 656: her revive is complete (true without a replicated player).
bool Condition_ReviveComplete(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 661: the finisher was kicked off on this controller.
bool Condition_FinisherKickedOff(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
/// Entry 660: her entry 676 is set.
bool Condition_Entry676Set(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entry 666: entry 680 of the player linked to her replicated player.
bool Condition_LinkedPlayerEntry680(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond);
/// Entry 655: she has a player to revive.
bool Condition_HasReviveCandidate(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// Entry 663: no player of team zero stands near her.
bool Condition_NoPlayerNear(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

}  // namespace zyn
