#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/Traits.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/melee/HeldItem.h"
#include "game/player/services/reads/PlayerConditionHooks.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace current_weapon_mode {

// The mode record of the current weapon of a player's own object; false without one.
bool ModeOf(const StateControl* ctx, const WeaponComponent** weapon, WeaponModeRecord* mode) {
  const Instance* owner = ctx->owner;
  if (owner == nullptr || owner->objectData == nullptr || (owner->objectData->flagWord & ObjectData::kPlayerObject) == 0)
    return false;
  const Player* player = activity::PlayerOf(ctx);
  *weapon = player != nullptr && player->combat != nullptr ? player->combat->GetCurrentWeapon() : nullptr;
  return *weapon != nullptr && GetPlayerConditionHooks().CurrentModeRecord(**weapon, mode);
}

}  // namespace current_weapon_mode

WeaponComponent* PlayerCombat::GetCurrentWeapon() const {
  // The item in her hand first; one that is no weapon leaves her equipped one.
  if (WeaponComponent* held = FindWeaponComponent(GetHeldItem(instance))) return held;
  const InventoryComponent* inventory = player.inventory;
  return inventory != nullptr ? FindWeaponComponent(inventory->GetEquippedWeapon()) : nullptr;
}

bool PlayerCombat::CurrentWeaponModeFlagA(const StateControl* ctx) {
  const WeaponComponent* weapon = nullptr;
  WeaponModeRecord mode;
  if (!current_weapon_mode::ModeOf(ctx, &weapon, &mode)) return false;
  if (mode.traitGate == 0) return mode.flagA != 0;
  // A holder that is not a character has no traits.
  const Instance* holder = FindInstance(weapon->holder.slotIndex, weapon->holder.uniqueId);
  return holder != nullptr && (holder->flags & Instance::kPlayerFlag) != 0 && CharacterHasTrait(holder, mode.trait);
}

bool PlayerCombat::CurrentWeaponModeFlagB(const StateControl* ctx) {
  const WeaponComponent* weapon = nullptr;
  WeaponModeRecord mode;
  return current_weapon_mode::ModeOf(ctx, &weapon, &mode) && mode.flagB != 0;
}

}  // namespace zyn
