// Which weapon an NPC uses: the current weapon id its items follow, a client's copy of the
// host's slots, and the questions its actions ask of the weapon in slot 0.
#include "engine/core/hash/NameHash.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/body/NpcHeldItemWorld.h"
#include "game/npc/senses/NpcWeaponItems.h"

namespace {

// The item category of rope-arrow bows, and where their rope arrows sit.
constexpr int32_t kRopeArrowCategory = 14;
constexpr uint32_t kRopeArrowAmmoSlot = 3;
constexpr zyn::NameHash kRopeArrowAmmo("Ammo", "ArrowRope");
// The charge at which a single shot's damage is read.
constexpr float kFullCharge = 100.0f;

// Only the machine that masters the object marks it; elsewhere the call changes nothing.
void MarkSlotsChanged(zyn::Instance* instance) {
  if (instance == nullptr) return;
  NpcNetwork& network = GetNpcNetwork();
  if (network.MastersObjectOf(*instance)) network.MarkFullUpdate(*instance);
}

}  // namespace

// Changes the state of items already in the slots and records the id; it makes or swaps no item.
// Without npcData no id counts as primary.
void NpcComponent::SelectWeapon(int32_t weaponId) {
  const bool primary = npcData != nullptr && weaponId == npcData->defaultWeaponId;
  for (uint32_t slot = 0; slot < kItemSlots; ++slot) {
    zyn::Instance* item = GetItemInstance(slot);
    zyn::InventoryMemberComponent* member = zyn::FindInventoryMemberComponent(item);
    if (member == nullptr) continue;
    // The primary weapon starts its carry state afresh in the hand; another id keeps the
    // state and takes the member's alternative slot list.
    if (primary) zyn::ApplyMemberState(*item, nullptr, nullptr, 0, false, true);
    member->SetSlotVariant(!primary);
  }
  weaponIds[kCurrentWeaponEntry] = weaponId;
  MarkSlotsChanged(instance);
}

// True means the slot now matches the request. The id and itemChanged are written before the item
// is looked up, so they stay set on the later failures, while the held item stays in its slot.
bool NpcComponent::EquipFromNetwork(const NpcEquipRequest& request) {
  if (request.slot >= kItemSlots) return false;
  itemChanged = true;
  weaponIds[request.slot] = request.weaponId;
  zyn::Instance* held = GetItemInstance(request.slot);
  // A net handle of 0 asks for an empty slot.
  if (request.netHandle == 0) {
    if (held != nullptr) SetItemSlot(request.slot, nullptr);
    return true;
  }
  NpcHeldItemWorld& world = GetNpcHeldItemWorld();
  zyn::Instance* item = world.InstanceOfNetObject(request.netHandle);
  if (item == nullptr) return false;
  // A repeated request ends here, so an item already held is not attached again.
  if (item == held) return true;
  int32_t bone = 0;
  if (!GetNpcWeaponItems().AttachPointFor(*this, request.weaponId, &bone)) return false;
  AttachItem(*item, bone, false);
  SetItemSlot(request.slot, item);
  return true;
}

// An NPC weaponless by design is never reported, though its slot may be empty; for others a
// missing weapon counts as unusable.
bool NpcComponent::IsWeaponUnusable() const {
  if (npcData != nullptr && (npcData->flags & NpcData::kWeaponlessByDesign) != 0) return false;
  const zyn::WeaponComponent* weapon = zyn::FindWeaponComponent(GetItemInstance(kMainSlot));
  if (weapon == nullptr) return true;
  // A proxy's shots are read from the weapon it stands for.
  if (weapon->IsProxy()) {
    weapon = weapon->ProxiedWeapon();
    if (weapon == nullptr) return true;
  }
  return !weapon->unlimited && weapon->loadedShots <= 0;
}

bool NpcComponent::HasRopeArrow() const {
  const zyn::Instance* item = GetItemInstance(kMainSlot);
  if (item == nullptr || zyn::ItemKindOf(item) != kRopeArrowCategory) return false;
  const zyn::WeaponComponent* weapon = zyn::FindWeaponComponent(item);
  const zyn::WeaponLoadout* loadout = weapon != nullptr ? weapon->GetSelectedLoadout() : nullptr;
  // Index 3 needs at least four slots: a count of 3 ends at index 2 and is refused.
  if (loadout == nullptr || loadout->ammoSlotCount <= kRopeArrowAmmoSlot || loadout->ammoSlots.Get() == nullptr)
    return false;
  // Compares the slot's ammunition name, not a quantity, so true does not say that arrows are
  // left.
  return loadout->ammoSlots.Get()[kRopeArrowAmmoSlot].inventoryName == kRopeArrowAmmo.Value();
}

// The timer restarts even when there is no weapon to fire. The weapon may sit anywhere in the held
// item's tree, and FireWeapon receives the item itself.
bool NpcComponent::FireHeldWeapon(const zyn::Instance* target) {
  fireTimer = 0;
  zyn::Instance* held = GetItemInstance(kMainSlot);
  if (zyn::FindWeaponComponentInTree(held) == nullptr) return false;
  FireWeapon(held, target);
  return true;
}

// Fills the shot request directly and, unlike FireHeldWeapon, leaves fireTimer alone and looks for
// the weapon on the item only.
bool NpcComponent::FireWeaponOnce(const zyn::Instance* target) {
  zyn::WeaponComponent* weapon = zyn::FindWeaponComponent(GetItemInstance(kMainSlot));
  if (weapon == nullptr || instance == nullptr) return false;
  zyn::WeaponShotParams shot;
  shot.shooter = instance->handle;
  if (target != nullptr) shot.target = target->handle;
  const float damage = weapon->EvaluateCurve(kFullCharge);
  shot.launchSpeed = shot.secondLaunchValue = shot.verticalLimit = damage;
  shot.flags[0] = 1;
  weapon->FireFilledRequest(shot);
  return true;
}

// The definition's initial weapon is the one a cinematic's alternate weapon switches to.
void NpcComponent::UseAlternateWeapon(bool on) {
  if (!on || npcData == nullptr || npcData->initialWeaponId == 0) return;
  // The default entry doubles as the way back. With current 5, definition default 2 and initial 7,
  // this saves 5 and selects 7; UsePrimaryWeapon then selects 5 and resets the entry to 2. With
  // keepWeapon set, the entry keeps what it had.
  if (!keepWeapon) weaponIds[kDefaultWeaponEntry] = weaponIds[kCurrentWeaponEntry];
  SelectWeapon(npcData->initialWeaponId);
  alternateWeapon = true;
}

void NpcComponent::UsePrimaryWeapon(bool on) {
  if (!on || npcData == nullptr) return;
  // Must read the saved id before the last line overwrites it with the definition's default.
  SelectWeapon(weaponIds[kDefaultWeaponEntry]);
  alternateWeapon = false;
  weaponIds[kDefaultWeaponEntry] = npcData->defaultWeaponId;
}

// For a player flaggedOnly picks a different item; for an NPC it only decides whether the main
// slot's weapon is given at all.
zyn::WeaponComponent* HeldWeapon(const zyn::Instance* instance, bool flaggedOnly) {
  if (instance == nullptr) return nullptr;
  if ((instance->flags & zyn::Instance::kPlayerFlag) != 0) {
    const zyn::InventoryComponent* inventory = zyn::FindInventoryComponent(instance);
    if (inventory == nullptr) return nullptr;
    return zyn::FindWeaponComponent(flaggedOnly ? inventory->GetEquippedFlaggedItem() : inventory->GetEquippedWeapon());
  }
  const NpcComponent* npc = GetInstanceNpcComponent(instance);
  if (npc == nullptr || (flaggedOnly && npc->ItemFlag() == 0)) return nullptr;
  return zyn::FindWeaponComponent(npc->GetItemInstance(NpcComponent::kMainSlot));
}
