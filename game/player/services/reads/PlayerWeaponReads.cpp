/*
 * Answers weapon and inventory questions by finding the component on the given instance at each
 * call and forwarding to it. The reads object holds no state, so one static instance serves all
 * owners, and a component added or removed between calls shows in the next answer. A missing
 * component gives a neutral value instead of a failure. Questions without a component behind them
 * return constants, chosen to agree with one another.
 */
#include "game/player/services/reads/PlayerWeaponReads.h"

#include "engine/instance/components/FlammableComponent.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/weapons/WeaponComponent.h"

namespace zyn {

namespace {

/// The reads over the game's inventory and weapon components (see the header for what the
/// weapons do not keep yet and how that answers).
class InventoryWeaponReads final : public PlayerWeaponReads {
 public:
  bool HasInventory(Instance& owner) override { return FindInventoryComponent(&owner) != nullptr; }
  Instance* EquippedWeapon(Instance& owner) override {
    const InventoryComponent* inventory = FindInventoryComponent(&owner);
    return inventory != nullptr ? inventory->GetEquippedWeapon() : nullptr;
  }
  Instance* SecondWeapon(Instance& owner) override {
    const InventoryComponent* inventory = FindInventoryComponent(&owner);
    return inventory != nullptr ? inventory->GetSecondaryWeapon() : nullptr;
  }
  // Key 0 stands for no inventory as well as for no slot.
  uint32_t EquippedSlotKey(Instance& owner) override {
    const InventoryComponent* inventory = FindInventoryComponent(&owner);
    return inventory != nullptr ? inventory->currentSlotKey : 0;
  }
  // The key comes from the same inventory that resolves it, so slot and type cannot disagree
  // within one call. Without an inventory the type is -1, since 0 could be a type.
  int32_t EquippedSlotItemType(Instance& owner) override {
    const InventoryComponent* inventory = FindInventoryComponent(&owner);
    return inventory != nullptr ? inventory->GetSlotItemType(inventory->currentSlotKey) : -1;
  }
  bool CanSupplySlotWeapon(Instance&, bool) override { return false; }
  bool CanUseItem(Instance& owner, Instance& item) override {
    const InventoryComponent* inventory = FindInventoryComponent(&owner);
    return inventory != nullptr && inventory->IsInstanceUsable(&item);
  }
  bool IsItemTypeInState3(Instance& owner, int32_t itemType) override {
    const InventoryComponent* inventory = FindInventoryComponent(&owner);
    return inventory != nullptr && inventory->IsItemOfTypeReady(itemType);
  }
  Instance* FindItemOfType(Instance& owner, int32_t itemType) override {
    const InventoryComponent* inventory = FindInventoryComponent(&owner);
    return inventory != nullptr ? inventory->FindItemInstanceOfType(itemType) : nullptr;
  }
  bool IsEquippedWeaponInState3(Instance& owner) override {
    const InventoryComponent* inventory = FindInventoryComponent(&owner);
    return inventory != nullptr && inventory->IsEquippedWeaponState3();
  }
  bool HasWeaponItemOfType(Instance& owner, int32_t itemType) override {
    const InventoryComponent* inventory = FindInventoryComponent(&owner);
    return inventory != nullptr && inventory->HasWeaponItemOfType(itemType);
  }
  // The weapon test runs first, so a usable item that is no weapon is refused. An owner without an
  // inventory is refused inside CanUseItem.
  bool CanUseWeapon(Instance& owner, Instance& item) override {
    return FindWeaponComponent(&item) != nullptr && CanUseItem(owner, item);
  }
  bool CanSupplyWeapon(Instance&, Instance&) override { return false; }
  Instance* FindSuppliableItem(Instance&, const uint8_t*) override { return nullptr; }

  // Under these reads kUnmet is never returned, so the answer only tells whether the item has a
  // member component.
  MemberRequirements Requirements(Instance& item) override {
    // Item definitions carry no requirement list yet: a member meets them.
    return FindInventoryMemberComponent(&item) != nullptr ? MemberRequirements::kMet : MemberRequirements::kNoMember;
  }
  bool IsBurning(Instance& item) override {
    const FlammableComponent* flammable = FindFlammableComponent(&item);
    return flammable != nullptr && flammable->IsBurning();
  }
  // The definition is reached through the weapon component, so an item without one gives -1, the
  // same as a weapon without a definition.
  int32_t DefinitionItemType(Instance& item) override {
    const WeaponComponent* weapon = FindWeaponComponent(&item);
    const ItemDefinition* definition = weapon != nullptr ? weapon->GetItemDefinition() : nullptr;
    return definition != nullptr ? definition->itemKind : -1;
  }

  bool HasWeapon(Instance& item) override { return FindWeaponComponent(&item) != nullptr; }
  bool LinkFlag(Instance&) override { return false; }
  int32_t LinkSlot(Instance&) override { return 0; }
  // Answers kUndefined, not kEmpty, for every slot number, which fits the null item from
  // LinkSlotItem.
  LinkSlotState LinkSlotOf(Instance&, int32_t) override { return LinkSlotState::kUndefined; }
  Instance* LinkSlotItem(Instance&, int32_t) override { return nullptr; }
  bool TestReadyFlags(Instance&) override { return false; }
  bool TestNetworkReady(Instance&) override { return true; }  // a game without network
  int32_t CountInventoryAmmo(Instance&, int32_t) override { return 0; }
  int32_t CountLoadoutAmmo(Instance&, int32_t, int32_t) override { return 0; }
  int32_t LoadoutAmmoValue(Instance&, int32_t) override { return 0; }
  // Without a weapon component this returns -1, so check the sign before using the result as an
  // array index.
  int32_t SelectedLoadout(Instance& weapon) override {
    const WeaponComponent* w = FindWeaponComponent(&weapon);
    return w != nullptr ? w->selectedLoadout : kSelectedLoadout;
  }
  // The value equals kSelectedLoadout (both are -1). Passed on to LoadoutMode unchecked, it would
  // read the selected entry's mode, so compare it with kNoSecondLoadout first.
  int32_t SecondLoadout(Instance&) override { return kNoSecondLoadout; }
  int32_t LoadoutCount(Instance& weapon) override {
    const WeaponComponent* w = FindWeaponComponent(&weapon);
    return w != nullptr && w->data != nullptr ? static_cast<int32_t>(w->data->loadoutCount) : 0;
  }
  // A negative index passes null, which stands for the selected entry; index 0 and above goes
  // through the clamped lookup. A result of 0 can also mean that the item is no weapon.
  int32_t LoadoutMode(Instance& weapon, int32_t index) override {
    const WeaponComponent* w = FindWeaponComponent(&weapon);
    if (w == nullptr) return 0;
    return w->GetLoadoutAmmoKind(index < 0 ? nullptr : w->GetLoadoutClamped(index));
  }
  // Always false, and no timer is stamped.
  bool TestLoadAndStamp(Instance&, bool) override { return false; }
  bool IsLoadoutUsable(Instance& weapon, int32_t index, bool needFirst, bool needSecond) override {
    const WeaponComponent* w = FindWeaponComponent(&weapon);
    return w != nullptr && w->IsLoadoutUsable(index, needFirst, needSecond);
  }
  bool HasLoadoutAmmo(Instance&, int32_t) override { return false; }
  // The one call here that changes a component; an item without a weapon component is ignored
  // silently.
  void SelectLoadout(Instance& weapon, int32_t index, bool forced) override {
    if (WeaponComponent* w = FindWeaponComponent(&weapon)) w->SelectLoadout(index, forced);
  }
  // Returns false with the output left unwritten, so read it only after true.
  bool LoadoutIdentifier(Instance&, int32_t, uint32_t*) override { return false; }
  bool InUseIdentifier(Instance&, uint32_t*) override { return false; }
};

}  // namespace

// Unlike the slots over least objects, this one marks its default as kReal, because the default
// itself reads the game's components.
ServiceSlot<PlayerWeaponReads>& PlayerWeaponReadsSlot() {
  static InventoryWeaponReads reads;
  static ServiceSlot<PlayerWeaponReads> slot(reads, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
