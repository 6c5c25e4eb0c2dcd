// The player script's natives that show, grant and switch her equipment: an item's model
// shown or hidden, an item granted by object name, the ammunition of a weapon's first usable
// loadout, the equipped weapon stepped to its next loadout, and the equipped weapon cycled.

#include "game/player/script/PlayerBaseNatives.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/ItemWeaponAccess.h"
#include "game/components/weapons/WeaponData.h"
#include "game/player/script/PlayerNativeAccess.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

namespace {

/// An item granted by name by a script comes alone.
constexpr int32_t kGrantedByNameCount = 1;

// 15: the model of the item of the type is shown or hidden (the drawable's own hidden state,
// which is what a script hiding an item expects to see).
void PlayerShowItemOfType(void* self, uint32_t n, const uint32_t* a, void*) {
  int32_t type = 0;
  if (!ReadEnumArgument(n, a, 0, type)) return;
  const InventoryComponent* inventory = InventoryOfNative(self);
  InstanceDrawable* drawable =
      inventory != nullptr ? InstanceDrawable::Of(inventory->FindItemInstanceOfType(type)) : nullptr;
  if (drawable == nullptr) return;
  if (BoolArgument(n, a, 1)) drawable->Show();
  else drawable->Hide();
}

// 18: the object of the name is granted to her (one item, the int its loadout value, with
// notice); a network client leaves grants to its host.
void PlayerGrantItemNamed(void* self, uint32_t n, const uint32_t* a, void* result) {
  PlayerNetwork& network = GetPlayerNetwork();
  const bool client = !network.IsOffline() && !network.IsHost();
  InventoryComponent* inventory = InventoryOfNative(self);
  const char* name = TextArgument(n, a, 0);
  const bool granted = !client && inventory != nullptr && name != nullptr && name[0] != '\0' &&
                       inventory->GrantItemByName(name, kGrantedByNameCount, IntArgument(n, a, 2), true);
  StoreBoolResult(result, granted);
}

// The ammunition key the weapon's loadout takes first; 0 when it takes none.
uint32_t FirstAmmoKeyOfLoadout(ItemWeaponAccess& weapons, const Instance& item, int32_t loadout) {
  for (uint32_t record = 0; record < weapons.AmmoRecordCount(item); ++record) {
    const uint32_t key = weapons.AmmoRecordKey(item, record);
    if (key != 0 && weapons.LoadoutUsesAmmo(item, key, loadout)) return key;
  }
  return 0;
}

// 41: her count of the ammunition the weapon of the item type takes at its first usable
// loadout; 0 when any step finds nothing.
void PlayerFirstLoadoutAmmoCount(void* self, uint32_t n, const uint32_t* a, void* result) {
  int32_t type = 0;
  if (!ReadEnumArgument(n, a, 0, type)) return;
  const InventoryComponent* inventory = InventoryOfNative(self);
  const Instance* item = inventory != nullptr ? inventory->FindItemInstanceOfType(type) : nullptr;
  ItemWeaponAccess& weapons = GetItemWeaponAccess();
  if (item == nullptr || !weapons.HasWeapon(*item)) {
    StoreIntResult(result, 0);
    return;
  }
  const int32_t loadout = weapons.FirstUsableLoadout(*item);
  const uint32_t key = loadout != kNoLoadout ? FirstAmmoKeyOfLoadout(weapons, *item, loadout) : 0;
  StoreIntResult(result, key != 0 ? inventory->GetAmmoCount(key) : 0);
}

// 56 and 57: the equipped weapon's selection moves to the next usable loadout after the
// selected one, going round from the first; false without a second weapon or when no other
// loadout is usable.
void PlayerNextEquippedLoadout(void* self, uint32_t, const uint32_t*, void* result) {
  const InventoryComponent* inventory = InventoryOfNative(self);
  ItemWeaponAccess& weapons = GetItemWeaponAccess();
  const Instance* second = inventory != nullptr ? inventory->GetSecondaryWeapon() : nullptr;
  Instance* equipped = second != nullptr ? inventory->GetEquippedWeapon() : nullptr;
  bool selected = false;
  if (second != nullptr && weapons.HasWeapon(*second) && equipped != nullptr && weapons.HasWeapon(*equipped)) {
    const auto count = static_cast<int32_t>(weapons.LoadoutCount(*equipped));
    const int32_t current = weapons.SelectedLoadoutIndex(*equipped);
    for (int32_t step = 1; step < count && !selected; ++step) {
      const int32_t next = ((current < 0 ? 0 : current) + step) % count;
      if (!weapons.IsLoadoutUsable(*equipped, next)) continue;
      weapons.SelectLoadout(*equipped, next, false);
      selected = true;
    }
  }
  StoreBoolResult(result, selected);
}

// 58 and 59: the equipped weapon cycles forward or back to the next usable one, whose first
// usable loadout is then selected; false while the selection is locked or without a second
// weapon.
template <bool kForward>
void PlayerCycleEquipped(void* self, uint32_t, const uint32_t*, void* result) {
  InventoryComponent* inventory = InventoryOfNative(self);
  if (inventory == nullptr || inventory->selectionLock != 0 || inventory->GetSecondaryWeapon() == nullptr) {
    StoreBoolResult(result, false);
    return;
  }
  if (kForward) inventory->SelectNextUsableWeapon(nullptr);
  else inventory->SelectPreviousUsableWeapon(nullptr);
  ItemWeaponAccess& weapons = GetItemWeaponAccess();
  if (Instance* equipped = inventory->GetEquippedWeapon(); equipped != nullptr && weapons.HasWeapon(*equipped)) {
    const int32_t loadout = weapons.FirstUsableLoadout(*equipped);
    if (loadout != kNoLoadout) weapons.SelectLoadout(*equipped, loadout, false);
  }
  StoreBoolResult(result, true);
}

constexpr BuiltNative kEquipmentNatives[] = {
    {15, &PlayerShowItemOfType},
    {18, &PlayerGrantItemNamed},
    {41, &PlayerFirstLoadoutAmmoCount},
    {56, &PlayerNextEquippedLoadout},
    {57, &PlayerNextEquippedLoadout},
    {58, &PlayerCycleEquipped<true>},
    {59, &PlayerCycleEquipped<false>},
};

}  // namespace

std::span<const BuiltNative> PlayerBaseEquipmentNatives() { return kEquipmentNatives; }

}  // namespace zyn
