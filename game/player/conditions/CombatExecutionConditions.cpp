// The player's execution conditions: whether she may execute her victim, and whether the
// execution of her melee target is a charged kill. Both ask only of a victim that is a player
// (a player instance with its player object); any other victim answers false.

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/conditions/CombatConditions.h"
#include "game/player/services/reads/CombatConditionHooks.h"
#include "game/player/services/reads/PlayerConditionHooks.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace combat_execution_cond {

/// Her melee target while it is not being removed; null without one.
Instance* MeleeTarget(const StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || player->combat == nullptr) return nullptr;
  Instance* target = player->combat->GetSenseTarget(static_cast<int32_t>(PlayerCombat::kMeleeSense));
  return target != nullptr && (target->flags & Instance::kQueuedForRemoval) == 0 ? target : nullptr;
}

bool IsPlayerCharacter(const Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0 && Player::Of(instance) != nullptr;
}

}  // namespace combat_execution_cond

bool Condition_CanExecuteTarget(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  if (ctx->owner == nullptr) return StateControl::TestBool(cond, false);
  Instance* victim = GetPlayerConditionHooks().NetLinkedInstance(*ctx->owner);
  if (victim == nullptr) victim = combat_execution_cond::MeleeTarget(ctx);
  if (!combat_execution_cond::IsPlayerCharacter(victim)) return StateControl::TestBool(cond, false);
  return StateControl::TestBool(cond, GetCombatConditionHooks().CanExecute(*ctx->owner, *victim));
}

bool Condition_ChargedKillTarget(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* target = combat_execution_cond::MeleeTarget(ctx);
  if (ctx->owner == nullptr || !combat_execution_cond::IsPlayerCharacter(target))
    return StateControl::TestBool(cond, false);
  return StateControl::TestBool(cond, GetPlayerConditionHooks().IsChargedKillExecution(*ctx->owner, *target));
}

}  // namespace zyn
