// A character object written from its readable source with weapon, item and inventory
// statements, loaded through its section file: the loader's definition checks accept it,
// the definitions are found under their component keys and read within the loaded record;
// a weapon record whose loadout names a partner past its loadouts stops the load, naming the
// object and the record.
#include <gtest/gtest.h>

#include <string>

#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "game/components/inventory/InventoryData.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/weapons/WeaponData.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tools/packer/objects/ObjectSources.h"

namespace zyn::test {
namespace gameplay_definition_load_test {

constexpr const char* kHunterSource =
    "id 1\n"
    "weapon magazine 6 shots 6\n"
    "weapon-loadout 0 usable 1 partner 1\n"
    "weapon-ammo Ammo/Arrows 120 inventory 1\n"
    "weapon-loadout 1 usable 1\n"
    "item 1 same-object 1\n"
    "item-keys default 0\n"
    "item-capacity Ammo/Arrows 6\n"
    "inventory-capacity Ammo/Arrows 24\n"
    "inventory-items first 2\n";

// Installs the three definition checks for the test's length.
class ScopedGameplayHooks {
 public:
  ScopedGameplayHooks() {
    InstallWeaponDataHooks();
    InstallItemDefinitionHooks();
    InstallInventoryDataHooks();
  }
  ~ScopedGameplayHooks() {
    for (const char* name : {kWeaponDataName, kItemDefinitionName, kInventoryDataName})
      UnregisterComponentDefinitionHooks(ComponentKey(name));
  }
};

class GameplayDefinitionLoadTest : public ObjectTest {
 protected:
  GameplayDefinitionLoadTest() {
    AddObjectList("2\n1,hunter\n2,bow\n");
    ReadObjectList();
  }
  packer::ObjectContents Hunter() {
    packer::ObjectContents hunter;
    std::string error;
    EXPECT_TRUE(packer::ParseObjectSource(kHunterSource, "hunter.object.txt", &hunter, &error)) << error;
    return hunter;
  }
  ScopedGameplayHooks hooks;
};

TEST_F(GameplayDefinitionLoadTest, PackedDefinitionsLoadAndAreFoundByTheirKeys) {
  AddObject("hunter", Hunter());
  LoadObject(1);
  Pump();
  const ObjectRecord* record = IsObjectResident(1);
  ASSERT_NE(record, nullptr);
  const ComponentDefinitionEntry* entries = record->facts.componentEntries;
  const uint32_t count = record->facts.componentEntryCount;
  const auto* weapon = static_cast<const WeaponData*>(FindEntryByNameHash(entries, count, kWeaponDataName));
  const auto* item = static_cast<const ItemDefinition*>(FindEntryByNameHash(entries, count, kItemDefinitionName));
  const auto* inventory = static_cast<const InventoryData*>(FindEntryByNameHash(entries, count, kInventoryDataName));
  ASSERT_TRUE(weapon != nullptr && item != nullptr && inventory != nullptr);
  const char* why = "";
  EXPECT_TRUE(WeaponDataFits(weapon, record->data, record->dataSize, &why)) << why;
  EXPECT_EQ(weapon->magazineCapacity, 6);
  ASSERT_EQ(weapon->loadoutCount, 2u);
  EXPECT_EQ(weapon->loadouts[0].ammoSlots[0].ammoObjectId, 120);
  EXPECT_EQ(item->sameObjectMode, 1u);
  EXPECT_EQ(item->slotKeys.keys[0], 0u);
  EXPECT_EQ(inventory->capacityGrants.entries[0].count, 24);
  EXPECT_EQ(inventory->startingItems.firstItems.ids[0], 2);
  ReleaseObject(1);
}

TEST_F(GameplayDefinitionLoadTest, ABrokenWeaponRecordStopsTheLoadNamingObjectAndRecord) {
  packer::ObjectContents hunter = Hunter();
  hunter.weapon->loadouts[0].fields.partnerLoadout = 5;  // past the two loadouts: the packer's source check is skipped
  EXPECT_EXIT(
      {
        AddObject("hunter", hunter);
        LoadObject(1);
        Pump();
      },
      ::testing::ExitedWithCode(1), "Object 1 is broken: its component definition [0-9]+ does not fit its section: "
                                    "weapon data: a loadout names a partner");
}

}  // namespace gameplay_definition_load_test
}  // namespace zyn::test
