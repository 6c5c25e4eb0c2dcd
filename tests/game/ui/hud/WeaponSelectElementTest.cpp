// The weapon select's slots: each weapon type's state and alternate-ammunition state from its
// weapon, the player's traits and the selected loadout's kind, and its counts written only when
// they changed or are forced.
#include "game/ui/hud/WeaponSelectElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/hash/NameHash.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/ui/hud/HudWeaponTraits.h"
#include "tests/game/ui/hud/ArmedHero.h"
#include "tests/game/ui/hud/HudKitMovie.h"

namespace weapon_select_test {

// The element's variables and calls all sit directly on _root, so no further clip is needed.
constexpr const char* kSelectBody = "clip _root\n";
constexpr uint16_t kSelectFrames = 4;

class WeaponSelect : public ::testing::Test {
 protected:
  WeaponSelect() {
    // 201 entries make 200 the last valid index. Those below 188 hold no trait.
    list_.assign(201, zyn::kNoTraitItem);
    // Entry n holds trait n - 100, so entry 188 is trait 88 and 200 is trait 100. Tests that gain
    // a trait subtract the same 100 from the entry.
    for (uint32_t entry = 188; entry <= 200; ++entry) list_[entry] = static_cast<uint16_t>(entry - 100);
    // Points into list_, so the vector must not be resized or reassigned after this.
    numbers_ = {list_.data(), static_cast<uint32_t>(list_.size())};
    select_.Bind(&movie_);
  }
  /// A bow with one loadout of the kind, fed with normal arrows.
  zyn::WeaponComponent* Bow(int32_t loadoutKind) {
    // The magazine holds one arrow and lowAmmo is 3, so a count of 4 is just above the low mark.
    packer::WeaponDataContents bow;
    bow.fields.magazineCapacity = bow.fields.initialShots = 1;
    bow.fields.lowAmmo = 3;
    bow.loadouts = {zyntest::Loadout({arrows_}, zyntest::HudName("arrow_normal"))};
    bow.loadouts[0].fields.ammoKind = loadoutKind;
    return hero_.Arm(bow, zyn::kWeaponSelectBow);
  }
  // Reads a _root variable as a number. One that was never written reads as 0, so an expected 0
  // alone does not prove a write.
  double Number(const char* member) { return movie_.Number((std::string("_root.") + member).c_str()); }
  // As with Number, a variable that was never written comes back as a plain value and not as a
  // failure; a test that needs proof of a write asks Wrote.
  bool Bool(const char* member) {
    flashkit::Value value;
    movie_.Find((std::string("_root.") + member).c_str(), &value);
    return value.GetBool();
  }
  bool Wrote(const std::vector<std::string>& writes, const char* path) {
    // Finds a call as well as a variable, since the UI functions the element invokes appear in the
    // same list under their path.
    return std::find(writes.begin(), writes.end(), path) != writes.end();
  }

  // The arrows are what the bow's loadout takes. The grenades are in no loadout here and are
  // counted only when the explosive arrows are active.
  const uint32_t arrows_ = zyn::NameHash("Ammo", "ArrowNormal").Value();
  const uint32_t grenades_ = zyn::NameHash("Ammo", "Grenade").Value();
  zyntest::ArmedHero hero_;
  zyntest::HudKitMovie movie_{kSelectBody, kSelectFrames};
  zyn::WeaponSelectElement select_;
  zyn::PlayerTraitSet traits_;
  std::vector<uint16_t> list_;
  zyn::HudTraitNumbers numbers_;
};

// Covers a new element, a bound one and one that was reset. Hide(true) is called first so that
// closeDelay holds 0.5 and Reset has something to clear.
TEST_F(WeaponSelect, ResetForgetsEveryCountSoTheNextWriteHappens) {
  zyn::WeaponSelectElement fresh;
  EXPECT_EQ(fresh.Movie(), nullptr);
  EXPECT_FALSE(fresh.HasRoot());
  EXPECT_EQ(fresh.closeDelay, 0.0f);
  EXPECT_EQ(fresh.bowAltKind, 0);
  EXPECT_TRUE(select_.HasRoot());
  select_.Hide(true);
  EXPECT_FLOAT_EQ(select_.closeDelay, 0.5f);
  EXPECT_TRUE(Wrote(movie_.TakeWrites(), "_root.UIHideWeaponSelect"));
  select_.Reset();
  EXPECT_FALSE(select_.HasRoot());
  EXPECT_EQ(select_.closeDelay, 0.0f);
}

TEST_F(WeaponSelect, TheBowsExplosiveArrowsWithTheirLoadoutShowStateTwoAndCountTheGrenades) {
  ASSERT_NE(Bow(3), nullptr);
  // The two counts differ, 12 arrows and 4 grenades, so the number shown tells which ammunition
  // was counted.
  hero_.inventory_->SetAmmoCount(arrows_, 12, false);
  hero_.inventory_->SetAmmoCount(grenades_, 4, false);
  traits_.Gain(zyn::kHudTraitExplosiveArrows - 100);
  // UpdateTypeAmmoCount below receives neither the traits nor the list, so it runs after this
  // call, which leaves bowAltKind at 2 for the explosive arrows.
  select_.UpdateSlotState(zyn::kWeaponSelectBow, *hero_.inventory_, traits_, numbers_);
  EXPECT_EQ(Number("bow_alt_ammo_state"), 2);
  EXPECT_EQ(Number("bow_state"), 2);
  EXPECT_TRUE(Bool("bow_alt_ammo_explosive"));
  EXPECT_FALSE(Bool("bow_alt_ammo_fire"));
  EXPECT_EQ(select_.bowAltKind, 2);
  EXPECT_TRUE(Wrote(movie_.TakeWrites(), "_root.UIUpdateSlot"));
  select_.UpdateTypeAmmoCount(zyn::kWeaponSelectBow, *hero_.inventory_, false);
  EXPECT_EQ(Number("ammo_count_bow"), 4) << "the grenades";
  EXPECT_EQ(Number("magazine_bow"), 1);
  // 4 is above the bow's lowAmmo of 3; the 12 arrows play no part.
  EXPECT_FALSE(Bool("low_ammo_bow"));

  // The same count again writes nothing; forced, it writes again.
  movie_.TakeWrites();
  select_.UpdateTypeAmmoCount(zyn::kWeaponSelectBow, *hero_.inventory_, false);
  EXPECT_TRUE(movie_.TakeWrites().empty());
  // The count is still 4, so only the force flag accounts for this write.
  select_.UpdateTypeAmmoCount(zyn::kWeaponSelectBow, *hero_.inventory_, true);
  EXPECT_TRUE(Wrote(movie_.TakeWrites(), "_root.UIUpdateClip"));
}

TEST_F(WeaponSelect, ADirectionalSlotShowsItsItemAndCountsAndAnEmptyOneNoPicture) {
  // The kind match value is what puts the item in the right slot. The item is filled in before Arm
  // is called.
  hero_.item.fields.kindMatchValue = zyn::kWeaponSelectRight;
  hero_.item.fields.imageNumber = 12;
  hero_.item.fields.itemId = 4071;
  packer::WeaponDataContents gun;
  gun.fields.magazineCapacity = gun.fields.initialShots = 30;
  // Marks for both warnings: 90 rounds are above 40 and 20 loaded shots above 5, so neither shows
  // at first, while 30 rounds later fall under the first mark.
  gun.fields.lowAmmo = 40;
  gun.fields.lowClip = 5;
  const uint32_t shells = zyn::NameHash("Ammo", "MachinegunShell").Value();
  gun.loadouts = {zyntest::Loadout({shells}, zyntest::HudName("machinegun_ext_mag"))};
  gun.loadouts[0].fields.ammoKind = 7;  // a machine gun's loadout
  zyn::WeaponComponent* weapon = hero_.Arm(gun);
  ASSERT_NE(weapon, nullptr);
  hero_.inventory_->SetAmmoCount(shells, 90, false);
  // Set below the magazine's 30, so the current clip and the magazine size cannot be mixed up
  // unnoticed.
  weapon->loadedShots = 20;

  select_.RefreshDirectionalSlots(*hero_.inventory_);
  EXPECT_EQ(Number("right_weapon_image"), 12);
  EXPECT_EQ(Number("right_weapon_id"), 4071);
  flashkit::Value name;
  movie_.Find("_root.right_ammo_name", &name);
  EXPECT_STREQ(name.GetString(), "machinegun_ext_mag");
  EXPECT_EQ(Number("ammo_count_right"), 90);
  EXPECT_EQ(Number("current_clip_right"), 20);
  EXPECT_EQ(Number("magazine_right"), 30);
  EXPECT_FALSE(Bool("low_ammo_right"));
  EXPECT_FALSE(Bool("low_clip_right"));
  EXPECT_TRUE(Bool("right_weapon_machinegun"));
  // An empty slot is written, not skipped: -1 replaces the picture and the id, so an item that was
  // there before does not stay on show.
  EXPECT_EQ(Number("left_weapon_image"), -1) << "nothing in the left slot";
  EXPECT_EQ(Number("left_weapon_id"), -1);
  flashkit::Value none;
  movie_.Find("_root.left_ammo_name", &none);
  // The name of an empty slot is undefined, not an empty string.
  EXPECT_TRUE(none.IsUndefined());
  EXPECT_EQ(Number("ammo_count_left"), 0) << "an empty slot writes no count";

  // Unforced, an unchanged count writes nothing; a changed one writes and redraws the clip.
  movie_.TakeWrites();
  select_.RefreshSlotCounts(*hero_.inventory_);
  EXPECT_TRUE(movie_.TakeWrites().empty());
  // Only the reserve changes; the shots in the magazine stay at 20. That is enough for the count
  // to be written and the clip redrawn.
  hero_.inventory_->SetAmmoCount(shells, 30, false);
  select_.RefreshSlotCounts(*hero_.inventory_);
  EXPECT_EQ(Number("ammo_count_right"), 30);
  EXPECT_TRUE(Bool("low_ammo_right")) << "40 or fewer";
  EXPECT_TRUE(Wrote(movie_.TakeWrites(), "_root.UIUpdateClip"));
  select_.UpdateDirectionalSlot(2, *hero_.inventory_);  // no such direction
  EXPECT_TRUE(movie_.TakeWrites().empty());
}

TEST_F(WeaponSelect, StatesFollowTheWeaponItsLoadoutAndTheTraits) {
  // A loadout kind and the gained entries go in; the slot's state and its alternate-ammunition
  // state come out.
  struct Case {
    const char* what;
    int32_t loadoutKind;
    std::vector<uint32_t> entries;
    bool suspended;
    int32_t state, alt;
  };
  // The trait alone lifts bow_state from 1 to 2. The alternate state also needs the matching
  // loadout: kind 2 with fire arrows gives 1, and kind 13 gives 0 until napalm is gained, then 3.
  // Suspension overrides both and leaves 0 and 0.
  const Case cases[] = {
      {"no upgrade", 2, {}, false, 1, 0},
      {"fire arrows with their loadout", 2, {zyn::kHudTraitFireArrows}, false, 2, 1},
      {"fire arrows, another loadout", 13, {zyn::kHudTraitFireArrows}, false, 2, 0},
      {"napalm before fire", 13, {zyn::kHudTraitFireArrows, zyn::kHudTraitNapalmArrows}, false, 2, 3},
      {"a suspended bow", 2, {zyn::kHudTraitFireArrows}, true, 0, 0},
  };
  for (const Case& c : cases) {
    zyn::WeaponComponent* bow = Bow(c.loadoutKind);
    ASSERT_NE(bow, nullptr) << c.what;
    // The flag goes on the gun's component once the bow is armed. This is the last case, so no
    // other one sees a suspended gun.
    if (c.suspended) zyn::GetObjectComponent(hero_.gun_)->stateFlags |= zyn::ObjectComponent::kSuspended;
    // A new set for each case, because gained traits would otherwise add up and the case without
    // napalm would depend on the order.
    zyn::PlayerTraitSet traits;
    for (uint32_t entry : c.entries) traits.Gain(entry - 100);
    select_.UpdateSlotState(zyn::kWeaponSelectBow, *hero_.inventory_, traits, numbers_);
    EXPECT_EQ(Number("bow_state"), c.state) << c.what;
    EXPECT_EQ(Number("bow_alt_ammo_state"), c.alt) << c.what;
  }
  // A type no row lists invokes nothing; the machine gun with no weapon of its type is unusable.
  movie_.TakeWrites();
  select_.UpdateSlotState(7, *hero_.inventory_, traits_, numbers_);
  EXPECT_TRUE(movie_.TakeWrites().empty());
  // The hero still carries the bow from the loop, so a weapon in hand of another type does not
  // make this slot usable.
  select_.UpdateSlotState(zyn::kWeaponSelectMachinegun, *hero_.inventory_, traits_, numbers_);
  EXPECT_EQ(Number("machinegun_state"), 0);
  EXPECT_EQ(Number("machinegun_alt_ammo_state"), 0);
}

}  // namespace weapon_select_test
