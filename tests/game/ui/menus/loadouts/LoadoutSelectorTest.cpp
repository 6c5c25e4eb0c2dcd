/*
 * Drives the in-game loadout selector through the real menu stack, with the profile data and the
 * match services replaced by fakes. The fixture decides which loadouts are locked and which one
 * the profile has selected. The tests then send keys, mouse events or time and read back the
 * loadout the selector holds, the index its panel was told and the screen on top. The selector
 * reports a choice through requestedLoadout, which keeps its value after the screen closes, so
 * tests that reuse it reset it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/player/Player.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/loadouts/UiMenuStateWeaponLoadoutSelector.h"
#include "tests/game/player/profile/ProfileFakes.h"
#include "tests/game/ui/menus/multiplayer/MultiplayerScreensFixture.h"

namespace zyn::test {
namespace {

constexpr int32_t kSelectorTeam = 5;
constexpr int32_t kSelectorSide = 1;
constexpr int32_t kSelectedLoadout = 2;
constexpr int32_t kLockedLoadout = 3;
// The current id once every menu has closed.
constexpr int32_t kNoShownState = -1;

// The in-game selector over movie 74 for a scavenger whose selected loadout is 2; loadout 3
// asks for a prestige the profile lacks, so 0, 1, 2 and 4 are open.
class LoadoutSelectorTest : public MultiplayerScreensFixture {
 protected:
  // The members below are built before this body runs, so the fake profile services are already in
  // force when the profile is looked up. The requirement list is sized first because the locked
  // slot is then written by index.
  LoadoutSelectorTest() {
    matchServices_.team = kSelectorTeam;
    profileGame_.slotRequirements.resize(kLoadoutsPerSide);
    profileGame_.slotRequirements[kLockedLoadout] = {ItemRequirement::kPrestige, 5, 0};
    PlayerProfile& profile = *PlayerProfileManager::FindCurrentProfile();
    LoadoutBlock block = *profile.GetLoadoutData();
    block.selectedLoadout[kSelectorSide] = kSelectedLoadout;
    // The other side gets a different selection, so a selector that read the wrong side would open
    // on 0 instead of 2.
    block.selectedLoadout[1 - kSelectorSide] = 0;
    profile.SetLoadoutBlock(block, false);
  }
  UiMenuStateWeaponLoadoutSelector& Selector() {
    return static_cast<UiMenuStateWeaponLoadoutSelector&>(State(kMenuStateLoadoutSelector));
  }
  // A failed ASSERT here returns from this helper only; the calling test carries on with its next
  // line.
  void Open() {
    Show(kMenuStateLoadoutSelector);
    ASSERT_EQ(states_.CurrentId(), kMenuStateLoadoutSelector);
  }
  /// The loadout the panel was last told.
  std::string ShownLoadout() {
    const std::vector<std::string> calls = Calls(kMenuStateLoadoutSelector, "SetLoadoutIndex");
    // The word "none" keeps an empty log from reaching back() and gives a readable mismatch.
    return calls.empty() ? "none" : calls.back();
  }
  // This overload hides the fixture's own Mouse, so the call inside has to name the base class.
  void Mouse(const char* target, int32_t index) {
    MenuScreenFixture::Mouse(MovieOf(kMenuStateLoadoutSelector), "onmousepress", 0, index, target);
  }

  profile_test::FakeGame profileGame_;
  // Declared after the fake it points to, so it is destroyed first and the slot never outlives its
  // service within this fixture.
  ScopedService<ProfileServices> profileGameInForce_{ProfileServicesSlot(), profileGame_};
  FakeUiMatchServices matchServices_;
  ScopedService<UiMatchServices> matchServicesInForce_{UiMatchServicesSlot(), matchServices_};
};

TEST_F(LoadoutSelectorTest, OpensOnTheSideSelectedLoadoutAndSendsTheContent) {
  Open();
  EXPECT_EQ(Selector().currentLoadout, kSelectedLoadout);
  EXPECT_EQ(ShownLoadout(), "2");
  EXPECT_EQ(Calls(kMenuStateLoadoutSelector, "SetLoadoutContent").size(), 1u);
}

TEST_F(LoadoutSelectorTest, StepsSkipTheLockedLoadoutAndWrapBothWays) {
  Open();
  // From loadout 2: each row is a key and the loadout it lands on.
  const std::pair<int32_t, int32_t> steps[] = {{kMenuCodeRight, 4}, {kMenuCodeRight, 0}, {kMenuCodeLeft, 4},
                                               {kMenuCodeLeft, 2},  {kMenuCodeLeft, 1},  {kMenuCodeLeft, 0}};
  // Right from 2 skips the locked 3 and lands on 4, Right again wraps to 0, Left wraps back to 4,
  // and Left from there skips 3 down to 2.
  for (const auto& [code, expected] : steps) {
    RunFor(0.4f);
    Selector().OnButtonDown(code, 0);
    EXPECT_EQ(Selector().currentLoadout, expected) << "key " << code;
    EXPECT_EQ(ShownLoadout(), std::to_string(expected));
  }
}

TEST_F(LoadoutSelectorTest, TheArrowsStepAsTheKeysDo) {
  Open();
  Mouse("Direction_container_mc", 1);
  EXPECT_EQ(Selector().currentLoadout, 4);
  Mouse("Direction_container_mc", 0);
  EXPECT_EQ(Selector().currentLoadout, kSelectedLoadout);
}

TEST_F(LoadoutSelectorTest, AcceptRequestsTheLoadoutClosesToTheGameAndReopensOnIt) {
  Open();
  Selector().OnButtonDown(kMenuCodeRight, 0);
  Press(kMenuCodeSelect);
  EXPECT_EQ(Selector().requestedLoadout, 4);
  EXPECT_EQ(states_.CurrentId(), kNoShownState);
  Open();
  // The profile block was set to 2 and the test does not change it, so opening on 4 shows that the
  // accepted choice carries over.
  EXPECT_EQ(Selector().currentLoadout, 4);
}

TEST_F(LoadoutSelectorTest, BackAndTheGridButtonsCloseWithOrWithoutARequest) {
  // The grid button's first index accepts; any other goes back as 83 does.
  const std::pair<int32_t, int32_t> cases[] = {{1, UiMenuStateWeaponLoadoutSelector::kNoRequest},
                                               {0, kSelectedLoadout}};
  for (const auto& [index, request] : cases) {
    Selector().requestedLoadout = UiMenuStateWeaponLoadoutSelector::kNoRequest;
    Open();
    Mouse("ButtonGrid", index);
    states_.Update();
    EXPECT_EQ(states_.CurrentId(), kNoShownState) << "grid index " << index;
    EXPECT_EQ(Selector().requestedLoadout, request) << "grid index " << index;
  }
  // The last case left a request for 2, which would otherwise still be there when Back is checked.
  Selector().requestedLoadout = UiMenuStateWeaponLoadoutSelector::kNoRequest;
  Open();
  Press(kMenuCodeBack);
  EXPECT_EQ(states_.CurrentId(), kNoShownState);
  EXPECT_EQ(Selector().requestedLoadout, UiMenuStateWeaponLoadoutSelector::kNoRequest);
}

TEST_F(LoadoutSelectorTest, ClosesWithoutARequestOnceTheLocalPlayerMayNoLongerChoose) {
  ASSERT_EQ(GetPlayerList().GetLocalPlayer(0), nullptr) << "the list is this test's alone";
  struct ClearedAtEnd {
    // Runs when the test body ends, early return included, so the shared player list is empty
    // again before the fixture and its fakes are destroyed.
    ~ClearedAtEnd() { GetPlayerList().Clear(); }
  } const clearPlayers;
  const zyn::Player* local = GetPlayerList().Append(new zyn::Player());
  // The fake treats a listed pair of player and state as true. Clearing the set below withdraws
  // the permission while the selector is open.
  matchServices_.stateBools.insert({local, UiMatchServices::kStateBoolC});
  Open();
  RunFor(0.1f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateLoadoutSelector) << "it may still choose";
  matchServices_.stateBools.clear();
  RunFor(0.1f);
  EXPECT_EQ(states_.CurrentId(), kNoShownState);
  EXPECT_EQ(Selector().requestedLoadout, UiMenuStateWeaponLoadoutSelector::kNoRequest);
}

TEST_F(LoadoutSelectorTest, WithoutACurrentLoadoutStepZeroPicksTheFirstOpenOne) {
  // With 0 locked as well, a step of zero from no loadout passes over 0 and takes 1. A second step
  // of zero stays on 1, because that one is open.
  profileGame_.slotRequirements[0] = {ItemRequirement::kPrestige, 5, 0};
  Open();
  Selector().currentLoadout = UiMenuStateWeaponLoadoutSelector::kNoLoadout;
  Selector().StepLoadout(0);
  EXPECT_EQ(Selector().currentLoadout, 1);
  Selector().StepLoadout(0);
  EXPECT_EQ(Selector().currentLoadout, 1);
}

TEST_F(LoadoutSelectorTest, WithEveryLoadoutLockedTheSelectorKeepsItsLoadout) {
  // The search for an open loadout finds none here, so it has to end by itself and leave 2 in
  // place, although 2 is locked too.
  for (ItemRequirement& requirement : profileGame_.slotRequirements) requirement = {ItemRequirement::kPrestige, 5, 0};
  Open();
  Selector().OnButtonDown(kMenuCodeRight, 0);
  EXPECT_EQ(Selector().currentLoadout, kSelectedLoadout);
}

}  // namespace
}  // namespace zyn::test
