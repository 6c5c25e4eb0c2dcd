// The shared-set activities that need nothing but the state control's properties and the
// owner: the contact priority a state raises, the events relayed to the melee target, and the
// held weapon's loaded-ammunition display.

#include "game/player/melee/SharedSetActivities.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/player/handlers/CarriedObjects.h"
#include "game/player/melee/ContactPriority.h"
#include "game/player/melee/HeldItem.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace shared_activities {

/// How far a state raises the contact priority.
constexpr int32_t kPriorityRaise = 2;
/// Entry 337's events: on entry, on exit, and the timed one with its time (frames).
constexpr int16_t kEntryEnterEvent = 639;
constexpr int16_t kEntryExitEvent = 640;
constexpr int16_t kEntryTimedEvent = 641;
constexpr int16_t kEntryTimedEventTime = 642;

/// The active weapon component of the owner's held item; null without one.
WeaponComponent* ActiveWeapon(StateControl* ctx) { return GetActiveWeaponComponent(GetHeldItem(ctx->owner), ctx); }

}  // namespace shared_activities

namespace sha = shared_activities;

void RelayPropertyEvent(StateControl* ctx, int16_t entry) {
  const StateControlValue* value = ctx->Entry(entry).value;
  if (value == nullptr || value->payload == 0) return;
  Instance* target = GetMeleeTarget(ctx->owner);
  if (target == nullptr) return;
  GetEventManager()->Send(value->payload, target, 0, nullptr, 0);
}

void ContactPriority_Enter(StateControl* ctx) {
  const ProxyComponent* proxy = FindProxyComponent(ctx->owner);
  if (proxy == nullptr) return;
  ctx->savedContactPriority = proxy->contactPriority;
  ctx->pendingContactPriority = ctx->savedContactPriority + sha::kPriorityRaise;
}

void ContactPriority_Continue(StateControl* ctx) {
  const ProxyComponent* proxy = FindProxyComponent(ctx->owner);
  if (proxy == nullptr) return;
  const int32_t raised = ctx->savedContactPriority + sha::kPriorityRaise;
  ctx->pendingContactPriority = proxy->contactPriority == raised ? 0 : raised;
}

void ContactPriority_Exit(StateControl* ctx) {
  if (FindProxyComponent(ctx->owner) == nullptr) return;
  ctx->pendingContactPriority = kRestoreContactPriority;
}

void RelayEvents_Enter(StateControl* ctx) { RelayPropertyEvent(ctx, sha::kEntryEnterEvent); }

void RelayEvents_Update(StateControl* ctx) {
  if (ctx->work.melee.relaySent != 0) return;
  int32_t time = 0;
  if (!ctx->Entry(sha::kEntryTimedEventTime).ReadInt(&time, ctx)) return;
  if (time <= 0 || static_cast<float>(time) >= ctx->timeInState) return;
  ctx->work.melee.relaySent = 1;
  RelayPropertyEvent(ctx, sha::kEntryTimedEvent);
}

void RelayEvents_Exit(StateControl* ctx) {
  RelayPropertyEvent(ctx, sha::kEntryExitEvent);
  ctx->work.melee.relaySent = 0;
}

void ShowLoadedAmmo_Enter(StateControl* ctx) {
  if (WeaponComponent* weapon = sha::ActiveWeapon(ctx)) weapon->SetLoadedAmmoShown(true);
}

void HideLoadedAmmo_Enter(StateControl* ctx) {
  if (WeaponComponent* weapon = sha::ActiveWeapon(ctx)) weapon->SetLoadedAmmoShown(false);
}

}  // namespace zyn
