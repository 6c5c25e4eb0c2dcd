// The weapon's answers to the inventory's questions about a carried item, installed with the
// weapon routines.
#include "game/components/inventory/ItemWeaponAccess.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/Traits.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/components/weapons/WeaponParts.h"

namespace zyn {

namespace weapon_item_access {

// Answers the inventory's questions by finding the weapon component of an item's instance and
// reading its state, its loadout table or the ammunition links of those loadouts. An item without
// a weapon gets a neutral answer such as false, zero or null, and a request to change it does
// nothing. Searches over loadouts go through AnyLoadout, which stops at the first visitor that
// answers true. Changes are handed to the weapon component, which keeps the state; the access
// object has no fields, so one static instance serves every item.
WeaponComponent* WeaponOf(const Instance& item) { return FindWeaponComponent(&item); }

// kNoLoadoutWord stands for "no trait required", so the holder is looked at only when the loadout
// names a trait.
bool HolderMeets(const Instance* holder, uint16_t trait) {
  return trait == kNoLoadoutWord || CharacterHasTrait(holder, trait);
}

// Visits the loadouts of the item's weapon until `visit` answers true.
template <class Visit>
bool AnyLoadout(const Instance& item, Visit visit) {
  const WeaponComponent* weapon = WeaponOf(item);
  if (weapon == nullptr || weapon->data == nullptr) return false;
  // The visitor gets the index as well as the entry because the usability test of the weapon works
  // by index.
  for (uint32_t i = 0; i < weapon->data->loadoutCount; ++i)
    if (visit(*weapon, static_cast<int32_t>(i), weapon->data->loadouts[i])) return true;
  return false;
}

// The match is a plain function pointer, so the lambdas passed here capture nothing and the value
// looked for travels as an argument.
bool LoadoutHasSlot(const WeaponLoadout& loadout, bool (*match)(const WeaponAmmoSlot&, uint32_t), uint32_t value) {
  for (uint32_t k = 0; k < loadout.ammoSlotCount; ++k)
    if (match(loadout.ammoSlots[k], value)) return true;
  return false;
}

// The ammunition record at a position of the loadouts' item links taken in order; null past them.
const WeaponAmmoSlot* AmmoRecordAt(const WeaponComponent* weapon, uint32_t record) {
  if (weapon == nullptr || weapon->data == nullptr) return nullptr;
  for (uint32_t i = 0; i < weapon->data->loadoutCount; ++i) {
    const WeaponLoadout& loadout = weapon->data->loadouts[i];
    // With loadouts of 2 and 3 links, record 3 fails 3 < 2, becomes 1, and then names the second
    // link of the second loadout.
    if (record < loadout.ammoSlotCount) return &loadout.ammoSlots[record];
    // The test above has failed here, so record is at least ammoSlotCount and the unsigned
    // subtraction cannot wrap.
    record -= loadout.ammoSlotCount;
  }
  return nullptr;
}

class WeaponItemAccess final : public ItemWeaponAccess {
 public:
  bool HasWeapon(const Instance& item) override { return WeaponOf(item) != nullptr; }
  uint32_t AmmoKey(const Instance& item) override {
    const WeaponComponent* weapon = WeaponOf(item);
    return weapon != nullptr ? static_cast<uint32_t>(weapon->ammoKey) : 0;
  }
  bool FedFromInventory(const Instance& item) override {
    const WeaponComponent* weapon = WeaponOf(item);
    // Unlimited ammunition rules out feeding from the inventory whatever the slot says, and
    // currentSlot is checked for null before its two fields are read.
    return weapon != nullptr && !weapon->unlimited && weapon->currentSlot != nullptr &&
           weapon->currentSlot->usesInventory != 0 && weapon->currentSlot->ammoMode == 0;
  }
  bool HasLoadedRound(const Instance& item) override {
    const WeaponComponent* weapon = WeaponOf(item);
    return weapon != nullptr && weapon->loadedShots > 0;
  }
  bool AcceptsAmmo(const Instance& item, uint32_t ammoKey) override {
    // Only the two traits and the ammunition links count here. The usable flag and the third word,
    // which IsLoadoutUsable would add, play no part, and the traits are tested for any holder, not
    // just a player.
    return AnyLoadout(item, [ammoKey](const WeaponComponent& weapon, int32_t, const WeaponLoadout& loadout) {
      const Instance* holder = weapon.GetHolder();
      return HolderMeets(holder, loadout.traitA) && HolderMeets(holder, loadout.traitB) &&
             LoadoutHasSlot(loadout, [](const WeaponAmmoSlot& slot, uint32_t key) {
               return static_cast<uint32_t>(slot.ammoKey) == key;
             }, ammoKey);
    });
  }
  bool HasLoadoutUsing(const Instance& item, uint32_t value) override {
    // Neither traits nor usability are asked: a loadout the holder cannot use at present still
    // counts.
    return AnyLoadout(item, [value](const WeaponComponent&, int32_t, const WeaponLoadout& loadout) {
      return loadout.inventoryValue == value;
    });
  }
  bool UsesAmmoNumber(const Instance& item, uint16_t ammoNumber) override {
    return AnyLoadout(item, [ammoNumber](const WeaponComponent& weapon, int32_t index, const WeaponLoadout& loadout) {
      // The arguments ask for the availability flag and leave out the third condition. Usability
      // is tested per loadout, so a matching link in an unusable loadout does not answer true.
      return weapon.IsLoadoutUsable(index, true, false) &&
             LoadoutHasSlot(loadout, [](const WeaponAmmoSlot& slot, uint32_t number) {
               return slot.ammoObjectId == number;
             }, ammoNumber);
    });
  }
  int16_t FirstUsableLoadout(const Instance& item) override {
    int16_t first = kNoLoadout;
    // Answering false moves on to the next loadout, so the lowest usable index wins; with none
    // usable the result stays kNoLoadout.
    AnyLoadout(item, [&first](const WeaponComponent& weapon, int32_t index, const WeaponLoadout&) {
      if (!weapon.IsLoadoutUsable(index, true, false)) return false;
      first = static_cast<int16_t>(index);
      return true;
    });
    return first;
  }
  const WeaponLoadout* SelectedLoadout(const Instance& item) override {
    const WeaponComponent* weapon = WeaponOf(item);
    return weapon != nullptr ? weapon->GetSelectedLoadout() : nullptr;
  }
  int32_t WeaponValue(const Instance& item) override {
    const WeaponComponent* weapon = WeaponOf(item);
    return weapon != nullptr ? weapon->GetLoadoutValue() : 0;
  }
  void AmmoValues(const Instance& item, int32_t& a, int32_t& b) override {
    const WeaponComponent* weapon = WeaponOf(item);
    a = weapon != nullptr ? static_cast<int32_t>(weapon->data->ammoValue) : 0;
    b = 0;  // the ammunition record's word comes with the ammunition data
  }
  int32_t LoadedCount(const Instance& item) override {
    const WeaponComponent* weapon = WeaponOf(item);
    return weapon != nullptr ? weapon->loadedShots : 0;
  }
  Instance* LoadedProjectile(const Instance& item) override {
    const WeaponComponent* weapon = WeaponOf(item);
    // A weapon flagged to keep its loaded projectile answers as if none were loaded, so a caller
    // never receives that instance.
    if (weapon == nullptr || (weapon->carryFlags & kCarryKeepLoadedProjectile) != 0 || !weapon->loadedProjectile.IsSet())
      return nullptr;
    return GetInstance(weapon->loadedProjectile);
  }
  bool CanReload(const Instance& item, InventoryComponent& inventory) override {
    WeaponComponent* weapon = FindWeaponComponent(&item);
    return weapon != nullptr && weapon->CanReload(inventory);
  }
  uint32_t AmmoRecordCount(const Instance& item) override {
    uint32_t count = 0;
    // The visitor always answers false so that the walk covers every loadout. Links are summed in
    // the order AmmoRecordAt walks them, which makes 0 to count - 1 the valid records; a kind
    // linked by two loadouts counts twice.
    AnyLoadout(item, [&count](const WeaponComponent&, int32_t, const WeaponLoadout& loadout) {
      count += loadout.ammoSlotCount;
      return false;
    });
    return count;
  }
  uint32_t AmmoRecordKey(const Instance& item, uint32_t record) override {
    const WeaponAmmoSlot* slot = AmmoRecordAt(WeaponOf(item), record);
    // A record past the last link gives key 0.
    return slot != nullptr ? static_cast<uint32_t>(slot->ammoKey) : 0;
  }
  int32_t ClipSize(const Instance& item) override {
    const WeaponComponent* weapon = WeaponOf(item);
    return weapon != nullptr && weapon->data != nullptr ? weapon->data->initialShots : 0;
  }
  uint32_t LoadoutCount(const Instance& item) override {
    const WeaponComponent* weapon = WeaponOf(item);
    return weapon != nullptr && weapon->data != nullptr ? weapon->data->loadoutCount : 0;
  }
  int32_t SelectedLoadoutIndex(const Instance& item) override {
    const WeaponComponent* weapon = WeaponOf(item);
    // Without a weapon the answer is 0, the same as for a weapon on its first loadout; HasWeapon
    // tells the two apart.
    return weapon != nullptr ? weapon->selectedLoadout : 0;
  }
  bool LoadoutUsesAmmo(const Instance& item, uint32_t ammoKey, int32_t index) override {
    const WeaponComponent* weapon = WeaponOf(item);
    // An index outside the table answers false. It is not clamped to the last loadout as
    // GetLoadoutClamped would do.
    if (weapon == nullptr || weapon->data == nullptr || index < 0 ||
        static_cast<uint32_t>(index) >= weapon->data->loadoutCount)
      return false;
    return LoadoutHasSlot(weapon->data->loadouts[index], [](const WeaponAmmoSlot& slot, uint32_t key) {
      return static_cast<uint32_t>(slot.ammoKey) == key;
    }, ammoKey);
  }
  bool IsLoadoutUsable(const Instance& item, int32_t index) override {
    const WeaponComponent* weapon = WeaponOf(item);
    // This is the strict form: both the availability flag and the third condition must hold for a
    // player, while the searches above leave the third condition out.
    return weapon != nullptr && weapon->IsLoadoutUsable(index, true, true);
  }
  void SetLoadedCount(Instance& item, int32_t count) override {
    // The count is written as given, with no clamp to the clip size and no reload.
    if (WeaponComponent* weapon = WeaponOf(item)) weapon->loadedShots = count;
  }
  // The depletion notice is the firing code's; until it lands the weapon hears nothing.
  void AmmunitionRanOut(Instance&) override {}
  void TopUpClip(Instance& item) override {
    if (WeaponComponent* weapon = WeaponOf(item)) weapon->Reload(true);
  }
  void SetHolder(Instance& item, Instance* holder) override {
    if (WeaponComponent* weapon = WeaponOf(item)) weapon->SetHolder(holder);
  }
  // Stows the weapon, then makes sure a usable loadout is selected. The component's Stow returns
  // early for a loadout kept when stowed, so the selection may still be one the holder cannot use.
  void Stow(Instance& item, bool keep) override {
    WeaponComponent* weapon = WeaponOf(item);
    if (weapon == nullptr) return;
    ClearBurst(item);
    weapon->Stow(keep);
    // Read after Stow, which may have changed the selection. The pointer leads into the weapon's
    // data table, so its hand stays readable while the hand's choice is stepped below.
    const WeaponLoadout* selected = weapon->GetSelectedLoadout();
    // The hand is stepped only when the selected loadout is unusable, and selected only when the
    // step found something; otherwise the selection stays.
    if (selected != nullptr && !weapon->IsLoadoutUsable(weapon->selectedLoadout, true, false) &&
        weapon->FindNextUsableForHand(selected->hand, false))
      weapon->SelectHandLoadout(selected->hand, false);
  }
  void Unstow(Instance& item) override {
    if (WeaponComponent* weapon = WeaponOf(item)) weapon->Unstow();
  }
  void SendHolsterMessage(Instance& item, bool holster, bool linkedOnly) override {
    if (WeaponComponent* weapon = WeaponOf(item)) weapon->SendHolsterMessage(holster, linkedOnly);
  }
  void ClearBurst(Instance& item) override {
    if (WeaponComponent* weapon = WeaponOf(item)) {
      weapon->drawCounter = 0;
      weapon->refillTime = 0;
    }
  }
  void ApplyLoadoutAnimSets(Instance& item) override {
    if (WeaponComponent* weapon = WeaponOf(item)) weapon->ApplyLoadoutAnimSets();
  }
  void ApplyHolderUpgrades(Instance& item) override {
    WeaponComponent* weapon = WeaponOf(item);
    // Covers both an item without a weapon and a weapon without a holder; upgrades need both.
    if (Instance* holder = weapon != nullptr ? weapon->GetHolder() : nullptr)
      GetWeaponParts().ApplyHolderUpgrades(*weapon, *holder);
  }
  void ResetHandLoadouts(Instance& item) override {
    // This runs the repair and not the component's own ResetHandLoadouts: a hand that already
    // holds a loadout of its own is left as it is, and no loadout is selected.
    if (WeaponComponent* weapon = WeaponOf(item)) weapon->RepairHandLoadouts();
  }
  void SelectLoadout(Instance& item, int32_t loadout, bool force) override {
    if (WeaponComponent* weapon = WeaponOf(item)) weapon->SelectLoadout(loadout, force);
  }
  void SetFlag20(Instance& item, bool on) override {
    // Only this one bit changes and the other carry flags are kept. The casts bring the result
    // back to 16 bits after integer promotion.
    if (WeaponComponent* weapon = WeaponOf(item))
      weapon->carryFlags = on ? static_cast<uint16_t>(weapon->carryFlags | kCarryInfiniteAmmo)
                              : static_cast<uint16_t>(weapon->carryFlags & ~kCarryInfiniteAmmo);
  }
};

}  // namespace weapon_item_access

void InstallWeaponItemAccess() {
  // The static object lives until the program ends, so the reference handed to the slot stays
  // valid.
  static weapon_item_access::WeaponItemAccess access;
  ItemWeaponAccessSlot().Install(access);
}

}  // namespace zyn
