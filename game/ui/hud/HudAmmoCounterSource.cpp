/*
 * Collects what the ammunition counter shows from the inventory's weapon slot and that weapon's
 * selected loadout. Values are built in a local and copied out only at the end, so a false return
 * leaves the caller's earlier values untouched.
 */
#include "game/ui/hud/HudAmmoCounterSource.h"

#include "engine/core/hash/NameHash.h"
#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/weapons/WeaponComponent.h"

namespace zyn {

namespace {

constexpr int32_t kNoAlternateAmmo = -1;

}  // namespace

// Index 0 means no name, and the upper bound keeps the table read in range.
const char* HudAmmoNameOf(const WeaponComponent& weapon) {
  const WeaponLoadout* loadout = weapon.GetSelectedLoadout();
  if (loadout == nullptr || loadout->hudAmmoName == 0 || loadout->hudAmmoName >= kWeaponHudAmmoNameCount) return nullptr;
  return kWeaponHudAmmoNames[loadout->hudAmmoName];
}

bool GatherAmmoCounterValues(const InventoryComponent& inventory, AmmoCounterValues* out) {
  Instance* weaponInstance = inventory.GetSecondaryWeapon();
  const WeaponComponent* weapon = FindWeaponComponent(weaponInstance);
  if (weapon == nullptr) return false;
  const char* name = HudAmmoNameOf(*weapon);
  if (name == nullptr) return false;
  const uint32_t ammoKey = inventory.GetCurrentAmmoKey();
  AmmoCounterValues values{};
  values.name = name;
  values.ammoCount = inventory.GetAmmoCount(ammoKey);
  const int32_t which = weapon->ammoLinkFlag != 0 ? kHudLoadedShotsLinked : kHudLoadedShotsOwn;
  values.roundsInClip = static_cast<int32_t>(Instance::QueryWithData(weaponInstance, kHudQueryLoadedShots, &which));
  values.clipSize = weapon->clipSize + weapon->extraClip;
  // Without weapon data both low thresholds stay at the zero they were initialised with.
  if (weapon->data != nullptr) {
    static const uint32_t kRopeArrows = NameHash("Ammo", "ArrowRope").Value();
    values.lowClip = weapon->data->lowClip;
    // Rope arrows get a total threshold of 0 whatever the weapon's data says; the clip threshold
    // still applies.
    values.lowAmmo = ammoKey == kRopeArrows ? 0 : weapon->data->lowAmmo;
  }
  values.secondaryKind = values.secondaryCount = kNoAlternateAmmo;
  const WeaponLoadout* loadout = weapon->GetSelectedLoadout();
  if (weapon->data != nullptr && weapon->data->alternateAmmoSlot != 0 && loadout != nullptr) {
    // The stored slot is one-based with 0 for none, so 2 reads ammoSlots[1] and gives kind 1,
    // grenades.
    const uint32_t slot = weapon->data->alternateAmmoSlot - 1u;
    if (slot < loadout->ammoSlotCount) {
      const auto key = static_cast<uint32_t>(loadout->ammoSlots.Get()[slot].ammoKey);
      values.secondaryCount = inventory.GetAmmoCount(key);
      // If the alternate ammunition is already the current one, the kind stays -1 although its
      // count is still filled in.
      values.secondaryKind = key == ammoKey ? kNoAlternateAmmo : static_cast<int32_t>(slot);
    }
  }
  *out = values;
  return true;
}

}  // namespace zyn
