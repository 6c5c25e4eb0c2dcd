// What the ammunition counter gathers of the weapon in the player's weapon slot: the HUD name
// of its loadout's ammunition, the clip it shows, the ammunition held, the thresholds and the
// alternate ammunition of the slot its data names.
#include "game/ui/hud/HudAmmoCounterSource.h"

#include <gtest/gtest.h>

#include "engine/core/hash/NameHash.h"
#include "tests/game/ui/hud/ArmedHero.h"

namespace hud_ammo_source_test {

using zyn::Instance;

const uint32_t kShells = zyn::NameHash("Ammo", "MachinegunShell").Value();
const uint32_t kGrenades = zyn::NameHash("Ammo", "Grenade").Value();
const uint32_t kRopeArrows = zyn::NameHash("Ammo", "ArrowRope").Value();

class HudAmmoCounterSource : public ::testing::Test {
 protected:
  zyn::WeaponComponent* Armed(const packer::WeaponDataContents& contents) { return hero_.Arm(contents); }

  // Must come before the two references below, which are bound to its members.
  zyntest::ArmedHero hero_;
  ::test::InstanceWorld& world_ = hero_.world_;
  // A reference to the pointer itself, because Arm fills it in later and again on each further
  // call. A copy taken here would stay null.
  zyn::InventoryComponent*& inventory_ = hero_.inventory_;
};

// The loadout holds shells in its first slot and grenades in its second. alternateSlot counts from
// one, so 2 names the grenades, 1 the shells the gun already fires, and 0 nothing.
packer::WeaponDataContents MachineGun(uint8_t alternateSlot) {
  packer::WeaponDataContents gun;
  gun.fields.magazineCapacity = gun.fields.initialShots = 30;
  gun.fields.lowAmmo = 20;
  gun.fields.lowClip = 5;
  gun.fields.alternateAmmoSlot = alternateSlot;
  gun.loadouts = {zyntest::Loadout({kShells, kGrenades}, zyntest::HudName("machinegun"))};
  return gun;
}

TEST_F(HudAmmoCounterSource, TheWeaponInTheSlotGivesItsNameClipThresholdsAndAlternateAmmunition) {
  zyn::WeaponComponent* weapon = Armed(MachineGun(2));  // the loadout's second slot, the grenades
  ASSERT_NE(weapon, nullptr);
  inventory_->SetAmmoCount(kShells, 90, false);
  inventory_->SetAmmoCount(kGrenades, 3, false);
  // Differs from the 30 initial shots, so the result must come from the current state of the
  // weapon and not from its data.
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
  // The weapon's own key loses only its kind: the count still reports the 90 shells. Slot 3 lies
  // past the two slots of the loadout and gives -1 for both.
  const Case cases[] = {{"none", 0, -1, -1}, {"the weapon's own key", 1, -1, 90}, {"past the loadout's slots", 3, -1, -1}};
  for (const Case& c : cases) {
    // Each case arms a new hero with a new inventory, which is why the shells have to be counted
    // in again below.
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
  // Both loadouts use the same arrows and differ only in the HUD name, where 0 means none. The low
  // mark of 4 set above must come out as 0 for rope arrows.
  bow.loadouts = {zyntest::Loadout({kRopeArrows}, zyntest::HudName("arrow_rope")), zyntest::Loadout({kRopeArrows}, 0)};
  zyn::WeaponComponent* weapon = Armed(bow);
  ASSERT_NE(weapon, nullptr);
  zyn::AmmoCounterValues values{};
  ASSERT_TRUE(zyn::GatherAmmoCounterValues(*inventory_, &values));
  EXPECT_STREQ(values.name, "arrow_rope");
  EXPECT_EQ(values.lowAmmo, 0);
  ASSERT_TRUE(weapon->SelectLoadout(1, true));
  // A marker that shows the name is left alone when the gathering returns false, so a caller must
  // look at the result before using the values.
  values.name = "untouched";
  EXPECT_FALSE(zyn::GatherAmmoCounterValues(*inventory_, &values));
  EXPECT_STREQ(values.name, "untouched");
}

TEST_F(HudAmmoCounterSource, AnEmptyWeaponSlotShowsNothing) {
  // Replaces the hero's inventory through the reference, without Arm, so no weapon was ever added
  // or selected. The hero keeps the placed data alive for the whole test.
  inventory_ = zyn::CreateInventoryComponent(
      world_.Add(7), hero_.Place<zyn::InventoryData>(packer::InventoryDataContents{}, packer::AppendInventoryData));
  ASSERT_NE(inventory_, nullptr);
  zyn::AmmoCounterValues values{};
  EXPECT_FALSE(zyn::GatherAmmoCounterValues(*inventory_, &values));
}

}  // namespace hud_ammo_source_test
