// The player script's natives of her inventory and weapons: items by item type, their use and
// script objects, ammunition counts and capacities, loadout selection, and what she carries.

#include "game/player/script/PlayerBaseNatives.h"

#include <strings.h>

#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptValue.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryCompanion.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/inventory/ItemWeaponAccess.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/script/PlayerNativeAccess.h"
#include "game/player/services/PlayerInteractionServices.h"

namespace zyn {

namespace {

constexpr uint32_t kObjectDropEvent = 0x293EC205;
/// Weapon queries: the shots loaded, and the carrier's stock of the current ammunition.
constexpr uint32_t kShotsLoadedQuery = 89;
constexpr uint32_t kAmmunitionStockQuery = 88;
/// The query whose answer is an item's flag record, and the word of it native 17 sets.
constexpr uint32_t kItemFlagRecordQuery = 53;
constexpr uint32_t kItemFlagWord = 3;
/// The category-8 item's mode: drawn unless held, else put away.
constexpr uint32_t kToggleDrawn = 2;
/// The category of the item native 65 draws and puts away.
constexpr int32_t kCategory22 = 22;
/// The item types native 21 searches: 0 to this.
constexpr int32_t kLastNamedItemType = 27;
/// The loadout entry native 38 selects, whatever ammunition it names.
constexpr int32_t kSecondLoadout = 1;
/// The category byte of no item.
constexpr uint8_t kNoCategory = 255;
/// The object a script may hand her to take in although it is no portable.
constexpr uint32_t kTakeableObject = 50;

// The inventory and the item type of a native whose first argument is an item type; false
// (result untouched) for a null argument.
bool ItemTypeCall(void* self, uint32_t n, const uint32_t* a, InventoryComponent*& inventory, int32_t& type) {
  if (!ReadEnumArgument(n, a, 0, type)) return false;
  inventory = InventoryOfNative(self);
  return true;
}

// 14: the slot of the item of the type is stowed ready for use (true) or equipped or
// holstered by the side it belongs to (false).
void PlayerUseItemOfType(void* self, uint32_t n, const uint32_t* a, void*) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (!ItemTypeCall(self, n, a, inventory, type) || inventory == nullptr) return;
  if (!BoolArgument(n, a, 1)) {
    inventory->UseSlotOfType(type);
    return;
  }
  if (const Instance* item = inventory->FindItemInstanceOfType(type)) inventory->ActivateSlot(ObjectIdOf(*item));
}

// 16 and 23: the item of the type is held in her hands.
void PlayerItemOfTypeHeld(void* self, uint32_t n, const uint32_t* a, void* result) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (ItemTypeCall(self, n, a, inventory, type))
    StoreBoolResult(result, inventory != nullptr && inventory->IsItemOfTypeReady(type));
}

void PlayerEquippedSlotHasType(void* self, uint32_t n, const uint32_t* a, void* result) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (ItemTypeCall(self, n, a, inventory, type))
    StoreBoolResult(result, inventory != nullptr && inventory->CurrentSlotHoldsItemType(type));
}

// 21: some item of types 0 to 27 has an object name equal to the text, whatever its case.
void PlayerHasItemNamed(void* self, uint32_t n, const uint32_t* a, void* result) {
  const InventoryComponent* inventory = InventoryOfNative(self);
  const char* name = TextArgument(n, a, 0);
  bool found = false;
  for (int32_t type = 0; inventory != nullptr && type <= kLastNamedItemType && !found; ++type) {
    const Instance* item = inventory->FindItemInstanceOfType(type);
    const char* itemName = item != nullptr && item->objectData != nullptr ? item->objectData->name : nullptr;
    found = itemName != nullptr && strcasecmp(itemName, name) == 0;
  }
  StoreBoolResult(result, found);
}

void PlayerItemOfTypeHasScript(void* self, uint32_t n, const uint32_t* a, void* result) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (!ItemTypeCall(self, n, a, inventory, type)) return;
  const Instance* item = inventory != nullptr ? inventory->FindItemInstanceOfType(type) : nullptr;
  StoreBoolResult(result, item != nullptr && ScriptObjectOfInstance(item) != nullptr);
}

void PlayerItemOfTypeObject(void* self, uint32_t n, const uint32_t* a, void* result) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (ItemTypeCall(self, n, a, inventory, type))
    StoreObjectResult(result, inventory != nullptr ? inventory->FindItemInstanceOfType(type) : nullptr);
}

// 25 and 26: the slot of the item of the type goes; dropped (the item hears "evObjectDrop")
// or destroyed (hidden and removed).
template <void (InventoryComponent::*kRemove)(uint32_t)>
void PlayerRemoveItemOfType(void* self, uint32_t n, const uint32_t* a, void*) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (!ItemTypeCall(self, n, a, inventory, type) || inventory == nullptr) return;
  if (const Instance* item = inventory->FindItemInstanceOfType(type)) (inventory->*kRemove)(ObjectIdOf(*item));
}

// 42: the number the item's definition keeps for the script; 0 without the item or its
// definition.
void PlayerItemScriptNumber(void* self, uint32_t n, const uint32_t* a, void* result) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (!ItemTypeCall(self, n, a, inventory, type)) return;
  const ItemDefinition* definition = inventory != nullptr ? ItemDefinitionOf(inventory->FindItemInstanceOfType(type)) : nullptr;
  StoreIntResult(result, definition != nullptr ? definition->scriptNumber : 0);
}

// 27, 28 and 31 keep their places in the table and do nothing.
void PlayerInert(void*, uint32_t, const uint32_t*, void*) {}

// 29 and 30: 1 when she has an item of the type.
void PlayerHasItemOfType(void* self, uint32_t n, const uint32_t* a, void* result) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (ItemTypeCall(self, n, a, inventory, type))
    StoreIntResult(result, inventory != nullptr && inventory->HasItemOfType(type) ? 1 : 0);
}

void PlayerEquipItemOfType(void* self, uint32_t n, const uint32_t* a, void*) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (!ItemTypeCall(self, n, a, inventory, type) || inventory == nullptr) return;
  inventory->RequestEquipItemOfType(type);
  inventory->NotifyEquippedSlotItems(false);
}

// 43 and 45: what her second weapon answers to a query; 0 without one.
template <uint32_t kQuery>
void PlayerSecondWeaponAnswer(void* self, uint32_t, const uint32_t*, void* result) {
  const InventoryComponent* inventory = InventoryOfNative(self);
  Instance* weapon = inventory != nullptr ? inventory->GetSecondaryWeapon() : nullptr;
  StoreIntResult(result, weapon != nullptr ? static_cast<int32_t>(Instance::Query(weapon, kQuery)) : 0);
}

// The inventory's reference object: its own, the object of its owner (0 without one).
uint32_t ReferenceObjectId(const InventoryComponent& inventory) {
  return inventory.owner != nullptr ? ObjectIdOf(*inventory.owner) : 0;
}

// 47: an object reference to the inventory's reference object.
void PlayerReferenceObject(void* self, uint32_t, const uint32_t*, void* result) {
  if (const InventoryComponent* inventory = InventoryOfNative(self))
    StoreObjectRefResult(result, ReferenceObjectId(*inventory));
}

// 48: an object reference to the object her second weapon holds, the ammunition it fires;
// object 0 without a second weapon.
void PlayerSecondWeaponObject(void* self, uint32_t, const uint32_t*, void* result) {
  const InventoryComponent* inventory = InventoryOfNative(self);
  if (inventory == nullptr) return;
  const WeaponComponent* weapon = FindWeaponComponent(inventory->GetSecondaryWeapon());
  StoreObjectRefResult(result, weapon != nullptr ? weapon->ammoObject : 0);
}

// 49: the localized name of her second weapon's selected loadout; "" without one.
void PlayerSecondLoadoutName(void* self, uint32_t, const uint32_t*, void* result) {
  const InventoryComponent* inventory = InventoryOfNative(self);
  if (inventory == nullptr) return;
  const WeaponComponent* weapon = FindWeaponComponent(inventory->GetSecondaryWeapon());
  const char* name = weapon != nullptr ? weapon->GetLoadoutDisplayName() : nullptr;
  StoreTextResult(result, name != nullptr ? name : "");
}

// 55: the item of the definition type is of her inventory's reference object.
void PlayerOwnItemOfDefinition(void* self, uint32_t n, const uint32_t* a, void* result) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (!ItemTypeCall(self, n, a, inventory, type)) return;
  const Instance* item = inventory != nullptr ? inventory->FindItemById(type) : nullptr;
  const uint32_t reference = inventory != nullptr ? ReferenceObjectId(*inventory) : 0;
  StoreBoolResult(result, item != nullptr && reference != 0 && ObjectIdOf(*item) == reference);
}

// 66 and 67: the companion her category-15 item owns is switched on or off (66), or toggled (67).
void PlayerSwitchCompanion(void* self, uint32_t n, const uint32_t* a, void*) {
  if (InventoryComponent* inventory = InventoryOfNative(self))
    SetCategory15Companion(*inventory, BoolArgument(n, a, 0) ? kCompanionOn : kCompanionOff);
}

void PlayerToggleCompanion(void* self, uint32_t, const uint32_t*, void*) {
  if (InventoryComponent* inventory = InventoryOfNative(self)) SetCategory15Companion(*inventory, kCompanionToggle);
}

// 44: the shots loaded in the item of the type.
void PlayerItemShotsLoaded(void* self, uint32_t n, const uint32_t* a, void* result) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (!ItemTypeCall(self, n, a, inventory, type)) return;
  Instance* item = inventory != nullptr ? inventory->FindItemInstanceOfType(type) : nullptr;
  StoreIntResult(result, item != nullptr ? static_cast<int32_t>(Instance::Query(item, kShotsLoadedQuery)) : 0);
}

// 17: bit 0 of the fourth word of the record the item answers to the flag query.
void PlayerSetItemQueryFlag(void* self, uint32_t n, const uint32_t* a, void*) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (!ItemTypeCall(self, n, a, inventory, type)) return;
  Instance* item = inventory != nullptr ? inventory->FindItemInstanceOfType(type) : nullptr;
  auto* record = item != nullptr ? reinterpret_cast<uint32_t*>(Instance::Query(item, kItemFlagRecordQuery)) : nullptr;
  if (record == nullptr) return;
  record[kItemFlagWord] = (record[kItemFlagWord] & ~1u) | (BoolArgument(n, a, 1) ? 1u : 0u);
}

void PlayerItemName(void* self, uint32_t n, const uint32_t* a, void* result) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (ItemTypeCall(self, n, a, inventory, type))
    StoreTextResult(result, inventory != nullptr ? inventory->GetItemNameById(type) : "");
}

// 19 and 54: her combat's bit 23 is cleared, then the next slot after the equipped one whose
// item is of the type (its kind, or its definition's type) is selected.
template <bool (InventoryComponent::*kSelectNext)(int32_t)>
void PlayerEquipNextOfType(void* self, uint32_t n, const uint32_t* a, void*) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (!ItemTypeCall(self, n, a, inventory, type) || inventory == nullptr) return;
  if (PlayerCombat* combat = PlayerOfNative(self)->combat.get()) combat->SetFlag23(false);
  (inventory->*kSelectNext)(type);
}

// 52: the category of the item of the definition type; kNoCategory without one.
void PlayerItemOfDefinitionCategory(void* self, uint32_t n, const uint32_t* a, void* result) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (!ItemTypeCall(self, n, a, inventory, type)) return;
  const Instance* item = inventory != nullptr ? inventory->FindItemById(type) : nullptr;
  const uint8_t category = item != nullptr ? static_cast<uint8_t>(ItemKindOf(item)) : kNoCategory;
  if (result != nullptr) *static_cast<uint8_t*>(result) = category;
}

void PlayerHasItemOfDefinition(void* self, uint32_t n, const uint32_t* a, void* result) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (ItemTypeCall(self, n, a, inventory, type))
    StoreBoolResult(result, inventory != nullptr && inventory->FindItemById(type) != nullptr);
}

// 53: the item of the definition type is suspended.
void PlayerItemOfDefinitionSuspended(void* self, uint32_t n, const uint32_t* a, void* result) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (!ItemTypeCall(self, n, a, inventory, type)) return;
  const Instance* item = inventory != nullptr ? inventory->FindItemById(type) : nullptr;
  const ObjectComponent* object = item != nullptr ? GetObjectComponent(item) : nullptr;
  StoreBoolResult(result, object != nullptr && (object->stateFlags & ObjectComponent::kSuspended) != 0);
}

// 63 and 64: the item of category 8 drawn (1), put away (0), or drawn unless held (2).
void PlayerDrawCategory8Item(void* self, uint32_t n, const uint32_t* a, void*) {
  if (InventoryComponent* inventory = InventoryOfNative(self)) inventory->ApplyKind8Mode(BoolArgument(n, a, 0) ? 1 : 0);
}

void PlayerToggleCategory8Item(void* self, uint32_t, const uint32_t*, void*) {
  if (InventoryComponent* inventory = InventoryOfNative(self)) inventory->ApplyKind8Mode(kToggleDrawn);
}

// 65: the item of category 22 drawn (true) or put away (false).
void PlayerDrawCategory22Item(void* self, uint32_t n, const uint32_t* a, void*) {
  InventoryComponent* inventory = InventoryOfNative(self);
  InventoryMemberComponent* member =
      inventory != nullptr ? FindInventoryMemberComponent(inventory->FindItemInstanceOfType(kCategory22)) : nullptr;
  if (member == nullptr) return;
  if (BoolArgument(n, a, 0))
    member->Stow(inventory, true);
  else
    member->Equip(inventory, nullptr, 0);
}

void PlayerRefillAmmunition(void* self, uint32_t, const uint32_t*, void*) {
  if (InventoryComponent* inventory = InventoryOfNative(self)) inventory->ResetAmmoCounts();
}

void PlayerUseAmmunition(void* self, uint32_t n, const uint32_t* a, void*) {
  uint32_t key = 0;
  if (!ReadAmmoKeyArgument(n, a, 0, key)) return;
  InventoryComponent* inventory = InventoryOfNative(self);
  if (inventory == nullptr) return;
  // The count less n, stored clamped to 0 and the capacity.
  const int32_t count = static_cast<int32_t>(inventory->GetAmmoCount(key)) - IntArgument(n, a, 1);
  inventory->SetAmmoCount(key, static_cast<uint16_t>(count < 0 ? 0 : count > UINT16_MAX ? UINT16_MAX : count), true);
}

void PlayerClearAmmunition(void* self, uint32_t, const uint32_t*, void*) {
  if (InventoryComponent* inventory = InventoryOfNative(self)) inventory->ClearAmmoCounts();
}

void PlayerAddAmmunition(void* self, uint32_t n, const uint32_t* a, void*) {
  uint32_t key = 0;
  if (!ReadAmmoKeyArgument(n, a, 0, key)) return;
  const int32_t amount = IntArgument(n, a, 1);
  InventoryComponent* inventory = InventoryOfNative(self);
  // An amount whose low 16 bits are negative is ignored.
  if (inventory != nullptr && static_cast<int16_t>(amount) >= 0) inventory->RequestAddAmmo(key, amount, false, 0);
}

void PlayerSelectLoadout(void* self, uint32_t n, const uint32_t* a, void*) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (ItemTypeCall(self, n, a, inventory, type) && inventory != nullptr)
    inventory->SelectLoadoutOfItemType(type, IntArgument(n, a, 1));
}

void PlayerSelectSecondLoadout(void* self, uint32_t n, const uint32_t* a, void*) {
  InventoryComponent* inventory = nullptr;
  int32_t type = 0;
  if (ItemTypeCall(self, n, a, inventory, type) && inventory != nullptr)
    inventory->SelectLoadoutOfItemType(type, kSecondLoadout);
}

void PlayerAmmoCount(void* self, uint32_t n, const uint32_t* a, void* result) {
  uint32_t key = 0;
  if (!ReadAmmoKeyArgument(n, a, 0, key)) return;
  const InventoryComponent* inventory = InventoryOfNative(self);
  StoreIntResult(result, inventory != nullptr ? inventory->GetAmmoCount(key) : 0);
}

void PlayerAmmoCapacity(void* self, uint32_t n, const uint32_t* a, void* result) {
  uint32_t key = 0;
  if (!ReadAmmoKeyArgument(n, a, 0, key)) return;
  const InventoryComponent* inventory = InventoryOfNative(self);
  StoreIntResult(result, inventory != nullptr ? inventory->GetAmmoMax(key) : 0);
}

void PlayerEquippedAmmoType(void* self, uint32_t, const uint32_t*, void* result) {
  const InventoryComponent* inventory = InventoryOfNative(self);
  const Instance* weapon = inventory != nullptr ? inventory->GetEquippedWeapon() : nullptr;
  const uint32_t key = weapon != nullptr ? GetItemWeaponAccess().AmmoKey(*weapon) : DefaultAmmunitionKey();
  if (result != nullptr) StoreWord(static_cast<uint8_t*>(result), key);
}

Instance* CarriedPortable(void* self, uint32_t which) {
  const Player* player = PlayerOfNative(self);
  if (player == nullptr) return nullptr;
  return which == 0 ? player->GetCarriedPortable() : player->GetSecondCarriedPortable();
}

// 68: the referenced instance is one of the two portables she carries.
void PlayerCarries(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* reference = ScriptAddress(WordArgument(n, a, 0));
  if (reference == nullptr) return;
  const uint32_t introId = LoadWord(reference);
  const Instance* first = CarriedPortable(self, 0);
  const Instance* second = CarriedPortable(self, 1);
  StoreBoolResult(result, (first != nullptr && first->uniqueId == introId) || (second != nullptr && second->uniqueId == introId));
}

// 69: a portable (or the takeable object) goes straight into her inventory, without
// notice; an inventory kept over the network takes items only through its network object.
void PlayerPickUp(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* item = ReferencedInstance(n, a, 0);
  InventoryComponent* inventory = InventoryOfNative(self);
  if (item == nullptr || inventory == nullptr) return;
  if (!IsInstanceOfObject(item, kTakeableObject) && FindPortableComponent(item) == nullptr) return;
  if (GetPlayerInteractionServices().HasNetInventory(*BoundInstance(self))) return;
  inventory->AddItem(item, false);
}

template <uint32_t kWhich>
void PlayerDropCarried(void* self, uint32_t, const uint32_t*, void*) {
  SendPlayerMessage(CarriedPortable(self, kWhich), kObjectDropEvent);
}

template <uint32_t kWhich>
void PlayerCarriedObject(void* self, uint32_t, const uint32_t*, void* result) {
  StoreObjectResult(result, CarriedPortable(self, kWhich));
}

void PlayerEquippedWeaponObject(void* self, uint32_t, const uint32_t*, void* result) {
  const InventoryComponent* inventory = InventoryOfNative(self);
  StoreObjectResult(result, inventory != nullptr ? inventory->GetEquippedWeapon() : nullptr);
}

constexpr BuiltNative kInventoryNatives[] = {
    {14, &PlayerUseItemOfType},
    {16, &PlayerItemOfTypeHeld},
    {17, &PlayerSetItemQueryFlag},
    {19, &PlayerEquipNextOfType<&InventoryComponent::SelectNextOfKind>},
    {20, &PlayerEquippedSlotHasType},
    {21, &PlayerHasItemNamed},
    {22, &PlayerItemOfTypeHasScript},
    {23, &PlayerItemOfTypeHeld},
    {24, &PlayerItemOfTypeObject},
    {25, &PlayerRemoveItemOfType<&InventoryComponent::RemoveSlotItems>},
    {26, &PlayerRemoveItemOfType<&InventoryComponent::RemoveSlot>},
    {27, &PlayerInert},
    {28, &PlayerInert},
    {29, &PlayerHasItemOfType},
    {30, &PlayerHasItemOfType},
    {31, &PlayerInert},
    {32, &PlayerEquipItemOfType},
    {33, &PlayerRefillAmmunition},
    {34, &PlayerUseAmmunition},
    {35, &PlayerClearAmmunition},
    {36, &PlayerAddAmmunition},
    {37, &PlayerSelectLoadout},
    {38, &PlayerSelectSecondLoadout},
    {39, &PlayerAmmoCount},
    {40, &PlayerAmmoCapacity},
    {42, &PlayerItemScriptNumber},
    {43, &PlayerSecondWeaponAnswer<kShotsLoadedQuery>},
    {44, &PlayerItemShotsLoaded},
    {45, &PlayerSecondWeaponAnswer<kAmmunitionStockQuery>},
    {46, &PlayerEquippedAmmoType},
    {47, &PlayerReferenceObject},
    {48, &PlayerSecondWeaponObject},
    {49, &PlayerSecondLoadoutName},
    {50, &PlayerItemName},
    {51, &PlayerHasItemOfDefinition},
    {52, &PlayerItemOfDefinitionCategory},
    {53, &PlayerItemOfDefinitionSuspended},
    {54, &PlayerEquipNextOfType<&InventoryComponent::SelectNextOfDefinitionType>},
    {55, &PlayerOwnItemOfDefinition},
    {63, &PlayerDrawCategory8Item},
    {64, &PlayerToggleCategory8Item},
    {65, &PlayerDrawCategory22Item},
    {66, &PlayerSwitchCompanion},
    {67, &PlayerToggleCompanion},
    {68, &PlayerCarries},
    {69, &PlayerPickUp},
    {70, &PlayerDropCarried<0>},
    {71, &PlayerCarriedObject<0>},
    {72, &PlayerDropCarried<1>},
    {73, &PlayerCarriedObject<1>},
    {74, &PlayerEquippedWeaponObject},
};

}  // namespace

std::span<const BuiltNative> PlayerBaseInventoryNatives() { return kInventoryNatives; }

}  // namespace zyn
