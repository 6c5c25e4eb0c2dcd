#pragma once
// The multiplayer loadout of a character's inventory, as the replicated inventory and the
// players' preferences rebuild it: the player's chosen loadout (weapons, upgrades and traits),
// the traits granted from it, the weapons a loadout gave taken away, the rebuild of the loadout
// weapons, whether that rebuild is done, and the default loadout of the character table that
// game modes 3 and 9 use. The inventory does not carry multiplayer loadouts yet: the least
// form knows no loadout, so nothing is read, granted, taken or rebuilt and a reload is done at
// once.
//
//   zyn::PlayerLoadoutRecord record;
//   if (zyn::GetInventoryLoadouts().FindLoadout(*player, record)) ...ApplyLoadout(*inventory, record);
//   zyn::GetInventoryLoadouts().ClearLoadout(*inventory);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class InventoryComponent;

/// A player's loadout as the replicated inventory reads it; -1 is an empty entry.
struct PlayerLoadoutRecord {
  static constexpr int32_t kEmpty = -1;
  static constexpr uint32_t kGrantCount = 6;
  /// Primary barrel and grip upgrades, secondary barrel and grip upgrades, booster and relic traits.
  int32_t grants[kGrantCount] = {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty};
  int32_t primaryWeapon = kEmpty;
  int32_t secondaryWeapon = kEmpty;
  int32_t thrownWeapon = kEmpty;
};

class InventoryLoadouts {
 public:
  virtual ~InventoryLoadouts() = default;
  /// The player's chosen loadout (through its player information and preferences); false
  /// when it has none yet.
  virtual bool FindLoadout(const Instance& player, PlayerLoadoutRecord& out) = 0;
  /// Grants a trait or upgrade id to the player's trait set, replicated or only here.
  virtual void GrantTrait(Instance& player, int32_t id, bool replicated) = 0;
  /// Takes away the weapons a loadout gave.
  virtual void ClearLoadout(InventoryComponent& inventory) = 0;
  /// Rebuilds the inventory's loadout weapons from the three weapons (host only).
  virtual void ApplyLoadout(InventoryComponent& inventory, const PlayerLoadoutRecord& loadout) = 0;
  /// True once the rebuilt weapons are there.
  virtual bool IsReloadDone(InventoryComponent& inventory) = 0;
  /// Gives the default loadout of the player's character from the level's character table.
  virtual void ApplyDefaultLoadout(InventoryComponent& inventory) = 0;
};

/// No loadout is known: nothing is granted or rebuilt, a reload is done at once.
class LeastInventoryLoadouts final : public InventoryLoadouts {
 public:
  bool FindLoadout(const Instance&, PlayerLoadoutRecord&) override { return false; }
  void GrantTrait(Instance&, int32_t, bool) override {}
  void ClearLoadout(InventoryComponent&) override {}
  void ApplyLoadout(InventoryComponent&, const PlayerLoadoutRecord&) override {}
  bool IsReloadDone(InventoryComponent&) override { return true; }
  void ApplyDefaultLoadout(InventoryComponent&) override {}
};

ServiceSlot<InventoryLoadouts>& InventoryLoadoutsSlot();
inline InventoryLoadouts& GetInventoryLoadouts() { return InventoryLoadoutsSlot().Get(); }

}  // namespace zyn
