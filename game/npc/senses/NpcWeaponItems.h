#pragma once
// The weapon items an NPC is given, as the subsystems that own weapon sets, item instances
// and weapon records keep them. The game's own (body/NpcObjectWeapons.cpp) finds them among
// the resident objects its variation groups name; tests give an armoury of their own.
//
//   const zyn::ItemDefinition* item = GetNpcWeaponItems().FindItem(npc, setId, kNpcPrimaryWeapon);
//   if (item != nullptr) zyn::Instance* made = GetNpcWeaponItems().MakeAndEquip(npc, *item, 0);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
struct ItemDefinition;
}  // namespace zyn

class NpcComponent;

/// Which weapon of a set.
inline constexpr uint32_t kNpcPrimaryWeapon = 0;
inline constexpr uint32_t kNpcSecondaryWeapon = 1;

class NpcWeaponItems {
 public:
  virtual ~NpcWeaponItems() = default;
  /// The item of weapon `which` of the NPC's weapon set `setId`; null when there is none.
  virtual const zyn::ItemDefinition* FindItem(NpcComponent& npc, int32_t setId, uint32_t which) = 0;
  /// Whether the item instance was made from the definition.
  virtual bool IsMadeFrom(const zyn::Instance& item, const zyn::ItemDefinition& definition) = 0;
  /// Lets the NPC's item go: removed (with its pieces) when `remove`, else dropped at
  /// `dropSpeed` (negative: released where it is).
  virtual void PutAway(NpcComponent& npc, zyn::Instance& item, bool remove, float dropSpeed) = 0;
  /// Makes an instance of the item and equips the NPC with it in item slot `slot`; null when
  /// none could be made.
  virtual zyn::Instance* MakeAndEquip(NpcComponent& npc, const zyn::ItemDefinition& definition, uint32_t slot) = 0;
  /// Whether the item is a ranged weapon (false for an item that is no weapon).
  virtual bool IsRangedWeapon(const zyn::Instance& item) = 0;
  /// The bone the weapon of the id hangs from on the NPC; false when the id has none.
  virtual bool AttachPointFor(NpcComponent& npc, int32_t weaponId, int32_t* bone) = 0;
  /// Whether the item of weapon `which` of set `setId` is on its way (its object asked for and
  /// not resident yet): the NPC looks it up again each frame until it is.
  virtual bool IsLoading(NpcComponent& npc, int32_t setId, uint32_t which) = 0;
};

zyn::ServiceSlot<NpcWeaponItems>& NpcWeaponItemsSlot();
inline NpcWeaponItems& GetNpcWeaponItems() { return NpcWeaponItemsSlot().Get(); }
