/*
 * Saves player 0's inventory as one fixed-size record in the game information and rebuilds it from
 * there. Writing takes a snapshot and stamps it with her object id; retaking checks that stamp and
 * the record, then goes through the saved slots one by one. A slot is filled from a loose item in
 * the world if there is one, otherwise by a grant, and her ammunition is replaced last. The
 * level's instances must be back before the retake, or the search for loose items finds nothing
 * and every missing slot is granted.
 */
#include "game/shell/loop/CheckpointInventory.h"

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/families/gear/GearItemState.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/inventory/ItemWeaponAccess.h"
#include "game/components/inventory/SavedInventoryData.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/shell/level/LevelSteps.h"
#include "game/shell/level/PlayerStartingWeapons.h"
#include "game/shell/save/SaveGameInfo.h"

namespace zyn {

// The record is copied to and from the block whole, so a change to its size has to be made to the
// block as well.
static_assert(sizeof(SavedInventoryRecord) == kPlayerInventoryBytes, "the block is the inventory's saved record");

namespace {

// Turns the owner's byte offset into an index of 32-bit words: an offset of 8 would be word 2.
constexpr uint32_t kOwnerWord = kPlayerInventoryOwnerAt / sizeof(uint32_t);

// An item queued for removal is still among the used instances, but must not be taken.
bool IsLive(const Instance& item) { return (item.flags & Instance::kQueuedForRemoval) == 0; }

// A loose instance of the object that she can take again: a weapon in no one's hands or a gear
// item without a holder, that an inventory can hold; null when none lies in the world.
Instance* FindLooseItem(uint32_t objectId) {
  for (Instance& item : UsedInstances()) {
    if (!IsLive(item) || item.objectData == nullptr || item.objectData->objectId != objectId ||
        FindInventoryMemberComponent(&item) == nullptr)
      continue;
    // A weapon is judged by its holder and carry state alone; the gear test applies only to items
    // without a weapon component.
    if (const WeaponComponent* weapon = FindWeaponComponent(&item)) {
      if (weapon->GetHolder() == nullptr && weapon->carryState == kWeaponStateFree) return &item;
    } else if (const GearItemState* gear = FindGearItemState(&item); gear != nullptr && gear->holder == nullptr) {
      return &item;
    }
  }
  return nullptr;
}

// TakeGearItem returns nothing, so success for gear is read from the inventory: the item's object
// must now have a slot.
bool Retake(Instance& player, InventoryComponent& inventory, Instance& item) {
  if (WeaponComponent* weapon = FindWeaponComponent(&item)) return TakeWeaponIntoHands(player, inventory, *weapon);
  TakeGearItem(player, inventory, item);
  return inventory.FindSlot(ObjectIdOf(item)) != nullptr;
}

// One saved slot back in her inventory: its loose item taken again, or a new one granted as a
// restored slot (which sets the weapon's rounds itself, now or once the object has loaded).
bool RestoreSlot(Instance& player, InventoryComponent& inventory, uint32_t objectId, int32_t weaponValue) {
  Instance* item = FindLooseItem(objectId);
  if (item == nullptr) {
    ItemGrantRequest grant;
    grant.objectId = objectId;
    grant.restore = 1;
    grant.savedWeaponValue = weaponValue;
    inventory.Grant(grant);
    // A grant counts as held straight away, since the object may still have to load.
    return true;
  }
  if (!Retake(player, inventory, *item)) return false;
  ItemWeaponAccess& weapons = GetItemWeaponAccess();
  // A retaken weapon keeps the rounds it was born with unless the saved count is set here; the
  // grant above carries that count in its request.
  if (weapons.HasWeapon(*item)) weapons.SetLoadedCount(*item, weaponValue);
  return true;
}

}  // namespace

void WritePlayerInventory(uint8_t* gameInfo) {
  uint8_t* block = gameInfo + kGameInfoPlayerInventory;
  // Zeroed before the early return, so a missing inventory leaves owner 0 and not data from an
  // earlier save.
  std::memset(block, 0, kPlayerInventoryBytes);
  const Instance* player = PlayerZeroInstance();
  const InventoryComponent* inventory = FindInventoryComponent(player);
  if (inventory == nullptr) return;
  SavedInventoryRecord record = {};
  inventory->WriteSnapshot(record);
  // Set after the snapshot, so nothing WriteSnapshot stores can replace the owner.
  record.callerWords[kOwnerWord] = ObjectIdOf(*player);
  std::memcpy(block, &record, sizeof record);
}

uint32_t RetakePlayerInventory(const uint8_t* gameInfo) {
  Instance* player = PlayerZeroInstance();
  InventoryComponent* inventory = FindInventoryComponent(player);
  if (inventory == nullptr) return 0;
  const uint32_t owner = ObjectIdOf(*player);
  SavedInventoryRecord record;
  std::memcpy(&record, gameInfo + kGameInfoPlayerInventory, sizeof record);
  // The owner is compared first, so another character's block is turned away before its contents
  // are checked. The loops below rely on slotCount and ammoCount, so both tests must come before
  // them.
  if (record.callerWords[kOwnerWord] != owner || !CheckSavedInventory(record, owner)) return 0;
  uint32_t held = 0;
  for (int32_t i = 0; i < record.slotCount; ++i) {
    const uint32_t objectId = record.objectIds[i];
    // Objects she already holds are skipped and not counted: of 5 saved slots with one empty and
    // one already held, the answer is at most 3.
    if (objectId == 0 || inventory->FindSlot(objectId) != nullptr) continue;
    if (RestoreSlot(*player, *inventory, objectId, record.weaponValues[i])) {
      ++held;
    } else {
      Log("[Level] Player %u could not take back the item of object %u her checkpoint kept", player->uniqueId,
          objectId);
    }
  }
  // Done after the slots, so the saved counts replace whatever ammunition she has by then,
  // including keys the checkpoint did not hold.
  inventory->ammoCounts.Clear();
  for (int32_t i = 0; i < record.ammoCount; ++i) inventory->SetAmmoCount(record.ammo[i].key, record.ammo[i].count, false);
  Log("[Level] Player %u holds again %u of the %d inventory slots her checkpoint kept, %d ammunition keys",
      player->uniqueId, held, record.slotCount, record.ammoCount);
  return held;
}

}  // namespace zyn
