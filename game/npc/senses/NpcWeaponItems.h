#pragma once
// The weapon items an NPC is born with, as the subsystems that own weapon sets, item instances
// and weapon records keep them. Until those land the least answer knows no weapon set: an NPC
// under it keeps the items its slots already hold.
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
  /// The ranged byte of the item's weapon record (false without one).
  virtual bool IsRangedWeapon(const zyn::Instance& item) = 0;
  /// The bone the weapon of the id hangs from on the NPC; false when the id has none.
  virtual bool AttachPointFor(NpcComponent& npc, int32_t weaponId, int32_t* bone) = 0;
};

class LeastNpcWeaponItems final : public NpcWeaponItems {
 public:
  const zyn::ItemDefinition* FindItem(NpcComponent&, int32_t, uint32_t) override { return nullptr; }
  bool IsMadeFrom(const zyn::Instance&, const zyn::ItemDefinition&) override { return false; }
  void PutAway(NpcComponent&, zyn::Instance&, bool, float) override {}
  zyn::Instance* MakeAndEquip(NpcComponent&, const zyn::ItemDefinition&, uint32_t) override { return nullptr; }
  bool IsRangedWeapon(const zyn::Instance&) override { return false; }
  bool AttachPointFor(NpcComponent&, int32_t, int32_t*) override { return false; }
};

zyn::ServiceSlot<NpcWeaponItems>& NpcWeaponItemsSlot();
inline NpcWeaponItems& GetNpcWeaponItems() { return NpcWeaponItemsSlot().Get(); }
