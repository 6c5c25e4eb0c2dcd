/*
 * Answers a weapon's questions by looking up components on the instances it is handed and
 * forwarding to them, with no state of its own. A missing component is an ordinary case: the
 * inventory, section and animation lookups then give null, zero or false, and the inventory and
 * projectile setters do nothing. FindInventoryOwner comes first on the ammunition path, since its
 * result is the owner that the counting and ammunition methods expect. Callers reach the object
 * through the function-local slot at the end, where other parts can take the place of these
 * defaults.
 */
#include "game/components/weapons/WeaponParts.h"

#include "engine/anim/layered/LayeredInstances.h"
#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/physics/families/projectiles/ProjectileParts.h"
#include "game/components/families/FamilyAnimCommands.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/neighbours/NetWeaponNeighbour.h"
#include "game/components/weapons/WeaponComponent.h"

namespace zyn {

// Three candidates are tried in order, and each counts only if it has an inventory. A member whose
// holder has none does not end the search: it falls through to the last shared user.
Instance* DefaultWeaponParts::FindInventoryOwner(const WeaponComponent& weapon) {
  if (FindInventoryComponent(weapon.instance) != nullptr) return weapon.instance;
  if (const InventoryMemberComponent* member = FindInventoryMemberComponent(weapon.instance)) {
    Instance* holder = member->GetHolderInstance();
    if (FindInventoryComponent(holder) != nullptr) return holder;
  }
  return FindInventoryComponent(weapon.lastSharedUser) != nullptr ? weapon.lastSharedUser : nullptr;
}

bool DefaultWeaponParts::HasInventory(const Instance& instance) { return FindInventoryComponent(&instance) != nullptr; }

void DefaultWeaponParts::SetSlotLoadoutValue(Instance& owner, uint32_t objectType, uint32_t value) {
  if (InventoryComponent* inventory = FindInventoryComponent(&owner)) inventory->SetSlotLoadoutValue(objectType, value);
}

int32_t DefaultWeaponParts::InventoryAmmoCount(Instance& owner, int32_t key) {
  const InventoryComponent* inventory = FindInventoryComponent(&owner);
  // The cast back to unsigned keeps the key's bits, so a key that TopUpClip had to pass as a
  // negative number still names the same ammunition.
  return inventory != nullptr ? inventory->GetAmmoCount(static_cast<uint32_t>(key)) : 0;
}

const ItemDefinition* DefaultWeaponParts::MemberItemDefinition(const Instance& weapon) {
  return ItemDefinitionOf(&weapon);
}

bool DefaultWeaponParts::IsInventoryMaster(const Instance& owner) { return owner.IsNetMaster(); }

void DefaultWeaponParts::AddAmmo(Instance& owner, int32_t key, int32_t count) {
  if (InventoryComponent* inventory = FindInventoryComponent(&owner))
    inventory->AddAmmo(static_cast<uint32_t>(key), count, false);
}

void DefaultWeaponParts::ConsumeAmmo(Instance& owner, int32_t key, int32_t count) {
  if (InventoryComponent* inventory = FindInventoryComponent(&owner)) inventory->ConsumeAmmo(static_cast<uint32_t>(key), count);
}

const ObjectData* DefaultWeaponParts::LoadedObjectData(uint16_t objectId) {
  ObjectRecord* record = FindObjectRecord(objectId);
  // A record alone is not enough, the object's data must be loaded too. The pointer leads into the
  // record itself, not to a copy.
  return record != nullptr && GetLoadedObjectData(objectId) != nullptr ? &record->facts : nullptr;
}

bool DefaultWeaponParts::HasWeaponWithAmmo(Instance& owner) {
  const InventoryComponent* inventory = FindInventoryComponent(&owner);
  return inventory != nullptr && inventory->FindWeaponWithAmmo(nullptr) != nullptr;
}

WeaponBone DefaultWeaponParts::MemberBone(const Instance& weapon) {
  // Only the holder is filled in below; hand bone 0, useHand true, holster 0 and drop value -1
  // stay at the struct's defaults.
  WeaponBone bone;
  if (const InventoryMemberComponent* member = FindInventoryMemberComponent(&weapon)) bone.holder = member->GetHolderInstance();
  return bone;
}

void DefaultWeaponParts::SendSelectLoadout(WeaponComponent& weapon, int32_t index) {
  GetNetWeaponNeighbour().SendSelectLoadout(weapon.netHandle, index);
}

void DefaultWeaponParts::FillWeapon(Instance& owner, Instance& weapon) {
  if (InventoryComponent* inventory = FindInventoryComponent(&owner)) inventory->FillWeapon(weapon, false);
}

Instance* DefaultWeaponParts::SectionInstance(const Instance& weapon, int32_t index) {
  // The index counts in the composite the weapon belongs to, whereas OwnSectionInstance counts in
  // the instance's own, so the same index can name different sections.
  const UberObjectComposite* composite = GetParentComposite(&weapon);
  return composite != nullptr ? composite->GetSectionInstance(index) : nullptr;
}

uint32_t DefaultWeaponParts::OwnSectionCount(const Instance& instance) {
  const UberObjectComposite* composite = UberObjectComposite::FromInstance(&instance);
  return composite != nullptr ? static_cast<uint32_t>(composite->sections.size()) : 0;
}

Instance* DefaultWeaponParts::OwnSectionInstance(const Instance& instance, uint32_t index) {
  const UberObjectComposite* composite = UberObjectComposite::FromInstance(&instance);
  return composite != nullptr ? composite->GetSectionInstance(static_cast<int32_t>(index)) : nullptr;
}

void DefaultWeaponParts::SetProjectileShooter(Instance& projectile, InstanceHandle shooter) {
  ProjectileComponent* component = ProjectilePartsSlot().Get().ProjectileOf(projectile);
  if (component != nullptr) component->shooter = shooter;
}

bool DefaultWeaponParts::HasLayeredAnimation(const Instance& weapon) { return FindLayeredInstance(weapon) != nullptr; }

void DefaultWeaponParts::InstallAnimCallback(Instance& weapon) {
  GetFamilyAnimPlayer().SetCommandHandler(weapon, &FamilyAnimCommandHandler);
}

bool DefaultWeaponParts::AnimationEnded(const Instance& weapon) {
  const FamilyState* state = FindFamilyState(&weapon);
  // Without a family state the animation reads as not ended, so a caller that waits for the end
  // keeps waiting.
  return state != nullptr && (state->stateFlags & FamilyState::kAnimationFinished) != 0;
}

void DefaultWeaponParts::PlayLooped(Instance& weapon, uint16_t animation) {
  FamilyAnimPlayer& player = GetFamilyAnimPlayer();
  player.PlayAnim(weapon, 0, animation);
  player.SetChannelMode(weapon, 0, kChannelModeLoop);
  // Cleared after the start and the mode change, so an end mark left by the previous animation
  // cannot make AnimationEnded true for the new loop.
  if (FamilyState* state = FindFamilyState(&weapon)) state->stateFlags &= ~FamilyState::kAnimationFinished;
}

ServiceSlot<WeaponParts>& WeaponPartsSlot() {
  // Constructed before the slot that is given it and, as statics are destroyed in reverse order,
  // still alive while the slot is torn down.
  static DefaultWeaponParts defaults;
  static ServiceSlot<WeaponParts> slot(defaults, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
