// What the ammunition counter gathers of the weapon in the player's weapon slot: the HUD name
// of its loadout's ammunition, the clip it shows, the ammunition held, the thresholds and the
// alternate ammunition of the slot its data names.
#include "game/ui/hud/HudAmmoCounterSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/hash/NameHash.h"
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

namespace hud_ammo_source_test {

using zyn::Instance;

const uint32_t kShells = zyn::NameHash("Ammo", "MachinegunShell").Value();
const uint32_t kGrenades = zyn::NameHash("Ammo", "Grenade").Value();
const uint32_t kRopeArrows = zyn::NameHash("Ammo", "ArrowRope").Value();
constexpr uint32_t kGunObject = 31;

uintptr_t WeaponQuery(Instance* instance, uint32_t queryId) {
  zyn::WeaponComponent* weapon = zyn::FindWeaponComponent(instance);
  return weapon != nullptr ? weapon->Query(queryId) : 0;
}

// A loadout of one hand fed from the inventory by the listed keys (the first its own).
packer::WeaponLoadoutContents Loadout(std::initializer_list<uint32_t> keys, uint8_t hudName) {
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

uint8_t HudName(const char* name) {
  for (uint32_t i = 1; i < zyn::kWeaponHudAmmoNameCount; ++i)
    if (std::strcmp(zyn::kWeaponHudAmmoNames[i], name) == 0) return static_cast<uint8_t>(i);
  return 0;
}

class HudAmmoCounterSource : public ::testing::Test {
 protected:
  HudAmmoCounterSource() {
    zyn::InitEventSystem();
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    zyn::InventoryComponentArray().Construct("InventoryComponentArray");
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    previous_ = &zyn::GetItemWeaponAccess();
    zyn::InstallWeaponItemAccess();
  }
  ~HudAmmoCounterSource() override {
    zyn::ItemWeaponAccessSlot().Install(*previous_);
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    zyn::InventoryComponentArray().Construct("InventoryComponentArray");
    for (Instance* instance : {hero_, gun_})
      if (instance != nullptr) zyn::ForgetInstanceRemoval(*instance);
    zyn::GetEventManager()->ProcessQueued();
  }
  template <typename T, typename Contents, typename Append>
  T* Place(const Contents& contents, Append append) {
    packer::ByteLayout layout;
    append(layout, contents);
    placed_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    return placed_.back()->As<T>(0);
  }
  /// The hero with an inventory whose selected slot holds the gun of the data.
  zyn::WeaponComponent* Armed(const packer::WeaponDataContents& contents) {
    hero_ = &world_.Add(1);
    inventory_ = zyn::CreateInventoryComponent(*hero_, Place<zyn::InventoryData>(packer::InventoryDataContents{},
                                                                                 packer::AppendInventoryData));
    packer::ItemDefinitionContents item;
    item.fields.itemKind = 1;
    item.fields.stowed = item.fields.equipped = item.fields.holstered = packer::PlainStateRecord();
    gun_ = &world_.Add(2, nullptr, &WeaponQuery);
    gunObject_.objectId = kGunObject;
    gun_->objectData = &gunObject_;
    if (zyn::CreateInventoryMemberComponent(*gun_, Place<zyn::ItemDefinition>(item, packer::AppendItemDefinition)) ==
        nullptr)
      return nullptr;
    zyn::WeaponComponent* weapon = zyn::CreateWeaponComponent(
        gun_->handle.slotIndex, gun_->handle.uniqueId, Place<zyn::WeaponData>(contents, packer::AppendWeaponData));
    if (weapon == nullptr) return nullptr;
    inventory_->AddItem(gun_, false);
    inventory_->SelectSlotKey(kGunObject, true);
    weapon->TakeIntoHand(hero_, 0);
    weapon->SelectAmmoKey(static_cast<int32_t>(contents.loadouts[0].ammoSlots[0].fields.ammoKey), true);
    return weapon;
  }

  ::test::InstanceWorld world_;
  zyn::InventoryComponent* inventory_ = nullptr;

 private:
  zyn::ItemWeaponAccess* previous_ = nullptr;
  std::vector<std::unique_ptr<::test::PlacedLayout>> placed_;
  zyn::ObjectData gunObject_;
  Instance* hero_ = nullptr;
  Instance* gun_ = nullptr;
};

packer::WeaponDataContents MachineGun(uint8_t alternateSlot) {
  packer::WeaponDataContents gun;
  gun.fields.magazineCapacity = gun.fields.initialShots = 30;
  gun.fields.lowAmmo = 20;
  gun.fields.lowClip = 5;
  gun.fields.alternateAmmoSlot = alternateSlot;
  gun.loadouts = {Loadout({kShells, kGrenades}, HudName("machinegun"))};
  return gun;
}

TEST_F(HudAmmoCounterSource, TheWeaponInTheSlotGivesItsNameClipThresholdsAndAlternateAmmunition) {
  zyn::WeaponComponent* weapon = Armed(MachineGun(2));  // the loadout's second slot, the grenades
  ASSERT_NE(weapon, nullptr);
  inventory_->SetAmmoCount(kShells, 90, false);
  inventory_->SetAmmoCount(kGrenades, 3, false);
  weapon->loadedShots = 12;
  weapon->extraClip = 10;
  zyn::AmmoCounterValues values{};
  ASSERT_TRUE(zyn::GatherAmmoCounterValues(*inventory_, &values));
  EXPECT_STREQ(values.name, "machinegun");
  EXPECT_EQ(values.ammoCount, 90);
  EXPECT_EQ(values.roundsInClip, 12) << "the weapon's answer to the loaded-shots query";
  EXPECT_EQ(values.clipSize, weapon->clipSize + 10) << "the base clip and its bonus";
  EXPECT_EQ(values.lowClip, 5);
  EXPECT_EQ(values.lowAmmo, 20);
  EXPECT_EQ(values.secondaryKind, 1) << "the slot number";
  EXPECT_EQ(values.secondaryCount, 3);
}

TEST_F(HudAmmoCounterSource, AlternateAmmunitionOfNoneTheSameKeyOrOutsideTheLoadoutIsNone) {
  struct Case {
    const char* what;
    uint8_t slot;  // one more than the loadout's slot, 0 none
    int32_t kind, count;
  };
  const Case cases[] = {{"none", 0, -1, -1}, {"the weapon's own key", 1, -1, 90}, {"past the loadout's slots", 3, -1, -1}};
  for (const Case& c : cases) {
    ASSERT_NE(Armed(MachineGun(c.slot)), nullptr) << c.what;
    inventory_->SetAmmoCount(kShells, 90, false);
    zyn::AmmoCounterValues values{};
    ASSERT_TRUE(zyn::GatherAmmoCounterValues(*inventory_, &values)) << c.what;
    EXPECT_EQ(values.secondaryKind, c.kind) << c.what;
    EXPECT_EQ(values.secondaryCount, c.count) << c.what;
  }
}

TEST_F(HudAmmoCounterSource, RopeArrowsWarnOfNoLowAmmunitionAndALoadoutWithoutAHudNameShowsNothing) {
  packer::WeaponDataContents bow;
  bow.fields.magazineCapacity = bow.fields.initialShots = 1;
  bow.fields.lowAmmo = 4;
  bow.loadouts = {Loadout({kRopeArrows}, HudName("arrow_rope")), Loadout({kRopeArrows}, 0)};
  zyn::WeaponComponent* weapon = Armed(bow);
  ASSERT_NE(weapon, nullptr);
  zyn::AmmoCounterValues values{};
  ASSERT_TRUE(zyn::GatherAmmoCounterValues(*inventory_, &values));
  EXPECT_STREQ(values.name, "arrow_rope");
  EXPECT_EQ(values.lowAmmo, 0);
  ASSERT_TRUE(weapon->SelectLoadout(1, true));
  values.name = "untouched";
  EXPECT_FALSE(zyn::GatherAmmoCounterValues(*inventory_, &values));
  EXPECT_STREQ(values.name, "untouched");
}

TEST_F(HudAmmoCounterSource, AnEmptyWeaponSlotShowsNothing) {
  inventory_ = zyn::CreateInventoryComponent(
      world_.Add(7), Place<zyn::InventoryData>(packer::InventoryDataContents{}, packer::AppendInventoryData));
  ASSERT_NE(inventory_, nullptr);
  zyn::AmmoCounterValues values{};
  EXPECT_FALSE(zyn::GatherAmmoCounterValues(*inventory_, &values));
}

}  // namespace hud_ammo_source_test
