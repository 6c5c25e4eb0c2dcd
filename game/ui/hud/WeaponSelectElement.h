#pragma once
// The weapon-select movie's state on a HUD player: in single-player one slot per weapon type
// (bow, shotgun, machine gun, handgun) with the upgrade state of its alternate ammunition and
// its ammunition counts, written as members of the movie's "_root"; the counts last written
// keep the writes incremental. Unbound (no root) every operation does nothing.
//
//   select.Bind(&movie);
//   select.UpdateSlotState(kWeaponSelectBow, facts);
//   select.RefreshTypeCounts(*inventory, /*force=*/true);

#include <cstdint>

#include "platform/flash/KitValue.h"

namespace zyn {

class HudElementMovie;
class InventoryComponent;
class PlayerTraitSet;
struct HudTraitNumbers;

/// The weapon types the single-player wheel shows (inventory item types).
enum WeaponSelectType : int32_t {
  kWeaponSelectShotgun = 0,
  kWeaponSelectMachinegun = 1,
  kWeaponSelectHandgun = 2,
  kWeaponSelectBow = 14,
};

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
  /// "_root.UIHideWeaponSelect" (value) and the close delay of 0.5 s.
  void Hide(bool value);

  int32_t word = 0;
  float closeDelay = 0.0f;  ///< seconds until the movie's show count is lowered
  int32_t bowAltKind = 0;   ///< 0-3, by the bow's alternate-ammunition upgrade

 private:
  struct TypeNames;
  void WriteTypeAmmoCount(uint32_t ammoKey, int32_t* remembered, int32_t type, const TypeNames& names,
                          const InventoryComponent& inventory, bool force);

  enum Remembered : uint32_t { kBow, kBowAlt, kShotgun, kMachinegun, kHandgun, kLeft, kRight, kUp, kDown, kRememberedCount };
  HudElementMovie* movie_ = nullptr;
  int32_t remembered_[kRememberedCount] = {};
  flashkit::Value root_;
};

}  // namespace zyn
