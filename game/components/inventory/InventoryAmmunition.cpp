// Ammunition counts and capacities: pick-ups, use, defaults, the clip fill from the inventory,
// the automatic switch to a weapon that takes a picked-up key, and the capacity bonuses that
// items and traits grant.
#include <algorithm>

#include "engine/core/hash/NameHash.h"
#include "engine/instance/Instance.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/Traits.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/inventory/ItemWeaponAccess.h"
#include "game/components/neighbours/InventoryGameServices.h"
#include "game/components/neighbours/NetInventoryNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"

namespace zyn {

namespace inventory_ammunition {

// A 16-bit count with this bit set is a negative number.
constexpr uint16_t kNegativeCountBit = 0x8000;
// The most a notice's signed 16-bit amount can say.
constexpr int32_t kLargestNoticeAmount = INT16_MAX;
// No loadout of a weapon takes the key.
constexpr int32_t kNoLoadoutFound = -1;

}  // namespace inventory_ammunition

uint32_t SalvageAmmoKey() {
  static const uint32_t key = NameHash("Ammo", "Salvage").Value();
  return key;
}

// Chain 0 is a real answer (BrokenShotgun), so callers must compare the result with
// kNotBrokenWeapon and not test it for zero.
int32_t BrokenWeaponChain(uint32_t ammoKey) {
  struct Broken {
    uint32_t key;
    int32_t chain;
  };
  // Static, so the four names are hashed once, on the first call.
  static const Broken kBroken[] = {{NameHash("Ammo", "BrokenBow").Value(), 14},
                                   {NameHash("Ammo", "BrokenShotgun").Value(), 0},
                                   {NameHash("Ammo", "BrokenMachinegun").Value(), 1},
                                   {NameHash("Ammo", "BrokenPistol").Value(), 2}};
  for (const Broken& broken : kBroken) {
    if (broken.key == ammoKey) return broken.chain;
  }
  return kNotBrokenWeapon;
}

// ---- Counts -----------------------------------------------------------------------------------

void InventoryComponent::TellWeapons(bool ranOut, bool topUp) {
  // Visits each item of each slot, not just the representatives, and skips those without a weapon.
  // The two flags are independent; with both set, a weapon hears that it ran out before it is
  // asked to top up.
  ItemWeaponAccess& weapons = GetItemWeaponAccess();
  for (const auto& node : slots) {
    for (uint32_t i = 0; i < node.value.itemCount; ++i) {
      Instance* item = node.value.ItemInstance(i);
      if (item == nullptr || !weapons.HasWeapon(*item)) continue;
      if (ranOut) weapons.AmmunitionRanOut(*item);
      if (topUp) weapons.TopUpClip(*item);
    }
  }
}

// Stores an absolute count, capped at the key's capacity. The weapons are asked to top up whatever
// the count, but hear that the ammunition ran out only when it is 0 and `notify` is set.
void InventoryComponent::SetAmmoCount(uint32_t ammoKey, uint16_t count, bool notify) {
  // A negative number that arrived through the unsigned parameter becomes 0 and not a huge count:
  // 0xFFFF (-1) is stored as 0.
  if ((count & inventory_ammunition::kNegativeCountBit) != 0) count = 0;
  count = std::min(count, GetAmmoMax(ammoKey));
  // Stored before the weapons are told, so one that reads the count back gets the new value.
  ammoCounts.FindOrInsert(ammoKey) = count;
  TellWeapons(count == 0 && notify, true);
}

// The plain write: no capacity cap, no sign test, and no weapon is told.
void InventoryComponent::StoreAmmoCount(uint32_t ammoKey, uint16_t count) { ammoCounts.FindOrInsert(ammoKey) = count; }

// Takes ammunition out and stops at zero: with 3 held, using 5 leaves 0. A negative amount is
// ignored, so this cannot be used to add.
void InventoryComponent::ConsumeAmmo(uint32_t ammoKey, int32_t amount) {
  if (amount < 0) return;
  uint16_t& count = ammoCounts.FindOrInsert(ammoKey);
  count = static_cast<uint16_t>(std::max<int32_t>(0, int32_t{count} - amount));
  // Recorded offline or where the owner is owned, so other machines' copies of the inventory do
  // not record the same use. The amount is the one asked for, even when fewer were held.
  if (owner != nullptr && IsPlayerInstance(owner) && (netHandle == 0 || ReplicatedMaster()))
    GetInventoryGameServices().RecordAmmoUsed(*owner, ammoKey, amount);
  // Also sent when the count was already 0 before the call.
  if (count == 0) TellWeapons(true, false);
  // The handle is tested first because FindNetInventory signals an error code when its lookup
  // fails, and an inventory that is not replicated has handle 0.
  if (netHandle != 0 && FindNetInventory() && GetNetInventoryNeighbour().IsMaster(netHandle))
    GetNetInventoryNeighbour().AmmoChanged(netHandle, ammoKey);
}

// Resets just the keys already in the table; a default for a key the inventory has not met adds
// nothing. The values go in without SetAmmoCount's capacity cap, and the weapons top up once at
// the end.
void InventoryComponent::ResetAmmoCounts() {
  const DefaultCountList* defaults = inventoryData != nullptr ? &inventoryData->defaultCounts : nullptr;
  for (auto& node : ammoCounts) {
    uint16_t count = kDefaultAmmoCount;
    for (uint32_t i = 0; defaults != nullptr && i < defaults->count; ++i) {
      const DefaultCountEntry& entry = defaults->entries[i];
      // A default of 0 does not count as a match: the search goes on, and without a later non-zero
      // entry for the key it gets kDefaultAmmoCount.
      if (static_cast<uint32_t>(entry.key) == node.key && entry.count != 0) {
        count = static_cast<uint16_t>(entry.count);
        break;
      }
    }
    node.value = count;
  }
  TellWeapons(false, true);
}

// Adds a pick-up up to the capacity, then passes the result on: the player's records, a possible
// weapon switch, the replicated inventory and the notice. The count is stored before any of these
// run, so they see the new value.
void InventoryComponent::AddAmmo(uint32_t ammoKey, int32_t amount, bool notify, int32_t statistic) {
  if (amount < 0) return;
  const uint16_t capacity = GetAmmoMax(ammoKey);
  uint16_t& count = ammoCounts.FindOrInsert(ammoKey);
  const uint16_t old = count;
  // Added in 32 bits, then capped: a 16-bit sum would wrap below the capacity first.
  const auto now = static_cast<uint16_t>(std::min<uint32_t>(uint32_t{old} + static_cast<uint32_t>(amount), capacity));
  // With capacity 100, 95 held and 10 added, the count becomes 100 and 5 is reported. With 100
  // already held the count stays, but the full 10 is reported and `full` marks the notice.
  const bool full = old == capacity;
  const int32_t reported = full ? amount : int32_t{now} - int32_t{old};
  count = now;
  const bool salvage = ammoKey == SalvageAmmoKey();
  if (owner != nullptr && IsPlayerInstance(owner)) {
    InventoryGameServices& game = GetInventoryGameServices();
    game.RecordPickup(*owner, ammoKey, reported, statistic);
    if (salvage && !GetNetworkNeighbour().InSession()) {
      game.AddSalvageFound(*owner, reported);
      CheckNewSalvage(int32_t{now} - reported, now);
    }
  }
  // Salvage and the broken weapon keys are left out, so picking them up does not change the
  // selected weapon.
  if (!salvage && BrokenWeaponChain(ammoKey) == kNotBrokenWeapon) SwitchToWeaponTaking(ammoKey);
  if (netHandle != 0 && FindNetInventory() && GetNetInventoryNeighbour().IsMaster(netHandle))
    GetNetInventoryNeighbour().AmmoChanged(netHandle, ammoKey);
  if (notify) {
    // Capped before narrowing, since a larger amount such as 40000 would turn negative in 16 bits.
    const auto noticeAmount = static_cast<int16_t>(std::min(reported, inventory_ammunition::kLargestNoticeAmount));
    QueuePickupNotice(ammoKey, noticeAmount, now, full);
  }
}

// Moves the selection to a weapon that can use the key just picked up. It acts only when a
// secondary weapon is selected, passes CanWeaponReload and is not usable now, so a working weapon
// is not taken from the player's hand.
void InventoryComponent::SwitchToWeaponTaking(uint32_t ammoKey) {
  Instance* selected = GetSecondaryWeapon();
  if (selected == nullptr || !CanWeaponReload(selected) || IsWeaponItemUsable(selected, nullptr)) return;
  ItemWeaponAccess& weapons = GetItemWeaponAccess();
  for (const auto& node : slots) {
    if (!node.value.AnyWeaponTakesAmmo(ammoKey)) continue;
    Instance* weapon = node.value.Representative();
    if (weapon == nullptr || !weapons.HasWeapon(*weapon)) continue;
    // A loadout must both use the key and be usable; one that takes the ammunition but is not
    // usable is passed over.
    const auto takes = [&](int32_t index) {
      return weapons.LoadoutUsesAmmo(*weapon, ammoKey, index) && weapons.IsLoadoutUsable(*weapon, index);
    };
    // The weapon's current loadout is preferred; the others are tried from index 0 only when it
    // does not fit.
    int32_t index = weapons.SelectedLoadoutIndex(*weapon);
    if (!takes(index)) {
      index = inventory_ammunition::kNoLoadoutFound;
      for (uint32_t i = 0; i < weapons.LoadoutCount(*weapon); ++i) {
        if (takes(static_cast<int32_t>(i))) {
          index = static_cast<int32_t>(i);
          break;
        }
      }
    }
    if (index == inventory_ammunition::kNoLoadoutFound) continue;
    // The slot is selected before its loadout. The first fitting weapon in table order ends the
    // search.
    SelectSlot(ObjectIdOf(*weapon), false);
    weapons.SelectLoadout(*weapon, index, false);
    return;
  }
}

// Offline the ammunition is added at once. In a session only the host acts, by a request to the
// replicated inventory that carries no statistic; on other machines the call does nothing.
void InventoryComponent::RequestAddAmmo(uint32_t ammoKey, int32_t amount, bool notify, int32_t statistic) {
  if (amount < 0) return;
  NetworkNeighbour& network = GetNetworkNeighbour();
  if (!network.InSession()) {
    AddAmmo(ammoKey, amount, notify, statistic);
  } else if (network.IsHost() && netHandle != 0 && FindNetInventory()) {
    GetNetInventoryNeighbour().RequestAddAmmo(netHandle, ammoKey, amount, notify);
  }
}

// Adds ammunition for each of the weapon's ammo records. With a clip of 12 and 5 held, a plain
// fill adds 7, while `full` adds 12 whatever is held; AddAmmo still caps the result at the
// capacity. True means the weapon was handled, even if nothing was needed.
bool InventoryComponent::FillWeapon(Instance& weaponItem, bool full) {
  // A replicated inventory is filled only by its master.
  if (netHandle != 0 && !GetNetInventoryNeighbour().IsMaster(netHandle)) return false;
  ItemWeaponAccess& weapons = GetItemWeaponAccess();
  if (!weapons.HasWeapon(weaponItem)) return false;
  const uint32_t records = weapons.AmmoRecordCount(weaponItem);
  for (uint32_t i = 0; i < records; ++i) {
    const uint32_t key = weapons.AmmoRecordKey(weaponItem, i);
    int32_t need = weapons.ClipSize(weaponItem);
    if (!full) need -= GetAmmoCount(key);
    if (need > 0) AddAmmo(key, need, false, 0);
  }
  return true;
}

// ---- Capacities -------------------------------------------------------------------------------

bool InventoryComponent::OwnerHoldsTrait(uint16_t trait) const {
  // A player's traits come from the character, anyone else's from the capabilities component; an
  // owner without one holds no trait.
  if (owner == nullptr) return false;
  if (IsPlayerInstance(owner)) return CharacterHasTrait(owner, trait);
  const CapabilitiesComponent* capabilities = FindCapabilitiesComponent(owner);
  return capabilities != nullptr && capabilities->Has(trait);
}

// Raises or lowers one stored capacity. Lowering 30 by 10 leaves 20; lowering it by 30 or more
// removes the entry, after which GetAmmoMax answers with the default capacity again. Lowering a
// key that has no entry does nothing.
void InventoryComponent::ChangeCapacity(int32_t key, uint16_t count, bool raise) {
  const auto ammoKey = static_cast<uint32_t>(key);
  if (raise) {
    auto* held = capacities.FindValue(ammoKey);
    // A raise starts from the stored capacity; a key without one is inserted with the count.
    const uint32_t base = held != nullptr ? *held : 0;
    // Summed in 32 bits and held at 65535, where a 16-bit sum would wrap to a small capacity.
    capacities.FindOrInsert(ammoKey) = static_cast<uint16_t>(std::min<uint32_t>(base + count, UINT16_MAX));
    return;
  }
  uint16_t* held = capacities.FindValue(ammoKey);
  if (held == nullptr) return;
  if (*held <= count) {
    capacities.Remove(ammoKey);
  } else {
    *held = static_cast<uint16_t>(*held - count);
  }
}

void InventoryComponent::AddCapacityBonuses(const InventoryGrantEntry* entries, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const InventoryGrantEntry& entry = entries[i];
    if ((entry.trait & kGrantNoTrait) != 0 || OwnerHoldsTrait(entry.trait)) ChangeCapacity(entry.key, entry.count, true);
  }
}

// Undoes AddCapacityBonuses, but tests the traits as they are now. The two cancel out only if the
// owner holds the same traits at both calls.
void InventoryComponent::RemoveCapacityBonuses(const InventoryGrantEntry* entries, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const InventoryGrantEntry& entry = entries[i];
    if ((entry.trait & kGrantNoTrait) != 0 || OwnerHoldsTrait(entry.trait)) ChangeCapacity(entry.key, entry.count, false);
  }
}

// Takes just the entries that name this trait and does not ask whether the owner holds it; that is
// the caller's part, as in GrantTraitMaximums.
void InventoryComponent::AddMaximumGrantsOfTrait(const InventoryGrantEntry* entries, uint32_t count, uint16_t trait) {
  for (uint32_t i = 0; i < count; ++i) {
    if (entries[i].trait == trait) ChangeCapacity(entries[i].key, entries[i].count, true);
  }
}

void InventoryComponent::RemoveMaximumGrantsOfTrait(const InventoryGrantEntry* entries, uint32_t count,
                                                    uint16_t trait) {
  for (uint32_t i = 0; i < count; ++i) {
    if (entries[i].trait == trait) ChangeCapacity(entries[i].key, entries[i].count, false);
  }
}

void InventoryComponent::GrantTraitMaximums(uint16_t trait) {
  if (inventoryData == nullptr || !OwnerHoldsTrait(trait)) return;
  AddMaximumGrantsOfTrait(inventoryData->capacityGrants.entries.Get(), inventoryData->capacityGrants.count, trait);
}

// Adds up the grants that apply to the owner and sends one message per key. Entries (5, 10), (7,
// 2), (5, 3) go out as key 5 with 13, then key 7 with 2.
void InventoryComponent::SendItemGrants(const InventoryGrantEntry* entries, uint32_t count) {
  HashMap<int32_t, int32_t> totals(kInventoryTableBuckets);
  Array<int32_t> order;  // keys in the order they first appear
  for (uint32_t i = 0; i < count; ++i) {
    const InventoryGrantEntry& entry = entries[i];
    if ((entry.trait & kGrantNoTrait) == 0 && !OwnerHoldsTrait(entry.trait)) continue;
    // Tested before FindOrInsert creates the key, otherwise no key would ever enter `order`.
    if (!totals.Contains(entry.key)) order.PushBack(entry.key);
    totals.FindOrInsert(entry.key) += entry.count;
  }
  if (order.IsEmpty() || netHandle == 0 || !FindNetInventory()) return;
  for (const int32_t key : order) GetNetInventoryNeighbour().SendItemGrant(netHandle, key, *totals.FindValue(key));
}

}  // namespace zyn
