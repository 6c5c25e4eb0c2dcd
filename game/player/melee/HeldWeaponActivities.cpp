// The shared-set activities on the held weapon. A player's shot goes to the held item as a use
// message with her shot request; an NPC fires through its own behaviour.

#include "game/player/melee/HeldWeaponActivities.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/player/Player.h"
#include "game/player/handlers/CarriedObjects.h"
#include "game/player/handlers/PlayerHelpers.h"
#include "game/player/melee/HeldItem.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/objects/SharedSetNpcs.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace held_weapon {

/// The use messages a player's shot is sent with: the alternate one while the state sets
/// entry 91 to 3 (it works the weapon's linked item), else the item's plain use.
constexpr EventId kMsgUseAlternate = 0xEC69BD89;
constexpr EventId kMsgUse = 0x16E068D0;

/// The weapon component of the owner's held item; null without one.
WeaponComponent* HeldWeapon(const StateControl* ctx) { return FindWeaponComponent(GetHeldItem(ctx->owner)); }

/// The weapon component the state works with (the held item's, or its linked item's).
WeaponComponent* ActiveWeapon(const StateControl* ctx) {
  return GetActiveWeaponComponent(GetHeldItem(ctx->owner), ctx);
}

}  // namespace held_weapon

namespace hw = held_weapon;

void FireHeldWeapon_Update(StateControl* ctx) {
  if (ctx->work.melee.weaponFired != 0 || ctx->owner == nullptr) return;
  Instance& owner = *ctx->owner;
  Instance* item = GetHeldItem(&owner);
  if (MeleeNpcOf(&owner) != nullptr) {
    if (item != nullptr) GetSharedSetNpcs().FireHeldWeapon(owner, GetMeleeNpcs().Target(owner));
  } else if (Player::Of(&owner) != nullptr) {
    WeaponShotParams request;
    if (Player::BuildShotRequest(&owner, item, &request)) {
      const EventId use = PlayerHelpers::StateSetsProperty91To3(ctx) ? hw::kMsgUseAlternate : hw::kMsgUse;
      GetEventManager()->SendMessage(item, use, reinterpret_cast<uintptr_t>(&request));
    }
  }
  ctx->work.melee.weaponFired = 1;
}

void FireHeldWeapon_Reset(StateControl* ctx) { ctx->work.melee.weaponFired = 0; }

void WeaponAimed_Enter(StateControl* ctx) {
  if (WeaponComponent* weapon = hw::ActiveWeapon(ctx)) weapon->carryFlags |= kCarryAimed;
}

void WeaponAimed_Exit(StateControl* ctx) {
  if (WeaponComponent* weapon = hw::ActiveWeapon(ctx)) weapon->carryFlags &= static_cast<uint16_t>(~kCarryAimed);
}

void WeaponUse_Enter(StateControl* ctx) {
  if (WeaponComponent* weapon = hw::ActiveWeapon(ctx)) weapon->SendBowDrawAnim();
}

void WeaponDraw_Enter(StateControl* ctx) {
  WeaponComponent* weapon = hw::HeldWeapon(ctx);
  if (weapon == nullptr) return;
  weapon->SendHolsterMessage(false, true);
  weapon->SendHolsterMessage(false, false);
}

void WeaponHolder_Enter(StateControl* ctx) {
  WeaponComponent* weapon = hw::HeldWeapon(ctx);
  if (weapon == nullptr) return;
  weapon->SetHolder(ctx->owner);
  weapon->ApplyLoadoutAnimSets();
}

void WeaponHolder_Exit(StateControl* ctx) {
  if (WeaponComponent* weapon = hw::HeldWeapon(ctx)) weapon->SetHolder(nullptr);
}

}  // namespace zyn
