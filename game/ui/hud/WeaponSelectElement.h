#pragma once
// The weapon-select movie's state on a HUD player: in single-player one slot per weapon type
// (bow, shotgun, machine gun, handgun) with the upgrade state of its alternate ammunition and
// its ammunition counts; in multiplayer four directional slots with whatever item the loadout
// put there, its picture, id, ammunition name and counts. All are written as members of the
// movie's "_root"; the counts last written keep the writes incremental. Unbound (no root)
// every operation does nothing.
//
//   select.Bind(&movie);
//   select.UpdateSlotState(kWeaponSelectBow, facts);
//   select.RefreshTypeCounts(*inventory, /*force=*/true);

#include <cstdint>

#include "platform/flash/KitValue.h"

namespace zyn {

class HudElementMovie;
class Instance;
class InventoryComponent;
class WeaponComponent;
class PlayerTraitSet;
struct HudTraitNumbers;

/// The weapon types the single-player wheel shows (inventory item types).
enum WeaponSelectType : int32_t {
  kWeaponSelectShotgun = 0,
  kWeaponSelectMachinegun = 1,
  kWeaponSelectHandgun = 2,
  kWeaponSelectBow = 14,
};

/// The multiplayer wheel's directional slots (the quick-select slot of an item's definition).
enum WeaponSelectDirection : int32_t {
  kWeaponSelectLeft = 1,
  kWeaponSelectUp = 3,
  kWeaponSelectRight = 5,
  kWeaponSelectDown = 7,
};

/// The weapon of an item (null: none) and whether it may be used (its object not suspended).
WeaponComponent* UsableWeaponOf(Instance* item, bool* usable);

class WeaponSelectElement {
 public:
  static constexpr int32_t kNotWritten = -1;
  static constexpr float kCloseDelaySeconds = 0.5f;
  /// The bow's alternate ammunition kind whose count is the grenades'.
  static constexpr int32_t kBowGrenadeKind = 2;

  WeaponSelectElement() { Reset(); }

  /// Releases the root and forgets every count written.
  void Reset();
  /// Takes the weapon-select movie and looks its "_root" up.
  void Bind(HudElementMovie* movie);
  HudElementMovie* Movie() const { return movie_; }
  bool HasRoot() const;

  /// The slot's state of the weapon of the type in the inventory (its alternate ammunition by
  /// the traits the player's table holds and its selected loadout's kind), then "_root.UIUpdateSlot".
  void UpdateSlotState(int32_t type, const InventoryComponent& inventory, const PlayerTraitSet& traits,
                       const HudTraitNumbers& numbers);
  /// The type's ammunition count (and its clip) when it changed, or forced; then "_root.UIUpdateClip".
  void UpdateTypeAmmoCount(int32_t type, const InventoryComponent& inventory, bool force);
  /// Bow, shotgun, machine gun and handgun counts in that order.
  void RefreshTypeCounts(const InventoryComponent& inventory, bool force);
  /// The directional slot's item (picture, id and ammunition name; -1, -1 and undefined when
  /// empty), "_root.UIUpdateSlot", then its counts forced. Other slots: nothing.
  void UpdateDirectionalSlot(int32_t slot, const InventoryComponent& inventory);
  /// Left, right, up and down in that order.
  void RefreshDirectionalSlots(const InventoryComponent& inventory);
  /// The directional slot's ammunition count (its clip, its thresholds, whether it holds a
  /// machine gun) when it changed, or forced; then "_root.UIUpdateClip". Nothing without its
  /// item, weapon, loadout or ammunition.
  void WriteSlotAmmoCount(int32_t slot, const InventoryComponent& inventory, bool force);
  /// Left, right, up and down counts in that order, unforced.
  void RefreshSlotCounts(const InventoryComponent& inventory);
  /// "_root.UIHideWeaponSelect" (value) and the close delay of 0.5 s.
  void Hide(bool value);

  int32_t word = 0;
  float closeDelay = 0.0f;  ///< seconds until the movie's show count is lowered
  int32_t bowAltKind = 0;   ///< 0-3, by the bow's alternate-ammunition upgrade

 private:
  struct TypeNames;
  struct SlotNames;
  /// The names and remembered count of a directional slot; null for another slot.
  const SlotNames* NamesOf(int32_t slot, int32_t** remembered);
  void WriteTypeAmmoCount(uint32_t ammoKey, int32_t* remembered, int32_t type, const TypeNames& names,
                          const InventoryComponent& inventory, bool force);

  enum Remembered : uint32_t { kBow, kBowAlt, kShotgun, kMachinegun, kHandgun, kLeft, kRight, kUp, kDown, kRememberedCount };
  HudElementMovie* movie_ = nullptr;
  int32_t remembered_[kRememberedCount] = {};
  flashkit::Value root_;
};

}  // namespace zyn
