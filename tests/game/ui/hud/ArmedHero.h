#pragma once
// A hero whose inventory's selected slot holds a gun of the test's weapon data, with the real
// weapon answers for the inventory: what the weapon HUD reads of a player's weapon in hand.
//
//   zyntest::ArmedHero armed;
//   zyn::WeaponComponent* gun = armed.Arm(contents);   // armed.inventory_ counts its ammunition

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/inventory/ItemWeaponAccess.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/WeaponDataWriter.h"
#include "tools/packer/objects/items/InventoryDataWriter.h"
#include "tools/packer/objects/items/ItemDefinitionWriter.h"

namespace zyntest {

using zyn::Instance;

inline constexpr uint32_t kGunObject = 31;

inline uintptr_t WeaponQuery(Instance* instance, uint32_t queryId) {
  zyn::WeaponComponent* weapon = zyn::FindWeaponComponent(instance);
  return weapon != nullptr ? weapon->Query(queryId) : 0;
}

/// A loadout of one hand fed from the inventory by the listed keys (the first its own).
inline packer::WeaponLoadoutContents Loadout(std::initializer_list<uint32_t> keys, uint8_t hudName) {
  packer::WeaponLoadoutContents loadout;
  loadout.fields.usable = loadout.fields.usableWhenAvailable = 1;
  loadout.fields.traitA = loadout.fields.traitB = loadout.fields.thirdWord = zyn::kNoLoadoutWord;
  loadout.fields.hudAmmoName = hudName;
  for (uint32_t key : keys) {
    packer::WeaponAmmoSlotContents link;
    link.fields.usesInventory = 1;
    link.fields.ammoKey = static_cast<int32_t>(key);
    link.fields.inventoryName = key;
    link.fields.sectionLoadout = zyn::kNoLoadoutWord;
    loadout.ammoSlots.push_back(link);
  }
  return loadout;
}

inline uint8_t HudName(const char* name) {
  for (uint32_t i = 1; i < zyn::kWeaponHudAmmoNameCount; ++i)
    if (std::strcmp(zyn::kWeaponHudAmmoNames[i], name) == 0) return static_cast<uint8_t>(i);
  return 0;
}

class ArmedHero {
 public:
  ArmedHero() {
    zyn::InitEventSystem();
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    zyn::InventoryComponentArray().Construct("InventoryComponentArray");
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    previous_ = &zyn::GetItemWeaponAccess();
    zyn::InstallWeaponItemAccess();
  }
  ArmedHero(const ArmedHero&) = delete;
  ArmedHero& operator=(const ArmedHero&) = delete;
  ~ArmedHero() {
    zyn::ItemWeaponAccessSlot().Install(*previous_);
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    zyn::InventoryComponentArray().Construct("InventoryComponentArray");
    for (Instance* instance : {hero_, gun_})
      if (instance != nullptr) zyn::ForgetInstanceRemoval(*instance);
    for (Instance* instance : carried_) zyn::ForgetInstanceRemoval(*instance);
    zyn::GetEventManager()->ProcessQueued();
  }
  template <typename T, typename Contents, typename Append>
  T* Place(const Contents& contents, Append append) {
    packer::ByteLayout layout;
    append(layout, contents);
    placed_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    return placed_.back()->As<T>(0);
  }
  /// The hero with an inventory whose current and selected slots hold the gun of the data, an
  /// item of the kind (1: a machine gun) and the rest of `item`.
  zyn::WeaponComponent* Arm(const packer::WeaponDataContents& contents, int32_t itemKind = 1) {
    hero_ = &world_.Add(1);
    inventory_ = zyn::CreateInventoryComponent(*hero_, Place<zyn::InventoryData>(packer::InventoryDataContents{},
                                                                                 packer::AppendInventoryData));
    item.fields.itemKind = itemKind;
    item.fields.stowed = item.fields.equipped = item.fields.holstered = packer::PlainStateRecord();
    gun_ = &world_.Add(2, nullptr, &WeaponQuery);
    gunObject_.objectId = kGunObject;
    gun_->objectData = &gunObject_;
    zyn::WeaponComponent* weapon = AddWeapon(*gun_, item, contents);
    if (weapon == nullptr) return nullptr;
    inventory_->SetCurrentSlot(kGunObject);  // in hand
    inventory_->SelectSlotKey(kGunObject, true);  // in the weapon slot
    weapon->TakeIntoHand(hero_, 0);
    weapon->SelectAmmoKey(static_cast<int32_t>(contents.loadouts[0].ammoSlots[0].fields.ammoKey), true);
    return weapon;
  }

  /// A further weapon of the data that the armed hero holds in her inventory, not in hand: an
  /// item of the kind in its own slot (the object id), without ammunition chosen yet.
  zyn::WeaponComponent* Carry(const packer::WeaponDataContents& contents, int32_t itemKind, uint32_t objectId,
                              uint32_t uniqueId) {
    Instance& weapon = world_.Add(uniqueId, nullptr, &WeaponQuery);
    carried_.push_back(&weapon);
    objects_.push_back(std::make_unique<zyn::ObjectData>());
    objects_.back()->objectId = objectId;
    weapon.objectData = objects_.back().get();
    packer::ItemDefinitionContents definition = item;
    definition.fields.itemKind = itemKind;
    zyn::WeaponComponent* component = AddWeapon(weapon, definition, contents);
    if (component != nullptr) component->TakeIntoHand(hero_, zyn::kNoLoadout);
    return component;
  }

  ::test::InstanceWorld world_;
  packer::ItemDefinitionContents item;  ///< the gun's item definition, as Arm finds it
  zyn::InventoryComponent* inventory_ = nullptr;
  Instance* hero_ = nullptr;
  Instance* gun_ = nullptr;

 private:
  zyn::WeaponComponent* AddWeapon(Instance& instance, const packer::ItemDefinitionContents& definition,
                                  const packer::WeaponDataContents& contents) {
    if (zyn::CreateInventoryMemberComponent(
            instance, Place<zyn::ItemDefinition>(definition, packer::AppendItemDefinition)) == nullptr)
      return nullptr;
    zyn::WeaponComponent* weapon = zyn::CreateWeaponComponent(
        instance.handle.slotIndex, instance.handle.uniqueId, Place<zyn::WeaponData>(contents, packer::AppendWeaponData));
    if (weapon != nullptr) inventory_->AddItem(&instance, false);
    return weapon;
  }

  zyn::ItemWeaponAccess* previous_ = nullptr;
  std::vector<Instance*> carried_;
  std::vector<std::unique_ptr<zyn::ObjectData>> objects_;
  std::vector<std::unique_ptr<::test::PlacedLayout>> placed_;
  zyn::ObjectData gunObject_;
};

}  // namespace zyntest
