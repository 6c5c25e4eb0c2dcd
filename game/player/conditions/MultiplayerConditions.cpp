/*
 * Answers the multiplayer conditions by narrowing the state control's owner to a player where
 * needed and passing the question to the condition hooks, the network service or the controller's
 * own work area. Nothing is cached here, so each call asks again. Handlers differ in what a
 * missing player yields: some feed false into TestBool, others return false at once, out of the
 * condition's reach.
 */
#include "game/player/conditions/MultiplayerConditions.h"

#include "engine/instance/Instance.h"
#include "game/player/conditions/StatusConditionSupport.h"
#include "game/player/services/reads/PlayerConditionHooks.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

namespace multiplayer_conditions {

constexpr int16_t kEntryLinkedFlag = 680;

// Null and non-player owners both come back as null, so callers have a single pointer to test.
Instance* PlayerInstance(Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0 ? instance : nullptr;
}

}  // namespace multiplayer_conditions

using namespace multiplayer_conditions;

bool Condition_HasSpawnTransform(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* player = PlayerInstance(ctx->owner);
  return StateControl::TestBool(cond, player != nullptr && GetPlayerConditionHooks().HasSpawnTransform(*player));
}

bool Condition_GameRulesListed(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return StateControl::TestBool(cond, ctx->owner != nullptr && GetPlayerConditionHooks().IsListedObject(*ctx->owner));
}

// Neither the selector nor the negate flag is applied. No player gives false, while a player
// without a net player gives true without asking the hook.
bool Condition_ReviveComplete(StateControl* ctx, StateControlConditionCache*, const StateControlCondition*) {
  Instance* player = PlayerInstance(ctx->owner);
  if (player == nullptr) return false;
  PlayerConditionHooks& hooks = GetPlayerConditionHooks();
  return !GetPlayerNetwork().HasNetPlayer(*player) || hooks.IsReviveComplete(*player);
}

bool Condition_FinisherKickedOff(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return StateControl::TestBool(cond, ctx->work.actions.finisherKickedOff != 0);
}

// Without a player the answer is false whatever the condition says, because TestBool is not
// reached.
bool Condition_Entry676Set(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* player = PlayerInstance(ctx->owner);
  return player != nullptr && StateControl::TestBool(cond, GetPlayerConditionHooks().IsEntry676Set(*player));
}

bool Condition_LinkedPlayerEntry680(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  bool v = false;
  if (ctx->owner != nullptr) {
    // The linked instance must itself be a player; its controller 0 is then asked for entry 680. A
    // break anywhere in this chain leaves v false, and that false still goes through TestBool.
    Instance* linked = PlayerInstance(GetPlayerConditionHooks().NetLinkedInstance(*ctx->owner));
    const StateControl* first = linked != nullptr ? GetStateControlOwner().Controller(*linked, 0) : nullptr;
    uint8_t byte = 0;
    // A held value of zero and a value that is not held count the same.
    v = first != nullptr && first->GetPropertyBool(kEntryLinkedFlag, &byte) && byte != 0;
  }
  return StateControl::TestBool(cond, v);
}

bool Condition_HasReviveCandidate(StateControl* ctx, StateControlConditionCache*, const StateControlCondition*) {
  Instance* player = PlayerInstance(ctx->owner);
  return player != nullptr && GetPlayerConditionHooks().FindReviveCandidate(*player) != nullptr;
}

// With no owner the tested value is false, the same as when a player does stand near.
bool Condition_NoPlayerNear(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return StateControl::TestBool(
      cond, ctx->owner != nullptr && GetPlayerConditionHooks().NoTeamZeroPlayerNear(*ctx->owner, ctx->owner->position));
}

}  // namespace zyn
