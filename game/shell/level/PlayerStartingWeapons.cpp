/*
 * Equips player zero at level start: starting items from the inventory's data, then loose weapons
 * and a grapple lying near the player. The weapon path collects candidates and passes each to
 * TakeWeaponIntoHands, while the grapple path takes the first match through TakeGearItem. Both
 * ways update the item's own state as well as the inventory, because the two sides each record who
 * holds the item.
 */
#include "game/shell/level/PlayerStartingWeapons.h"

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/families/GameInstanceSetup.h"
#include "game/components/families/HolderMessage.h"
#include "game/components/families/gear/GearFamily.h"
#include "game/components/families/gear/GearItemState.h"
#include "game/components/families/gear/GearKinds.h"
#include "game/components/families/gear/GearGrapple.h"
#include "game/components/families/gear/GearMessages.h"
#include "game/physics/families/ropes/GrappleItem.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "engine/instance/InstanceArray.h"
#include "game/shell/level/LevelSteps.h"

namespace zyn {

namespace {

// Compares squared lengths, so no root is needed, and ignores height: an item on a floor directly
// above counts as near. Offsets of 3 and 4 give 25, which is within a reach of 5 or more.
bool WithinReach(const Instance& a, const Instance& b) {
  const float dx = a.position.x - b.position.x;
  const float dy = a.position.y - b.position.y;
  return dx * dx + dy * dy <= kPlayerPickUpReach * kPlayerPickUpReach;
}

// A loose weapon that a character can carry, lying within the player's reach.
bool CanPickUp(const Instance& player, const WeaponComponent& weapon) {
  // The instance is tested first because the later terms dereference it. The member component is
  // required here since TakeWeaponIntoHands equips through it.
  return weapon.instance != nullptr && weapon.GetHolder() == nullptr && weapon.carryState == kWeaponStateFree &&
         FindInventoryMemberComponent(weapon.instance) != nullptr && WithinReach(player, *weapon.instance);
}

}  // namespace

// Returns the number of ammunition keys, not rounds: keys holding 30 and 12 log 42 rounds and
// return 2. Without an inventory or its data nothing is given and the result is 0.
uint32_t GivePlayerStartingItems() {
  Instance* player = PlayerZeroInstance();
  InventoryComponent* inventory = FindInventoryComponent(player);
  if (inventory == nullptr || inventory->inventoryData == nullptr) return 0;
  // An inventory that does not know its owner for a player took them at its birth already.
  if (IsPlayerInstance(player)) inventory->ApplyStartingItems(&inventory->inventoryData->startingItems);
  uint32_t rounds = 0;
  for (const auto& node : inventory->ammoCounts) rounds += node.value;
  Log("[Level] Player %u starts with %u ammunition keys, %u rounds in all", player->uniqueId,
      inventory->ammoCounts.Count(), rounds);
  return inventory->ammoCounts.Count();
}

uint32_t TakeWeaponsAtPlayersFeet() {
  Instance* player = PlayerZeroInstance();
  InventoryComponent* inventory = FindInventoryComponent(player);
  if (inventory == nullptr) return 0;
  WeaponComponentStore& weapons = WeaponComponentArray();
  // Picked first, taken after: taking changes nothing of the array, but the walk stays plain.
  WeaponComponent* found[kWeaponComponentCapacity];
  // Counts the filled part of found; only those entries are read afterwards.
  uint32_t count = 0;
  for (uint16_t slot = weapons.FirstUsedSlot(); slot != kNoLink; slot = weapons.NextUsedSlot(slot)) {
    WeaponComponent* weapon = weapons.Find(slot, weapons.OwnerOf(slot));
    if (weapon != nullptr && CanPickUp(*player, *weapon)) found[count++] = weapon;
  }
  for (uint32_t i = 0; i < count; ++i) TakeWeaponIntoHands(*player, *inventory, *found[i]);
  return count;
}

// The weapon must have an instance, which CanPickUp has checked for the ones found at the player's
// feet. The inventory entry comes first, then the member's equip, the current slot and the
// weapon's own hand state.
bool TakeWeaponIntoHands(Instance& player, InventoryComponent& inventory, WeaponComponent& weapon) {
  Instance& item = *weapon.instance;
  inventory.AddItem(&item, false);
  InventoryMemberComponent* member = FindInventoryMemberComponent(&item);
  // Whether the add succeeded is read from the item itself: it must now name this player as its
  // holder. Stopping here leaves the equip and hand steps undone for a refused weapon.
  if (member == nullptr || member->GetHolderInstance() != &player) {
    Log("[Level] Player %u cannot take weapon %u", player.uniqueId, item.uniqueId);
    return false;
  }
  // Placed without a family of its own, it hears the messages of her weapon states.
  RouteObjectMessagesToComponents(item);
  member->Equip(&inventory, &player, 0);
  // In her hands it is her inventory's equipped weapon too: its slot is the current one.
  inventory.SetCurrentSlot(ObjectIdOf(item));
  weapon.TakeIntoHand(&player, kNoLoadout);
  // A weapon without data logs 0 loadouts instead of being dereferenced.
  const uint32_t loadouts = weapon.data != nullptr ? weapon.data->loadoutCount : 0;
  Log("[Level] Player %u takes weapon %u: %u inventory slots, member state %u, weapon state %d, loadout %d of %u "
      "(hands %d %d)",
      player.uniqueId, item.uniqueId, inventory.SlotCount(), static_cast<uint32_t>(member->state), weapon.carryState,
      weapon.selectedLoadout, loadouts, weapon.handLoadouts[0], weapon.handLoadouts[1]);
  return true;
}

// The item is attached to its holder by message before the inventory gets it, and prepared for the
// player last. The gear state is looked up only after these steps, so the log shows the holder and
// rope they left behind.
void TakeGearItem(Instance& player, InventoryComponent& inventory, Instance& item) {
  HolderMessage take;
  take.holder = &player;
  Instance::SendMessage(&item, kGearMsgAttachToHolder, &take);
  inventory.AddItem(&item, false);
  GearFamily::PrepareForPlayer(item, nullptr);
  const GearItemState* gear = FindGearItemState(&item);
  Log("[Level] Player %u takes %s %u: %u inventory slots, holder %u, rope %s", player.uniqueId,
      gear != nullptr && gear->kind == kGearGrapple ? "grapple" : "gear item", item.uniqueId, inventory.SlotCount(), gear != nullptr && gear->holder != nullptr ? gear->holder->uniqueId : 0u,
      FindGrappleItemState(&item) != nullptr && FindGrappleItemState(&item)->rope != nullptr ? "made" : "none");
}

bool TakeGrappleAtPlayersFeet() {
  Instance* player = PlayerZeroInstance();
  InventoryComponent* inventory = FindInventoryComponent(player);
  if (inventory == nullptr) return false;
  // Takes at most one: the first unheld grapple in reach that has an inventory member component.
  // Returning straight after the take also means the walk never continues over instances the take
  // may have changed.
  for (Instance& item : UsedInstances()) {
    const GearItemState* gear = FindGearItemState(&item);
    if (gear == nullptr || gear->kind != kGearGrapple || gear->holder != nullptr || !WithinReach(*player, item) ||
        FindInventoryMemberComponent(&item) == nullptr)
      continue;
    TakeGearItem(*player, *inventory, item);
    return true;
  }
  return false;
}

}  // namespace zyn
