// The weapon's ammunition: the slot of a key (along shared slots into section weapons), the
// key selection, the capacity and the reload from the holder's inventory.
#include <algorithm>

#include "engine/core/math/Truncate.h"
#include "engine/instance/Instance.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "game/components/neighbours/NetWeaponNeighbour.h"
#include "game/components/weapons/WeaponChain.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponParts.h"

namespace zyn {

namespace weapon_ammunition {

constexpr int kReloadTransition = 38;
/// The data flag that keeps the shown ammunition.
constexpr uint32_t kDataKeepsShownAmmo = 0x2;

}  // namespace weapon_ammunition

using namespace weapon_ammunition;

bool WeaponComponent::FindAmmoSlot(int32_t key, const WeaponAmmoSlot** out, bool followShared) {
  WeaponChain chain(this);
  return FindAmmoSlotAlong(key, out, followShared, chain);
}

bool WeaponComponent::FindAmmoSlotAlong(int32_t key, const WeaponAmmoSlot** out, bool followShared,
                                        WeaponChain& chain) {
  const WeaponLoadout* loadout = GetSelectedLoadout();
  if (loadout == nullptr) return false;
  for (uint32_t i = 0; i < loadout->ammoSlotCount; ++i) {
    const WeaponAmmoSlot& slot = loadout->ammoSlots[i];
    if (slot.shared != 0 && followShared) {
      WeaponComponent* section =
          instance != nullptr ? FindWeaponComponent(GetWeaponParts().SectionInstance(*instance, slot.sectionIndex))
                              : nullptr;
      if (section == nullptr || !chain.Enter(section)) continue;  // unresolved, or already searched
      if (section->FindAmmoSlotAlong(key, out, true, chain)) {
        section->lastSharedUser = instance;
        return true;
      }
    } else if (slot.ammoKey == key) {
      *out = &slot;
      return true;
    }
  }
  return false;
}

void WeaponComponent::SelectAmmoKey(int32_t key, bool force) {
  WeaponChain chain(this);
  SelectAmmoKeyAlong(key, force, chain);
}

void WeaponComponent::SelectAmmoKeyAlong(int32_t key, bool force, WeaponChain& chain) {
  if (Instance* current = GetHolder(); current != nullptr && !current->IsNetMaster()) return;
  const WeaponAmmoSlot* slot = nullptr;
  if (!FindAmmoSlot(key, &slot, true)) return;
  if ((carryFlags & kCarryLoose) != 0) {
    if (!force) return;  // locked: only a forced selection changes the key
    carryFlags = key != 0 ? static_cast<uint16_t>(carryFlags | kCarryLoose) : static_cast<uint16_t>(carryFlags & ~kCarryLoose);
  }
  previousAmmoObject = ammoObject;
  currentSlot = slot;
  ammoObject = slot->ammoObjectId;
  ammoKey = key;
  slotShared = slot->shared;
  if (WeaponComponent* section = IsKeySharedInventory(key) ? GetAmmoSlotSectionWeapon(key) : nullptr) {
    if (chain.Enter(section)) section->SelectAmmoKeyAlong(key, false, chain);
    section->lastSharedUser = instance;
  } else if (ammoObject != previousAmmoObject && slot->usesInventory != 0) {
    if (netHandle != 0) GetNetWeaponNeighbour().SetAmmoType(netHandle, key);
    if (shownAmmo.IsSet()) RequestShownAmmoRefresh();
  }
  shownFlags = (data->flags & kDataKeepsShownAmmo) != 0 ? static_cast<uint8_t>(shownFlags | kShownAmmoKept)
                                                        : static_cast<uint8_t>(shownFlags & ~kShownAmmoKept);
}

void WeaponComponent::RefreshAmmoType() {
  // Ammunition of a loadout no longer selected (the hands' loadouts are chosen one after the
  // other) would stay in the weapon: the selected loadout's first slot takes its place.
  const WeaponAmmoSlot* slot = nullptr;
  if (currentSlot != nullptr && FindAmmoSlot(currentSlot->ammoKey, &slot, true)) {
    SetAmmunitionKind(currentSlot->ammoKey, false);
  } else if (const WeaponLoadout* loadout = GetSelectedLoadout(); loadout != nullptr && loadout->ammoSlotCount != 0) {
    SetAmmunitionKind(loadout->ammoSlots[0].ammoKey, false);
  }
}

int32_t WeaponComponent::GetLoadoutAmmoKind(const WeaponLoadout* loadout) const {
  if (loadout == nullptr) loadout = GetSelectedLoadout();
  if (loadout != nullptr && loadout->hasAmmoKind != 0) return loadout->ammoKind;
  return data != nullptr ? data->defaultAmmoKind : 0;
}

int32_t WeaponComponent::GetCapacity() const { return SaturateToInt32(int64_t{data->magazineCapacity} + extraClip); }

void WeaponComponent::Reload(bool full) {
  if (data == nullptr) return;
  if (Instance* current = GetHolder(); current != nullptr && !current->IsNetMaster()) return;
  const int32_t capacity = GetCapacity();
  const bool fromInventory = currentSlot != nullptr && currentSlot->usesInventory != 0 && !unlimited;
  const int32_t mode = currentSlot != nullptr ? currentSlot->ammoMode : kAmmoModeFree;
  if (!fromInventory || (mode != kAmmoModeFromClip && mode != kAmmoModeFromClipAlso)) {
    loadedShots = capacity;
    return;
  }
  WeaponParts& parts = GetWeaponParts();
  Instance* owner = parts.FindInventoryOwner(*this);
  const int32_t held = owner != nullptr ? parts.InventoryAmmoCount(*owner, ammoKey) : 0;
  int64_t added = std::min(int64_t{capacity} - loadedShots, int64_t{held} - loadedShots);
  if (singleReload && !full) added = std::min<int64_t>(added, 1);
  if (added <= 0) return;
  loadedShots = SaturateToInt32(loadedShots + added);
  if (instance != nullptr) SendObjectTransition(*instance, kReloadTransition, nullptr, 0);
}

}  // namespace zyn
