/*
 * Three handlers that turn the end of a multiplayer finisher into events, replicated state and
 * damage. The first only sends an event, and the second copies a float of the owner into her
 * replicated player. The third finds her partner, announces the loss locally and over the network,
 * then damages her with the partner as the source. Each gives up silently when an instance or role
 * it needs is absent.
 */
#include "game/player/activities/MpExecution.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/PlayerConditionHooks.h"
#include "game/player/services/PlayerSessionService.h"
#include "game/player/services/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace mp_execution {

constexpr const char* kExitRequest = "OnExitMultiplayerFinisherRequest";
constexpr const char* kStruggleValue = "mp_finisher_struggle_value";
constexpr const char* kStruggleLost = "evMultiplayerFinisherStruggleLost";
/// The health flag bits the lost struggle clears.
constexpr uint32_t kHealthBit1 = 1u << 1, kHealthBit2 = 1u << 2;
/// The damage record's flag bits: 0x0002, then 0x0110 as well.
constexpr int32_t kStruggleDamageFlags = 0x0002 | 0x0110;
// A factor, not a percentage: a maximum of 200 gives 20000 damage.
constexpr float kKillingShare = 100.0f;

bool IsPlayerInstance(const Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0;
}

}  // namespace mp_execution

using namespace mp_execution;

void MpExecution_Exit(StateControl* ctx) {
  if (ctx->owner == nullptr) return;
  if (EventManager* events = GetEventManager()) events->SendByName(kExitRequest, ctx->owner, 0, nullptr, 0);
}

void MpFinisherStruggle_Exit(StateControl* ctx) {
  Instance* owner = ctx->owner;
  PlayerConditionHooks& hooks = GetPlayerConditionHooks();
  // IsPlayerInstance also rejects null, so it has to stay first: the calls after it dereference
  // owner.
  if (!IsPlayerInstance(owner) || !owner->IsNetMaster() || !hooks.HasNetPlayer(*owner)) return;
  hooks.SetFinisherStruggleValue(*owner, activity::OwnerFloat(*owner, kStruggleValue));
}

void MpFinisherStruggleLost_Enter(StateControl* ctx) {
  Instance* owner = ctx->owner;
  PlayerConditionHooks& hooks = GetPlayerConditionHooks();
  if (owner == nullptr || !GetPlayerSessionService().IsHost() || !hooks.HasNetPlayer(*owner)) return;
  // The partner the finisher keeps in the work area of her controller 0.
  const StateControl* first = GetStateControlOwner().Controller(*owner, 0);
  // Without controller 0 the handle is zero, so partner stays null and the check below returns
  // before anything is announced.
  const InstanceHandle handle = first != nullptr ? first->work.actions.finisherPartner : InstanceHandle{0, 0};
  Instance* partner = handle.IsSet() ? FindInstance(handle.slotIndex, handle.uniqueId) : nullptr;
  if (!IsPlayerInstance(partner) || !hooks.HasNetPlayer(*partner)) return;
  // Both announcements come before the health lookup, so they go out even if she has no health to
  // damage.
  if (EventManager* events = GetEventManager()) events->SendByName(kStruggleLost, owner, 0, nullptr, 0);
  hooks.SendNetEvent(*owner, kStruggleLost);
  StateHealth* health = GetStateControlOwner().Health(*owner);
  if (health == nullptr) return;
  // Both bits are already off when ReceiveDamage runs.
  health->SetFlag(kHealthBit1, false);
  health->SetFlag(kHealthBit2, false);
  const auto amount = static_cast<float>(health->Maximum()) * kKillingShare;
  health->ReceiveDamage(amount, hooks.ExecutionDamageType(*owner), kStruggleDamageFlags, partner);
}

}  // namespace zyn
