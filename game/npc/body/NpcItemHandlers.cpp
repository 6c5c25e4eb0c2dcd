/*
 * Turns state entries into calls on the NpcComponent of the state's owner, which is looked up
 * afresh in each handler, so nothing is kept here between calls. Equipping and swapping are gated
 * by the state's frame count, the finisher's death by its running time. The three finisher
 * handlers work as a set: entering and updating wait for the delay, and leaving catches a victim
 * that is still alive.
 */
#include "game/npc/body/NpcItemHandlers.h"

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/player/statecontrol/StateControl.h"

namespace npc_item_handlers {

namespace {

constexpr int16_t kFinisherDeathDelayProperty = 298;
constexpr const char* kCancelFinisherVariable = "cancel_finisher_animation";

NpcComponent* Npc(const zyn::StateControl* ctx) { return GetInstanceNpcComponent(ctx->owner); }
// An update handler runs again each frame; the exact match on 1 keeps an equip or swap from being
// repeated while the state lasts.
bool FirstUpdate(const zyn::StateControl* ctx) { return ctx->framesInState == 1; }

zyn::WeaponComponent* SlotWeapon(const NpcComponent& npc, uint32_t slot) {
  return zyn::FindWeaponComponent(npc.GetItemInstance(slot));
}

void EquipOnFirstUpdate(zyn::StateControl* ctx, uint32_t slot) {
  NpcComponent* npc = Npc(ctx);
  if (npc != nullptr && FirstUpdate(ctx)) npc->EquipWeapon(slot, -1, false);
}

// Whether the state has run for the property's seconds (at once without the property).
bool DelayPassed(const zyn::StateControl* ctx, int16_t property) {
  // A failed read resets the delay to 0, so the test passes as soon as timeInState is 0. With a
  // delay of 0.5, it fails at 0.4 and passes at 0.5.
  float delay = 0.0f;
  if (!ctx->GetPropertyFloat(property, &delay)) delay = 0.0f;
  return ctx->timeInState >= delay;
}
bool FinisherDelayPassed(const zyn::StateControl* ctx) { return DelayPassed(ctx, kFinisherDeathDelayProperty); }

// A null value or a slot without a weapon leaves the ammunition as it was; the value is converted
// only once a weapon is found.
void SelectAmmoType(zyn::StateControl* ctx, const zyn::StateControlValue* value, uint32_t slot) {
  NpcComponent* npc = Npc(ctx);
  if (npc == nullptr || value == nullptr) return;
  if (zyn::WeaponComponent* weapon = SlotWeapon(*npc, slot))
    weapon->SelectAmmoKey(zyn::StateControlValue::ToInt(value, ctx), false);
}

}  // namespace

void FireHeldItem_Enter(zyn::StateControl* ctx) {
  NpcComponent* npc = Npc(ctx);
  if (npc == nullptr) return;
  const zyn::Instance* target = npc->GetAttackTarget();
  npc->FireWeaponOnce(target != nullptr ? target : npc->GetTarget());
}

void EquipMainWeapon_Update(zyn::StateControl* ctx) { EquipOnFirstUpdate(ctx, NpcComponent::kMainSlot); }
void EquipSecondWeapon_Update(zyn::StateControl* ctx) { EquipOnFirstUpdate(ctx, NpcComponent::kSecondSlot); }

void SwapWeapon(zyn::StateControl* ctx) {
  NpcComponent* npc = Npc(ctx);
  if (npc != nullptr && FirstUpdate(ctx)) npc->SwapMainWeapon();
}

void FinisherDeath_Enter(zyn::StateControl* ctx) {
  NpcComponent* npc = Npc(ctx);
  if (npc != nullptr && FinisherDelayPassed(ctx)) npc->Die(NpcComponent::kDieKilled);
}

// The delay test stays true once passed, so the dead check keeps Die from being called again on
// later updates.
void FinisherDeath_Update(zyn::StateControl* ctx) {
  NpcComponent* npc = Npc(ctx);
  if (npc != nullptr && !npc->dead && FinisherDelayPassed(ctx)) npc->Die(NpcComponent::kDieKilled);
}

// The delay is not consulted here: with a delay of 2 seconds, a state left at 1.2 still kills the
// victim unless the variable is set.
void FinisherDeath_Exit(zyn::StateControl* ctx) {
  NpcComponent* npc = Npc(ctx);
  if (npc == nullptr || npc->dead) return;
  if (zyn::VariableRef(ctx->owner->handle, kCancelFinisherVariable).GetBool() != 0) return;
  npc->Die(NpcComponent::kDieKilled);
}

void ForceProjectileTimeout_Exit(zyn::StateControl* ctx) {
  if (const NpcComponent* npc = Npc(ctx)) npc->ForceProjectileTimeout();
}

void ShowLoadedAmmo_Enter(zyn::StateControl* ctx) {
  NpcComponent* npc = Npc(ctx);
  if (npc == nullptr) return;
  if (zyn::WeaponComponent* weapon = SlotWeapon(*npc, NpcComponent::kMainSlot)) weapon->SetLoadedAmmoShown(true);
}

// Passes no target, unlike FireHeldItem_Enter, which picks one first.
void FireWeaponOnce_Enter(zyn::StateControl* ctx) {
  if (NpcComponent* npc = Npc(ctx)) npc->FireWeaponOnce(nullptr);
}

void MainAmmoType_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  SelectAmmoType(ctx, value, NpcComponent::kMainSlot);
}

void SecondAmmoType_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  SelectAmmoType(ctx, value, NpcComponent::kSecondSlot);
}

}  // namespace npc_item_handlers
