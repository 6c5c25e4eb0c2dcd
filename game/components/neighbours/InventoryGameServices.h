#pragma once
// What the inventory's counts, grants, pickup notices and slot selection ask of the code above
// them: the player's statistics, salvage award and progression items, the HUD's pickup names
// and panels, the multiplayer game mode and the player's class, and the replicated player
// object that relays trait changes. The least form is a game without players, progression
// data, HUD or session: nothing is recorded or shown, no item is listed, no class is known,
// and the game mode gives starting items.
//
//   zyn::InventoryGameServices& game = zyn::GetInventoryGameServices();
//   if (const char* name = game.PickupName(key)) ...   // "arrow", "salvage", ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// What the new-salvage test reads of one progression item.
struct ProgressionItemFacts {
  uint32_t item = 0;       ///< its number (a trait)
  int32_t itemClass = 0;   ///< 4: an upgrade bought with salvage
  int32_t weaponKind = 0;  ///< 4 to 8 stand for the weapon item types 14, 0, 1, 2, 3
  int32_t salvagePrice = 0;
};

/// What a player's replicated object answers for the trait relay.
enum class NetPlayerStanding : uint8_t {
  kNone,           ///< no replicated player object
  kSettledMaster,  ///< a valid `NetPlayer` whose master copy is settled here
  kElsewhere,      ///< another class, missing, or mastered elsewhere
};

class InventoryGameServices {
 public:
  virtual ~InventoryGameServices() = default;

  // ---- Player statistics and progression -----------------------------------------------------

  /// A pick-up of `amount` under the key is logged as a statistic of the player.
  virtual void RecordPickup(Instance& player, uint32_t ammoKey, int32_t amount, int32_t statistic) = 0;
  /// Ammunition used by the player is logged as a statistic.
  virtual void RecordAmmoUsed(Instance& player, uint32_t ammoKey, int32_t amount) = 0;
  /// Offline salvage found: the "Scavenger" award advances and the profile's salvage record
  /// marks it found and adds the amount.
  virtual void AddSalvageFound(Instance& player, int32_t amount) = 0;
  /// Progression items listed.
  virtual uint32_t ProgressionItemCount() = 0;
  /// Item `index` of the list; false outside it.
  virtual bool ProgressionItemAt(uint32_t index, ProgressionItemFacts& out) = 0;
  /// True when the player meets the item's purchase requirements other than its price.
  virtual bool MeetsPurchaseRequirements(const Instance& player, uint32_t item) = 0;
  /// The parts of broken weapons an upgrade needs; 0 for none.
  virtual int32_t UpgradePartsNeeded(uint32_t item) = 0;
  /// The name of the upgrade at a position of a chain; null when the data is missing.
  virtual const char* UpgradeName(uint32_t chainKind, int32_t position) = 0;

  /// The deferred object-residency steps of the global mode word (its marker-unit or context
  /// objects), run while no grant is pending.
  virtual void RunDeferredObjectSteps() = 0;

  // ---- HUD ---------------------------------------------------------------------------------

  /// The HUD's short name of an ammunition key ("arrow", "salvage"); null when it has none.
  virtual const char* PickupName(uint32_t ammoKey) = 0;
  /// The HUD is told that the owner's activation listener changed (networked games).
  virtual void NotifyActivation(Instance& owner) = 0;
  /// The owner's current-weapon panel is refreshed.
  virtual void RefreshCurrentWeapon(Instance& owner) = 0;
  /// The owner's weapon-information panel is refreshed.
  virtual void RefreshWeaponInfo(Instance& owner) = 0;
  /// The owner's ammunition panel of an item kind is refreshed (offline).
  virtual void RefreshAmmoDisplay(Instance& owner, int32_t kind) = 0;
  /// The owner's weapon panel of a slot's representative is refreshed (online).
  virtual void RefreshSlotWeaponDisplay(Instance& owner, Instance* representative) = 0;

  // ---- Game mode and multiplayer class -----------------------------------------------------

  /// The current game mode number.
  virtual int32_t GameMode() = 0;
  /// True when the current game mode entry gives starting items.
  virtual bool GameModeGivesStartingItems() = 0;
  /// The class value of the player's network player info; false without one.
  virtual bool PlayerClass(const Instance& player, int32_t& classId) = 0;

  // ---- The player's replicated object (trait relay) ----------------------------------------

  /// What the instance's replicated player object is.
  virtual NetPlayerStanding PlayerStanding(const Instance& owner) = 0;
  /// Sends the master the gain-trait (true) or lose-trait remote call.
  virtual void SendTraitChange(const Instance& owner, uint32_t trait, bool gain) = 0;
};

class LeastInventoryGameServices final : public InventoryGameServices {
 public:
  void RecordPickup(Instance&, uint32_t, int32_t, int32_t) override {}
  void RecordAmmoUsed(Instance&, uint32_t, int32_t) override {}
  void AddSalvageFound(Instance&, int32_t) override {}
  uint32_t ProgressionItemCount() override { return 0; }
  bool ProgressionItemAt(uint32_t, ProgressionItemFacts&) override { return false; }
  bool MeetsPurchaseRequirements(const Instance&, uint32_t) override { return false; }
  int32_t UpgradePartsNeeded(uint32_t) override { return 0; }
  const char* UpgradeName(uint32_t, int32_t) override { return nullptr; }
  void RunDeferredObjectSteps() override {}
  const char* PickupName(uint32_t) override { return nullptr; }
  void NotifyActivation(Instance&) override {}
  void RefreshCurrentWeapon(Instance&) override {}
  void RefreshWeaponInfo(Instance&) override {}
  void RefreshAmmoDisplay(Instance&, int32_t) override {}
  void RefreshSlotWeaponDisplay(Instance&, Instance*) override {}
  int32_t GameMode() override { return 0; }
  bool GameModeGivesStartingItems() override { return true; }
  bool PlayerClass(const Instance&, int32_t&) override { return false; }
  NetPlayerStanding PlayerStanding(const Instance&) override { return NetPlayerStanding::kNone; }
  void SendTraitChange(const Instance&, uint32_t, bool) override {}
};

ServiceSlot<InventoryGameServices>& InventoryGameServicesSlot();
inline InventoryGameServices& GetInventoryGameServices() { return InventoryGameServicesSlot().Get(); }

}  // namespace zyn
