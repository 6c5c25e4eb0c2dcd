#pragma once
// An NPC's two hand slots as the melee code and level logic read and fill them: the item
// instance in a slot, and the weapon the NPC is told to take. The NPC layer installs its own
// when NPC behaviour lands; the least one knows no NPC, so every holder is "not an NPC".
//
//   zyn::NpcItemSlots& npcs = zyn::GetNpcItemSlots();
//   if (npcs.HasItemSlots(guard)) held = npcs.GetItemInstance(guard, 1);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The two hand slots of an NPC's item record.
inline constexpr int32_t kNpcHandSlots = 2;

class NpcItemSlots {
 public:
  virtual ~NpcItemSlots() = default;
  /// True when the instance is an NPC with an item record (its two hand slots).
  virtual bool HasItemSlots(const Instance& npc) = 0;
  /// The live item instance in a hand slot (0 or 1), or null.
  virtual Instance* GetItemInstance(const Instance& npc, int32_t slot) = 0;
  /// Makes the weapon of the id the NPC's current one: flag bit 2 of the NPC takes the flag,
  /// the weapon is selected and the NPC's weapon state is marked for update.
  virtual void SelectWeapon(Instance& npc, uint32_t weaponId, bool flag) = 0;
  /// The weapon id SelectWeapon last made current (0: none).
  virtual uint32_t LastSelectedWeapon(const Instance& npc) = 0;
};

class LeastNpcItemSlots final : public NpcItemSlots {
 public:
  bool HasItemSlots(const Instance&) override { return false; }
  Instance* GetItemInstance(const Instance&, int32_t) override { return nullptr; }
  void SelectWeapon(Instance&, uint32_t, bool) override {}
  uint32_t LastSelectedWeapon(const Instance&) override { return 0; }
};

ServiceSlot<NpcItemSlots>& NpcItemSlotsSlot();
inline NpcItemSlots& GetNpcItemSlots() { return NpcItemSlotsSlot().Get(); }

}  // namespace zyn
