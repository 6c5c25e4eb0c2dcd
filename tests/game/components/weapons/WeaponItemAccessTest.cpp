// The weapon's answers to the inventory's questions about a carried item.
#include <gtest/gtest.h>

#include "game/components/inventory/ItemWeaponAccess.h"
#include "game/components/weapons/WeaponComponent.h"
#include "tests/game/components/weapons/WeaponFixtures.h"

namespace weapon_test {
namespace item_access_test {

using zyn::WeaponComponent;

// Puts the installed item access through its questions and commands on a single weapon, next to a
// plain item that has none. The base fixture supplies the world, the players and the weapon; this
// one swaps the access in after the base SetUp and restores the former one before the base
// TearDown. Answers about loadouts depend on the weapon's data and on its holder's traits, so the
// tests change either one between calls.
class ItemAccess : public WeaponWorld {
 protected:
  void SetUp() override {
    WeaponWorld::SetUp();
    previous = &zyn::GetItemWeaponAccess();
    zyn::InstallWeaponItemAccess();
  }
  void TearDown() override {
    zyn::ItemWeaponAccessSlot().Install(*previous);
    WeaponWorld::TearDown();
  }
  zyn::ItemWeaponAccess* previous = nullptr;
};

TEST_F(ItemAccess, AnswersFromTheItemsWeaponAndNoForAPlainItem) {
  packer::WeaponDataContents data = Bow();
  data.loadouts[1].fields.traitA = 40;  // fire arrows need trait 40
  // With loadout 0 unusable, every answer about usable loadouts has to come from a later entry.
  data.loadouts[0].fields.usable = 0;
  data.fields.defaultLoadoutValue = 6.75f;
  data.fields.ammoValue = 9;
  WeaponComponent& bow = MakeWeapon(300, data);
  Instance& plain = world.Add(301);
  Instance& hero = world.Add(1);
  hero.flags |= Instance::kPlayerFlag;
  players.players.insert(&hero);
  // Traits are looked up on the holder, so the hero must be set before the ammunition questions.
  bow.SetHolder(&hero);
  zyn::ItemWeaponAccess& access = zyn::GetItemWeaponAccess();
  Instance& item = *bow.instance;

  EXPECT_TRUE(access.HasWeapon(item));
  EXPECT_FALSE(access.HasWeapon(plain));
  EXPECT_TRUE(access.AcceptsAmmo(item, 3));
  EXPECT_FALSE(access.AcceptsAmmo(item, 2)) << "the loadout taking key 2 needs a trait the holder lacks";
  players.traits.insert(40);
  EXPECT_TRUE(access.AcceptsAmmo(item, 2));
  EXPECT_FALSE(access.AcceptsAmmo(plain, 2));
  EXPECT_TRUE(access.HasLoadoutUsing(item, 43));
  EXPECT_FALSE(access.HasLoadoutUsing(item, 44));
  // Asked after trait 40 was granted: loadout 0 is passed over as unusable, which leaves index 1.
  EXPECT_EQ(access.FirstUsableLoadout(item), 1);
  EXPECT_EQ(access.FirstUsableLoadout(plain), zyn::kNoLoadout);
  EXPECT_TRUE(access.UsesAmmoNumber(item, 103));
  EXPECT_FALSE(access.UsesAmmoNumber(item, 101)) << "loadout 0 is never usable";
  // The fraction is dropped, not rounded: 6.75 gives 6, where rounding would give 7.
  EXPECT_EQ(access.WeaponValue(item), 6);
  int32_t value = -1;
  // Starting at -1 shows that the call itself writes the 0 expected below.
  int32_t linkWord = -1;
  access.AmmoValues(item, value, linkWord);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(linkWord, 0) << "word 72 lies past the 52-byte item link: nothing is read there";
  EXPECT_EQ(access.LoadedCount(item), bow.loadedShots);
  EXPECT_EQ(access.SelectedLoadout(item), bow.GetSelectedLoadout());
  access.SetFlag20(item, true);
  EXPECT_NE(bow.carryFlags & 0x20, 0);
  access.SetFlag20(item, false);
  EXPECT_EQ(bow.carryFlags & 0x20, 0);
}

// Loadout 1 is marked to be kept when stowed, yet it is replaced once it is unusable. Loadout 2
// belongs to the other hand, so the choice falls on 0, both as the selection and as hand 0's
// loadout.
TEST_F(ItemAccess, StowReplacesALoadoutNoLongerUsableByTheNextOfItsHand) {
  packer::WeaponDataContents data = Bow();
  data.loadouts[1].fields.keepWhenStowed = 1;
  WeaponComponent& bow = MakeWeapon(300, data);
  Instance& hero = world.Add(1);
  bow.TakeIntoHand(&hero, 1);
  ASSERT_EQ(bow.selectedLoadout, 1);
  const_cast<zyn::WeaponLoadout&>(bow.data->loadouts[1]).usable = 0;  // its trait was lost
  bow.drawCounter = 3;
  zyn::GetItemWeaponAccess().Stow(*bow.instance, false);
  EXPECT_EQ(bow.carryState, zyn::kWeaponStateHolstered);
  EXPECT_EQ(bow.drawCounter, 0u);
  EXPECT_EQ(bow.selectedLoadout, 0);
  EXPECT_EQ(bow.handLoadouts[0], 0);
  zyn::GetItemWeaponAccess().Unstow(*bow.instance);
  EXPECT_EQ(bow.carryState, zyn::kWeaponStateCarried);
}

}  // namespace item_access_test
}  // namespace weapon_test
