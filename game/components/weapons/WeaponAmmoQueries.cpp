// What the weapon answers about its ammunition: the ammunition type, slot modes, whether and
// where the ammunition comes from the inventory, per-link counts, and the secondary refill.
#include <algorithm>

#include "engine/instance/Instance.h"
#include "game/components/Traits.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponParts.h"

namespace zyn {

namespace weapon_ammo_queries {

/// The item kind whose weapon counts its ammunition in the inventory when it has no slots.
constexpr int32_t kInventoryAmmoItemKind = 3;
/// The object-data flag IsAmmoObjectFlagged asks for (bit 26 of the flag word).
constexpr uint32_t kAmmoObjectFlag = 1u << 26;
/// The ammunition keys the second trait factor applies to.
constexpr int32_t kSecondFactorKeys[] = {1, 4};

// The link at `selector` of a loadout, or null.
const WeaponAmmoSlot* LinkAt(const WeaponLoadout* loadout, int32_t selector) {
  if (loadout == nullptr || selector < 0 || static_cast<uint32_t>(selector) >= loadout->ammoSlotCount) return nullptr;
  return &loadout->ammoSlots[selector];
}

}  // namespace weapon_ammo_queries

using namespace weapon_ammo_queries;

const WeaponAmmoType* WeaponComponent::GetAmmoType() const {
  const WeaponLoadout* loadout = GetSelectedLoadout();
  if (loadout == nullptr || data->ammoTypes.Get() == nullptr) return nullptr;
  return &data->ammoTypes[loadout->ammoTypeIndex == kDefaultAmmoTypeIndex ? 0 : loadout->ammoTypeIndex];
}

uint8_t WeaponComponent::GetAmmoTypeByte() const {
  const WeaponAmmoType* type = GetAmmoType();
  return type != nullptr ? type->typeByte : 0;
}

int32_t WeaponComponent::GetAmmoSlotMode(int32_t key) {
  const WeaponLoadout* loadout = GetSelectedLoadout();
  if (HasInfiniteAmmo() || loadout == nullptr || loadout->ammoSlotCount == 0) return kAmmoModeFree;
  const WeaponAmmoSlot* slot = nullptr;
  return FindAmmoSlot(key, &slot, true) ? slot->ammoMode : 0;
}

bool WeaponComponent::UsesInventoryAmmo() {
  const WeaponLoadout* loadout = GetSelectedLoadout();
  if (loadout == nullptr || loadout->ammoSlotCount == 0) {
    const ItemDefinition* item = GetItemDefinition();
    return item != nullptr && item->itemKind == kInventoryAmmoItemKind;
  }
  const WeaponAmmoSlot* slot = nullptr;
  if (!FindAmmoSlot(ammoKey, &slot, false)) return false;
  if (slot->usesInventory != 0) return true;
  return FindAmmoSlot(0, &slot, false) && slot->usesInventory != 0;
}

uint32_t WeaponComponent::GetAmmoName(int32_t key) {
  const WeaponAmmoSlot* slot = nullptr;
  if (UsesInventoryAmmo() && FindAmmoSlot(key, &slot, true) && slot->usesInventory != 0) return slot->inventoryName;
  return kPlainAmmoName.Value();
}

bool WeaponComponent::IsKeyWithoutInventory(int32_t key) {
  const WeaponAmmoSlot* slot = nullptr;
  return FindAmmoSlot(key, &slot, false) && slot->usesInventory == 0;
}

bool WeaponComponent::IsKeySharedInventory(int32_t key) {
  const WeaponAmmoSlot* slot = nullptr;
  return FindAmmoSlot(key, &slot, false) && slot->shared != 0 && slot->usesInventory != 0;
}

Instance* WeaponComponent::GetAmmoSlotSectionInstance(int32_t key) {
  const WeaponAmmoSlot* slot = nullptr;
  if (instance == nullptr || !FindAmmoSlot(key, &slot, false) || slot->shared == 0 || slot->usesInventory == 0)
    return nullptr;
  return GetWeaponParts().SectionInstance(*instance, slot->sectionIndex);
}

int32_t WeaponComponent::FindSharedSlotSection(Instance** out, int32_t loadout, int32_t key) const {
  *out = nullptr;
  const WeaponLoadout* entry = GetLoadoutClamped(loadout);
  if (entry == nullptr || instance == nullptr) return kNoLoadout;
  for (uint32_t i = 0; i < entry->ammoSlotCount; ++i) {
    const WeaponAmmoSlot& slot = entry->ammoSlots[i];
    if (slot.usesInventory == 0 || slot.ammoKey != key || slot.shared == 0) continue;
    *out = GetWeaponParts().SectionInstance(*instance, slot.sectionIndex);
    return slot.sectionLoadout == kNoLoadoutWord ? kNoLoadout : slot.sectionLoadout;
  }
  return kNoLoadout;
}

WeaponComponent* WeaponComponent::GetAmmoSlotSectionWeapon(int32_t key) {
  return FindWeaponComponent(GetAmmoSlotSectionInstance(key));
}

uint32_t WeaponComponent::GetCurrentInventoryAmmoObject() { return UsesInventoryAmmo() ? ammoObject : 0; }

int32_t WeaponComponent::GetSlotAmmoCount(int32_t key) {
  const WeaponAmmoSlot* slot = nullptr;
  if (!FindAmmoSlot(key, &slot, true) || slot->usesInventory == 0) return 0;
  WeaponParts& parts = GetWeaponParts();
  Instance* owner = parts.FindInventoryOwner(*this);
  return owner != nullptr ? parts.InventoryAmmoCount(*owner, key) : 0;
}

bool WeaponComponent::IsSlotAmmoKey(int32_t loadout, int32_t selector, int32_t key) const {
  const WeaponAmmoSlot* link = LinkAt(GetLoadoutClamped(loadout), selector);
  return link != nullptr && link->ammoKey == key;
}

bool WeaponComponent::SlotHasInventoryAmmo(int32_t loadout, int32_t selector) {
  const WeaponAmmoSlot* link = LinkAt(GetLoadoutClamped(loadout), selector);
  if (link == nullptr) return false;
  WeaponParts& parts = GetWeaponParts();
  Instance* owner = parts.FindInventoryOwner(*this);
  return owner != nullptr && parts.InventoryAmmoCount(*owner, link->ammoKey) != 0;
}

bool WeaponComponent::HasAmmoKeyForTraits(int32_t key, bool followSections) {
  if (data == nullptr) return false;
  const Instance* current = GetHolder();
  for (uint32_t i = 0; i < data->loadoutCount; ++i) {
    const WeaponLoadout& loadout = data->loadouts[i];
    const bool owned = (loadout.traitA == kNoLoadoutWord || CharacterHasTrait(current, loadout.traitA)) &&
                       (loadout.traitB == kNoLoadoutWord || CharacterHasTrait(current, loadout.traitB));
    if (!owned) continue;
    for (uint32_t k = 0; k < loadout.ammoSlotCount; ++k) {
      const WeaponAmmoSlot& slot = loadout.ammoSlots[k];
      if (slot.ammoKey == key) return true;
      if (!followSections || slot.shared == 0 || slot.usesInventory == 0 || instance == nullptr) continue;
      // One step into the section: its own links, so linked sections that lead back end here.
      WeaponComponent* section = FindWeaponComponent(GetWeaponParts().SectionInstance(*instance, slot.sectionIndex));
      if (section != nullptr && section != this && section->HasAmmoKeyForTraits(key, false)) return true;
    }
  }
  return false;
}

int32_t WeaponComponent::GetSlotCount(int32_t loadout, int32_t selector) {
  const WeaponAmmoSlot* link = LinkAt(GetLoadoutClamped(loadout), selector);
  if (link == nullptr) return 0;
  WeaponParts& parts = GetWeaponParts();
  if (link->shared != 0) {
    const WeaponComponent* section =
        instance != nullptr ? FindWeaponComponent(parts.SectionInstance(*instance, link->sectionIndex)) : nullptr;
    return section != nullptr ? section->loadedShots : 0;
  }
  if (link->usesInventory == 0) return GetCapacity();
  Instance* owner = parts.FindInventoryOwner(*this);
  return owner != nullptr ? parts.InventoryAmmoCount(*owner, link->ammoKey) : 0;
}

uint32_t WeaponComponent::GetSelectedSlotCount() const {
  const WeaponLoadout* loadout = GetSelectedLoadout();
  return loadout != nullptr ? loadout->ammoSlotCount : 0;
}

bool WeaponComponent::IsAmmoObjectFlagged() const {
  if (ammoObject == 0) return false;
  const ObjectData* object = GetWeaponParts().LoadedObjectData(static_cast<uint16_t>(ammoObject));
  return object != nullptr && (object->flagWord & kAmmoObjectFlag) != 0;
}

int32_t WeaponComponent::GetSlotRecordCount(const WeaponAmmoSlot* slot) const {
  if (HasInfiniteAmmo()) return 1;
  return slot != nullptr ? slot->ammoMode : 0;
}

void WeaponComponent::RefreshAmmoCount() {
  if (data == nullptr) return;
  if (Instance* current = GetHolder(); current != nullptr && !current->IsNetMaster()) return;
  const int32_t capacity = GetCapacity();
  const bool fromInventory = currentSlot != nullptr && currentSlot->usesInventory != 0 && !HasInfiniteAmmo();
  int32_t count = loadedShots;
  if (!fromInventory || currentSlot->ammoMode != 0) {
    count = capacity;
  } else if (currentSlot->shared == 0) {  // a shared inventory slot counts on its section weapon
    WeaponParts& parts = GetWeaponParts();
    Instance* owner = parts.FindInventoryOwner(*this);
    count = std::min(capacity, owner != nullptr ? parts.InventoryAmmoCount(*owner, ammoKey) : 0);
  }
  loadedShots = std::min(count, capacity);
}

InventoryComponent* WeaponComponent::GetInventory() const {
  return FindInventoryComponent(GetWeaponParts().FindInventoryOwner(*this));
}

bool WeaponComponent::RefillSecondary(bool force) {
  const int32_t full = FullReloadValue();
  if (full == 0) return false;
  // Only an unforced call on a counter equal to the refill is checked, and such a counter is
  // always "at least the refill": it needs no new period.
  if (!force && reloadValue == full) return false;
  refillTime = GetShellNeighbour().GameClockMs() + refillInterval;
  return true;
}

WeaponComponent* FindWeaponComponentInTree(const Instance* instance) {
  if (WeaponComponent* own = FindWeaponComponent(instance)) return own;
  if (instance == nullptr) return nullptr;
  WeaponParts& parts = GetWeaponParts();
  const uint32_t count = parts.OwnSectionCount(*instance);
  for (uint32_t i = 0; i < count; ++i)
    if (WeaponComponent* section = FindWeaponComponent(parts.OwnSectionInstance(*instance, i))) return section;
  return nullptr;
}

float GetWeaponDamageFactor(const Instance* instance) {
  const WeaponComponent* weapon = FindWeaponComponent(instance);
  if (weapon == nullptr) return 1.0f;
  const bool second = std::find(std::begin(kSecondFactorKeys), std::end(kSecondFactorKeys), weapon->ammoKey) !=
                      std::end(kSecondFactorKeys);
  return weapon->statMultipliers[0] * weapon->traitFactors[second ? 1 : 0];
}

}  // namespace zyn
