/*
 * Opens the loadout overview on top of the character profile and checks what it takes from there,
 * what it sends to its panel and how it moves between loadouts. The character profile's team is
 * set before the overview is shown, because entry derives the side, the loadout count and the
 * current loadout from it. Later tests page through the counted loadouts, leave and re-enter as if
 * from an edit view, hover over the panel's elements and go back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/loadouts/UiMenuStateWeaponLoadoutsOverview.h"
#include "tests/game/player/profile/ProfileFakes.h"
#include "tests/game/ui/menus/multiplayer/MultiplayerScreensFixture.h"

namespace zyn::test {
namespace {

constexpr int32_t kOverviewTeam = 5;
constexpr int32_t kOverviewSide = 1;
constexpr int32_t kOverviewSelected = 2;

// The loadout overview over movie 73, opened from the character profile on the second side,
// whose selected loadout is 2; loadout 3 asks for a prestige the profile lacks while 4 is open.
class LoadoutsOverviewTest : public MultiplayerScreensFixture {
 protected:
  // With 3 locked and 4 open, counting up to the first locked slot gives 3, while tallying all
  // open slots would give 4. The selection is 2 on the tested side and 0 on the other, so a mix-up
  // of sides shows as well.
  LoadoutsOverviewTest() {
    profileGame_.slotRequirements.resize(kLoadoutsPerSide);
    profileGame_.slotRequirements[3] = {ItemRequirement::kPrestige, 5, 0};
    PlayerProfile& profile = *PlayerProfileManager::FindCurrentProfile();
    LoadoutBlock block = *profile.GetLoadoutData();
    block.selectedLoadout[kOverviewSide] = kOverviewSelected;
    block.selectedLoadout[1 - kOverviewSide] = 0;
    profile.SetLoadoutBlock(block, false);
  }
  UiMenuStateWeaponLoadoutsOverview& Overview() {
    return static_cast<UiMenuStateWeaponLoadoutsOverview&>(State(kMenuStateWeaponLoadoutsOverview));
  }
  void OpenFromCharacterProfile() {
    Show(kMenuStateMpCharacterProfile);
    // The team has to be in place between the two Show calls: the overview picks it up when it is
    // entered.
    State(kMenuStateMpCharacterProfile).team = kOverviewTeam;
    Show(kMenuStateWeaponLoadoutsOverview);
    ASSERT_EQ(states_.CurrentId(), kMenuStateWeaponLoadoutsOverview);
  }
  std::vector<std::string> OverviewCalls(const char* name) { return Calls(kMenuStateWeaponLoadoutsOverview, name); }

  profile_test::FakeGame profileGame_;
  ScopedService<ProfileServices> profileGameInForce_{ProfileServicesSlot(), profileGame_};
};

TEST_F(LoadoutsOverviewTest, EntryFromTheCharacterProfileCountsTheOpenLoadoutsOfItsSide) {
  OpenFromCharacterProfile();
  EXPECT_EQ(Overview().loadoutCount, 3) << "counting stops at the locked loadout 3";
  // The side field holds the team number 5, not the index 1 that the loadout block uses. That the
  // right half of the block was read shows in the next check, since the other half selects 0.
  EXPECT_EQ(Overview().side, kOverviewTeam);
  EXPECT_EQ(Overview().currentLoadout, kOverviewSelected);
  const std::vector<std::string> info = OverviewCalls("SetLoadoutSlotInfo");
  ASSERT_EQ(info.size(), 1u);
  // The compared text ends four values into the first row, so the rest of its twelve values are
  // not checked here. Names count from 1, which is why entry 2 below is called "Unknown Team 3".
  EXPECT_EQ(info[0], "3 12 Unknown Team 1 false false -1") << "count, values per row, then row 1";
  ASSERT_EQ(Overview().entries.size(), 3u);
  EXPECT_STREQ(Overview().entries[2].name, "Unknown Team 3");
  EXPECT_TRUE(Overview().entries[2].selected);
  for (const int32_t id : Overview().entries[2].displayIds) EXPECT_EQ(id, -1) << "no catalogue: nothing resolves";
  for (const char* marker : {"SetNewPrimaryWeaponVisible", "SetNewSecondaryWeaponVisible", "SetNewExplosiveVisible",
                             "SetOffensiveSkillVisible", "SetSurvivalSkillVisible"})
    EXPECT_EQ(OverviewCalls(marker).size(), 1u) << marker;
  EXPECT_EQ(OverviewCalls("SetLoadoutIndex"), std::vector<std::string>{"2"});
  EXPECT_EQ(OverviewCalls("ForceContentRefresh"), std::vector<std::string>{"2"});
}

TEST_F(LoadoutsOverviewTest, PageKeysAndTheBarWrapWithinTheOpenLoadouts) {
  OpenFromCharacterProfile();
  // Starting from 2 with a count of 3, next wraps to 0, previous wraps to 2, previous again gives
  // 1 and next returns to 2. Loadout 4 is open but lies behind the locked one, so paging does not
  // reach it.
  const std::pair<int32_t, int32_t> steps[] = {
      {kMpCodeNextPage, 0}, {kMpCodePreviousPage, 2}, {kMpCodePreviousPage, 1}, {kMpCodeNextPage, 2}};
  for (const auto& [code, expected] : steps) {
    Overview().OnButtonDown(code, 0);
    EXPECT_EQ(Overview().currentLoadout, expected) << "code " << code;
  }
  MenuScreenFixture::Mouse(MovieOf(kMenuStateWeaponLoadoutsOverview), "onmousepress", 0, 0, "SubNavigationBarNext");
  EXPECT_EQ(Overview().currentLoadout, 0);
  // A press on a SubNav element jumps straight to its index, unlike the next button above, which
  // steps from the current loadout.
  MenuScreenFixture::Mouse(MovieOf(kMenuStateWeaponLoadoutsOverview), "onmousepress", 0, 1, "SubNav");
  EXPECT_EQ(Overview().currentLoadout, 1);
  EXPECT_EQ(OverviewCalls("SetLoadoutIndex").back(), "1");
}

TEST_F(LoadoutsOverviewTest, ReEntryFromAnEditViewKeepsTheSideAndTheLoadout) {
  OpenFromCharacterProfile();
  // Moves from 2 to 0, so that a re-entry which read the profile's selection again would be
  // noticed.
  Overview().OnButtonDown(kMpCodeNextPage, 0);
  // With loadout 3 unlocked a fresh count would go past 3, so the unchanged count below proves
  // that none was made.
  profileGame_.slotRequirements[3] = {};
  // The handlers are called directly, so the menu stack does not change. Both take the state being
  // left first and the state being entered second.
  Overview().OnExit(kMenuStateWeaponLoadoutsOverview, UiMenuStateWeaponLoadoutsOverview::kFirstEditState);
  EXPECT_TRUE(Overview().entries.empty()) << "exit frees the entries";
  Overview().OnEnter(UiMenuStateWeaponLoadoutsOverview::kFirstEditState, kMenuStateWeaponLoadoutsOverview);
  EXPECT_EQ(Overview().loadoutCount, 3) << "only an entry from the character profile recounts";
  EXPECT_EQ(Overview().side, kOverviewTeam);
  EXPECT_EQ(Overview().currentLoadout, 0);
}

TEST_F(LoadoutsOverviewTest, RollOverHighlightsTheHoveredElementAndRollOutClearsIt) {
  OpenFromCharacterProfile();
  // Each row: the hovered target and index, the call, and what it gets on and off.
  struct Case {
    const char* target;
    int32_t index;
    const char* call;
    const char* over;
  } const cases[] = {{"SubNav", 3, "HighLightSubNav", "3"},
                     {"ButtonGrid", 2, "SetLegendSelection", "0"},
                     {"SubNavigationBarPrevious", 0, "HighlightNavButton", "0"},
                     {"SubNavigationBarNext", 0, "HighlightNavButton", "1"},
                     {"SubNavigationBar", 4, "SetHighlighedPage", "4"}};
  // SubNav and SubNavigationBar pass the hovered index on unchanged, even 3 and 4, which lie
  // beyond the three counted loadouts. The grid turns index 2 into 0, and the previous and next
  // buttons share one call that tells them apart by 0 and 1. Rolling out sends -1 in each case.
  for (const Case& c : cases) {
    // Two rows expect the same panel call, so without this the second would also see the first
    // one's records.
    ClearCalls(kMenuStateWeaponLoadoutsOverview);
    MenuScreenFixture::Mouse(MovieOf(kMenuStateWeaponLoadoutsOverview), "onmouserollover", 0, c.index, c.target);
    MenuScreenFixture::Mouse(MovieOf(kMenuStateWeaponLoadoutsOverview), "onmouserollout", 0, c.index, c.target);
    EXPECT_EQ(OverviewCalls(c.call), (std::vector<std::string>{c.over, "-1"})) << c.target;
  }
}

TEST_F(LoadoutsOverviewTest, BackReturnsToTheCharacterProfile) {
  OpenFromCharacterProfile();
  Press(kMenuCodeBack);
  // Gives the close time to finish before the current screen is read.
  RunFor(0.5f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateMpCharacterProfile);
}

}  // namespace
}  // namespace zyn::test
