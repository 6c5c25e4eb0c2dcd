#pragma once
// The loot of a lootable object (body, chest, cache): generated once from the weighted tables
// of its loot block (on the host at birth, elsewhere when first looted), kept as a list of
// items until a player takes them, and handed out by kind (inventory ammunition, experience,
// ammunition for the player's most or least used weapon, arrows pulled out of the object,
// region rewards, network rewards). Online only the master copy gives; other stations ask it.
// With the test-only flag no operation changes anything: it answers whether giving would work.
//
//   zyn::LootComponent* chest = zyn::CreateLootComponent(instance, block);   // birth
//   if (chest->GiveTo(player, /*testOnly=*/true, false, false)) ShowPrompt();
//   chest->GiveTo(player, false, false, /*notice=*/true);

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"
#include "game/components/interact/LootData.h"

namespace zyn {

class Instance;

class LootComponent final : public ISavableComponent {
 public:
  /// An item waiting to be given.
  struct Item {
    uint32_t kind;
    uint32_t reference;  ///< the item key for kind 0, else the entry's reference
    uint16_t count;
  };
  /// Bytes of an item in the saved state.
  static constexpr uint32_t kSavedItemBytes = 12;

  /// Stores block and owner; on the host generates at once (and queues the replicated object
  /// of objects whose header asks for one: second flag word 0x4000000).
  void Init(const LootBlock* lootBlock, Instance& ownerInstance);
  /// One draw per table into a fresh list, the fallback when nothing came; marks generated.
  void Generate(Instance* receiver);
  /// The drawn entry of the table for the receiver (null: any receiver), or null.
  const LootTableEntry* DrawFromTable(Instance* receiver, const LootTable& table) const;
  /// True without a receiver, for salvage, else whether the receiver's inventory takes the key.
  bool CanReceive(Instance* receiver, uint32_t key) const;

  /// Gives the player what it can take; true when something was (or, test-only, could be) given.
  bool GiveTo(Instance* player, bool testOnly, bool replay, bool notice);
  bool GiveEntry(Instance& player, const Item& item, bool testOnly, bool notice);
  /// True when the player's inventory was not full for the key before the call.
  bool GiveAmmo(Instance& player, uint32_t key, int32_t count, bool testOnly, bool notice);
  bool GiveAmmoForMostUsedWeapon(Instance& player, int32_t count, bool testOnly);
  bool GiveAmmoForLeastUsedWeapon(Instance& player, int32_t count, bool testOnly);
  bool GiveRetrievedArrows(Instance& player, bool testOnly);
  bool GiveRegionLoot(Instance& player, const Item& item, bool testOnly, bool notice);
  /// The product of the block's multipliers for the player and key (1 when none apply).
  float GetLootMultiplier(const Instance& player, uint32_t key) const;
  /// Shows the parts of a full or an emptied container.
  void ApplyPartVisibility();
  /// The owner died: its loot stays marked as dropped.
  void MarkDropped() { dropped = 1; }
  /// Loot left to take: not generated yet, or items waiting.
  bool HasLoot() const { return !generated || !items.IsEmpty(); }

  /// The generated flag, the item count and each item (12 bytes); in sizing mode only counted.
  void SaveState(StateWriter& writer) override;
  /// Reads them back; items stop where the stream ends and what was read is kept.
  void LoadState(StateReader& reader) override;
  /// Host only: creates and publishes the loot's replicated object and keeps its handle.
  void CreateNetObject() override;

  const LootBlock* block = nullptr;
  Instance* owner = nullptr;
  bool generated = false;
  uint8_t dropped = 0;
  Array<Item> items;

 private:
  bool GiveAmmoForWeaponUse(Instance& player, int32_t count, bool testOnly, bool most);
};

inline constexpr uint32_t kLootComponentCapacity = 200;
using LootComponentStore = SparseArray<LootComponent, kLootComponentCapacity>;
/// "LootComponentArray".
LootComponentStore& LootComponentArray();

/// Birth: null without a block, when the array is full or the slot is taken.
LootComponent* CreateLootComponent(Instance& instance, const LootBlock* block);
LootComponent* FindLootComponent(const Instance* instance);
void RemoveLootComponent(const Instance& instance);
/// Makes the loot queries of the gameplay components answer from the loot components.
void InstallLootQueries();

}  // namespace zyn
