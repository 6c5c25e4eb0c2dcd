/*
 * Checks the multiplayer side of a profile: loadouts, experience, salvage, purchases and new
 * items. Tests change the loadout block or call the profile's setters, then look at the value sets
 * that mirror the selected loadout and at what the fakes recorded. Item, level and default loadout
 * data come from the fake game, and several tests first run without such data to pin down that
 * case. Many steps build on the state left by the step before, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/player/progression/PlayerInfo.h"
#include "tests/game/player/profile/ProfileFakes.h"

namespace profile_loadouts_test {

using namespace zyn;
using profile_test::ProfileTest;

class LoadoutsTest : public ProfileTest {
 protected:
  // The second number of each level is its experience threshold: 0, 100 and 250. Shopaholic is
  // award 0 of list 1 and has no achievement, so earning it raises the progress value.
  LoadoutsTest() {
    game.levels = {{0, 0, 1}, {0, 100, 1}, {0, 250, 1}};
    game.maxPrestige = 2;
    game.awardNames[{1, "Shopaholic"}] = 0;
    game.awards[1] = {{1, 2, 0xffff, PlayerProfile::kNoAchievement}};
  }
};

TEST_F(LoadoutsTest, DefaultsFillTheBlockOnceTheDataIsLoaded) {
  PlayerProfile& profile = Current();
  EXPECT_EQ(profile.GetLoadoutData()->primary[0], 0) << "no default data yet";
  game.defaultsLoaded = true;
  const LoadoutBlock* block = profile.GetLoadoutData();
  EXPECT_EQ(block->defaultsApplied, 1);
  EXPECT_EQ(block->primary[0], 1);
  // Both sides share one array with five loadouts per side, so side 1, loadout 1 is at 1 * 5 + 1 =
  // 6.
  EXPECT_EQ(block->relics[6], 100 + 10 + 5) << "side 1, loadout 1";
}

TEST_F(LoadoutsTest, SelectingTheSameLoadoutChangesNothingAndAnotherMirrorsIt) {
  PlayerProfile& profile = Current();
  game.defaultsLoaded = true;
  // Works on a copy taken after the defaults are in, so the other loadouts keep their default
  // values.
  LoadoutBlock block = *profile.GetLoadoutData();
  block.team = 4;  // side 0
  block.primaryUpgrades[2][0] = 7;
  profile.SetLoadoutBlock(block, false);
  PlayerInfo info;
  profile.SetPlayerInfo(&info);
  game.events.clear();
  // The setup calls may already have applied a loadout, so the check compares with this count and
  // not with zero.
  const int applied = game.loadoutsApplied;
  profile.SelectLoadout(0);
  EXPECT_TRUE(game.events.empty()) << "already selected";
  EXPECT_EQ(game.loadoutsApplied, applied);
  profile.SelectLoadout(2);
  EXPECT_EQ(game.events, (std::vector<std::string>{"evMPActionLoadoutChanged+net"}));
  // Side 0, loadout 2 has base 20, and the primary weapon is base + 1.
  EXPECT_EQ(Local().base.set6.values[kMpPriWeap], 21);
  EXPECT_EQ(Local().base.set6.values[kMpTeam], 4);
  // The 7 written to upgrade slot 0 of loadout 2 arrives as the grip; the barrel, which the test
  // did not set, reads as -1.
  EXPECT_EQ(Local().base.set8.values[kMpPriGrip], 7);
  EXPECT_EQ(Local().base.set8.values[kMpPriBarrel], -1);
  // The player info is a local and ends with this body, before the fixture destroys the manager,
  // so the profile must let go of it here.
  profile.SetPlayerInfo(nullptr);
}

TEST_F(LoadoutsTest, OutOfRangeTeamAndSelectionReadAsTheirResetValues) {
  PlayerProfile& profile = Current();
  LoadoutBlock block = *profile.GetLoadoutData();
  block.team = 40;
  // Team 0 plays side 1, so this is the selection that counts. Being out of range it reads as 0,
  // which leads to entry 1 * 5 + 0 = 5 of the weapons.
  block.selectedLoadout[1] = 9;
  block.characters[0] = 77;
  block.primary[5] = 55;
  profile.SetLoadoutBlock(block, false);
  EXPECT_EQ(Local().base.set6.values[kMpTeam], 0);
  EXPECT_EQ(Local().base.set6.values[kMpCharacter], 77);
  EXPECT_EQ(Local().base.set6.values[kMpPriWeap], 55) << "team 0 plays side 1, loadout 0";
}

TEST_F(LoadoutsTest, ExperienceSalvageAndLevels) {
  PlayerProfile& profile = Current();
  profile.SetMpXP(1000);
  EXPECT_EQ(profile.GetMpXP(), 250) << "capped at the last level's threshold";
  // The level is the number of thresholds reached: 250 reaches all three, while 99 further down
  // reaches just the first.
  EXPECT_EQ(profile.GetMpLevel(), 3u);
  EXPECT_TRUE(profile.IsMaxLevel());
  EXPECT_TRUE(profile.CanPrestige());
  profile.SetMpPrestige(2);
  // Prestige 2 is the maximum set in the fixture.
  EXPECT_FALSE(profile.CanPrestige());
  profile.SetMpXP(99);
  EXPECT_EQ(profile.GetMpLevel(), 1u);
  EXPECT_EQ(PlayerProfile::GetLevelThreshold(0), 0u);
  // Levels count from 1, so level 2 begins at the second threshold; level 0 reads as 0.
  EXPECT_EQ(PlayerProfile::GetLevelThreshold(2), 100u);
  profile.SetMpSalvage(100000000);
  EXPECT_EQ(profile.GetMpSalvage(), 99999999);
  // The profile is at level 1 with prestige 2. The last member decides whether a prestige can
  // stand in for the level: 1 accepts it, 0 does not.
  EXPECT_TRUE(profile.MeetsRequirement({ItemRequirement::kLevel, 3, 1})) << "any prestige meets a level";
  EXPECT_FALSE(profile.MeetsRequirement({ItemRequirement::kLevel, 3, 0}));
  EXPECT_TRUE(profile.MeetsRequirement({ItemRequirement::kPrestige, 2, 0}));
  EXPECT_TRUE(profile.MeetsSlotRequirement(4)) << "no item data";
  EXPECT_TRUE(game.netValues.empty()) << "offline: no network player info";
  // As a client, setting one value sends all three: experience, salvage and prestige.
  game.role = ProfileNetRole::kClient;
  profile.SetMpPrestige(1);
  EXPECT_EQ(game.netValues, (std::vector<int32_t>{99, 99999999, 1}));
}

TEST_F(LoadoutsTest, BuyingTheLastPricedItemGivesShopaholicOnce) {
  PlayerProfile& profile = Current();
  EXPECT_FALSE(profile.AllStoreItemsOwned()) << "no item data: nothing owned, no award";
  EXPECT_FALSE(profile.IsAwardEarned(0, 1));
  // The second number is the price and the third the content that the purchase unlocks.
  game.storeItems = {{1, 50, 20}, {1, 70, 21}, {0, 0, 22}, {1, 10, 0xffff}};
  profile.SetMpSalvage(100);
  // The left purchase runs first: 100 - 70 leaves 30, too little for the item at 50. A failed
  // first purchase would also make this false, so the next checks confirm that it went through.
  EXPECT_FALSE(profile.BuyItem(game.storeItems[1]) && profile.BuyItem(game.storeItems[0]));
  EXPECT_TRUE(profile.IsItemOwned(game.storeItems[1]));
  EXPECT_EQ(profile.GetMpSalvage(), 30);
  EXPECT_FALSE(profile.CanBuyItem(game.storeItems[0]));
  EXPECT_FALSE(profile.IsAwardEarned(0, 1));
  EXPECT_TRUE(profile.IsItemOwned(game.storeItems[3])) << "content 65535 is always owned";
  profile.SetMpSalvage(60);
  // Paying 50 of 60 completes the priced items. The item without a price was never bought and does
  // not hold the award back.
  EXPECT_TRUE(profile.BuyItem(game.storeItems[0]));
  EXPECT_TRUE(profile.IsAwardEarned(0, 1));
  EXPECT_EQ(Local().base.set6.values[kMpAchvProg], 1);
  // Taking the item back allows a second purchase that completes the set again, but the award is
  // already earned and the progress stays at 1.
  profile.RevokeItem(game.storeItems[0]);
  profile.SetMpSalvage(60);
  EXPECT_TRUE(profile.BuyItem(game.storeItems[0]));
  EXPECT_EQ(Local().base.set6.values[kMpAchvProg], 1) << "given once";
}

TEST_F(LoadoutsTest, SeenItemsGoIntoTheBlockAndComeBack) {
  PlayerProfile& profile = Current();
  profile.MarkItemSeen(30, 5);
  profile.MarkItemSeen(4, 7);
  profile.MarkItemSeen(4, 2);
  EXPECT_TRUE(profile.IsItemSeen(4, 7));
  EXPECT_FALSE(profile.IsItemSeen(30, 4));
  // Seen items are kept apart from the block until this call. They are written ordered by id and
  // then category, not as marked: (4, 2), (4, 7), (30, 5).
  profile.WriteSeenItemsToBlock();
  const LoadoutBlock& block = Local().base.loadout;
  EXPECT_EQ(block.seenIds[0], 4);
  EXPECT_EQ(block.seenCategories[0], 2);
  EXPECT_EQ(block.seenIds[2], 30);
  profile.ReadSeenItemsFromBlock();
  EXPECT_TRUE(profile.IsItemSeen(30, 5));
  EXPECT_TRUE(profile.IsItemSeen(0, 0)) << "empty entries come back as the pair (0, 0)";
}

TEST_F(LoadoutsTest, NewItemsAreUnseenOnesWhoseRequirementIsMet) {
  PlayerProfile& profile = Current();
  game.menuItems[{4, 0}] = {{10, {}}};
  // Filed under another kind of the same category, so the search has to cover more than kind 0.
  game.menuItems[{4, 3}] = {{30, {ItemRequirement::kPrestige, 1, 0}}};  // not met yet
  game.menuAttachments[{4, 10}] = {{11, {}}};
  EXPECT_TRUE(profile.HasNewItems(4, false));
  profile.MarkItemSeen(10, 4);
  EXPECT_FALSE(profile.HasNewItems(4, false)) << "the locked item is not new";
  // This query also changes state: finding attachment 11 unseen takes the seen mark off item 10,
  // which is why it is marked again below.
  EXPECT_TRUE(profile.HasNewItems(4, true)) << "its attachment is";
  EXPECT_FALSE(profile.IsItemSeen(10, 4)) << "a firearm with a new attachment is new again";
  profile.MarkItemSeen(10, 4);
  profile.MarkItemSeen(11, 4);
  EXPECT_FALSE(profile.HasNewItems(4, true));
  // Prestige 1 meets the requirement of item 30, which was never marked as seen and so becomes
  // new.
  profile.SetMpPrestige(1);
  EXPECT_TRUE(profile.HasNewItems(4, false));
  EXPECT_FALSE(profile.HasNewItems(5, true)) << "another category has no items";
}

}  // namespace profile_loadouts_test
