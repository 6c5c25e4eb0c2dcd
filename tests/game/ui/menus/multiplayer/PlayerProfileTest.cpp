/*
 * Drives the player profile screen against a scripted profile service and checks the calls the
 * screen makes into its movie. Open sets the player and enters the screen, whose card request
 * leaves a listener with the service. Answer then plays the reply through that listener, so it has
 * to follow an Open. The last test installs a service that replies during entry and needs no
 * Answer.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/multiplayer/UiMenuStatePlayerProfile.h"
#include "game/ui/menus/multiplayer/UiPlayerProfiles.h"
#include "tests/game/ui/menus/multiplayer/MultiplayerScreensFixture.h"
#include "tests/game/ui/menus/multiplayer/ScriptedProfiles.h"

namespace zyn::test {
namespace {

// Equals the default localAccount of ScriptedProfiles, which is what makes this account the
// player's own; the two must change together.
constexpr uint64_t kLocalAccount = 5;
// Needs more than 32 bits, so an id narrowed on its way through the screen would no longer match.
constexpr uint64_t kOtherAccount = 0x1234567890ull;

class PlayerProfileTest : public MultiplayerScreensFixture {
 protected:
  UiMenuStatePlayerProfile& Screen() {
    return static_cast<UiMenuStatePlayerProfile&>(State(kMenuStatePlayerProfile));
  }
  // The player is set before the screen is shown because entering it sends the request for that
  // account. The main menu goes underneath so that back has a state to return to.
  void Open(uint64_t account) {
    Show(kMenuStateMainMenu);
    Screen().SetPlayer(account, "Rook");
    Show(kMenuStatePlayerProfile);
  }
  // Earlier calls are cleared first, so what a test reads afterwards was caused by this answer
  // alone. The numbers are filled in even when withData is false, which lets a test show that the
  // flag decides and not the values.
  void Answer(uint64_t account, bool withData) {
    PlayerProfileCard card;
    card.hasMultiplayerData = withData;
    card.values[PlayerProfileCard::kXP] = 0;
    card.values[PlayerProfileCard::kPrestige] = 2;
    card.statistics[PlayerProfileCard::kKills] = 10;
    card.statistics[PlayerProfileCard::kDeaths] = 0;
    card.statistics[PlayerProfileCard::kMatchesStarted] = 4;
    card.statistics[PlayerProfileCard::kMatchesFinished] = 3;
    card.awardCount = 6;
    ClearCalls(kMenuStatePlayerProfile);
    // Ends only this helper on failure; the calling test goes on.
    ASSERT_NE(profiles_.listener, nullptr);
    profiles_.listener->OnProfileCard(account, card);
  }

  // Declared before the scoped service that refers to it, so it is built earlier and destroyed
  // later.
  ScriptedProfiles profiles_;
  ScopedService<UiPlayerProfiles> profilesInForce_{UiPlayerProfilesSlot(), profiles_};
};

TEST_F(PlayerProfileTest, ShowsLoadingThenTheStatisticsOfTheRequestedPlayer) {
  Open(kOtherAccount);
  EXPECT_EQ(profiles_.requested, std::vector<uint64_t>({kOtherAccount}));
  EXPECT_EQ(Calls(kMenuStatePlayerProfile, "SetGamerTag"), std::vector<std::string>({"Leaderboards_Loading"}));
  EXPECT_EQ(Calls(kMenuStatePlayerProfile, "SetSelectedGridButton"), std::vector<std::string>({"2"}));
  Answer(kOtherAccount + 1, true);
  EXPECT_TRUE(Calls(kMenuStatePlayerProfile, "SetGamerTag").empty()) << "another player's answer changes nothing";
  EXPECT_FALSE(Screen().received);
  Answer(kOtherAccount, true);
  // The leading 6 is the card's awardCount and the closing 10 its kills.
  EXPECT_EQ(Calls(kMenuStatePlayerProfile, "SetStatistics"), std::vector<std::string>({"6 0 0 0 0 10"}));
  EXPECT_EQ(Calls(kMenuStatePlayerProfile, "SetGamerTag"), std::vector<std::string>({"Rook"}));
  EXPECT_EQ(Calls(kMenuStatePlayerProfile, "SetPlayerPrestige"), std::vector<std::string>({"2"}));
  EXPECT_EQ(Calls(kMenuStatePlayerProfile, "ShowErrorMessage"), std::vector<std::string>({"false"}));
}

TEST_F(PlayerProfileTest, AProfileWithoutMultiplayerDataShowsNotFound) {
  Open(kOtherAccount);
  Answer(kOtherAccount, false);
  EXPECT_EQ(Calls(kMenuStatePlayerProfile, "ShowErrorMessage"), std::vector<std::string>({"true"}));
  EXPECT_EQ(Calls(kMenuStatePlayerProfile, "SetErrorMessage"), std::vector<std::string>({"KVR_ProfileNotFound"}));
  EXPECT_EQ(Calls(kMenuStatePlayerProfile, "SetStatistics"), std::vector<std::string>({"- - - - - -"}));
  EXPECT_EQ(Calls(kMenuStatePlayerProfile, "SetLoadout"), std::vector<std::string>({"-1 -1 -1 -1 -1 -1"}));
}

TEST_F(PlayerProfileTest, MuteTogglesForAnotherPlayerOfTheSessionOnly) {
  // Both accounts are in the session, so the missing mute button on the local profile below comes
  // from the account being local, not from its absence.
  profiles_.inSession = {kOtherAccount, kLocalAccount};
  Open(kOtherAccount);
  EXPECT_EQ(Calls(kMenuStatePlayerProfile, "SetShowMuteButton").back(), "true");
  // Entry selects button 2, the last one, so a single step right wraps to button 0.
  Screen().OnButtonDown(kMenuCodeRight, 0);
  EXPECT_EQ(Screen().selectedButton, UiMenuStatePlayerProfile::kMuteButton) << "past the last button to the first";
  ClearCalls(kMenuStatePlayerProfile);
  Screen().OnButtonDown(kMenuCodeSelect, 0);
  EXPECT_TRUE(profiles_.IsMuted(kOtherAccount));
  EXPECT_EQ(Calls(kMenuStatePlayerProfile, "SetGridButtonCaption"), std::vector<std::string>({"0 PlayerProfile_Unmute"}));
  // This code toggles the mute without going through the selected button, and on the local
  // player's profile it has no effect.
  Screen().OnButtonDown(300, 0);
  EXPECT_FALSE(profiles_.IsMuted(kOtherAccount)) << "unmuted again";
  Screen().OnButtonDown(297, 0);
  EXPECT_EQ(profiles_.pages, std::vector<uint64_t>({kOtherAccount}));
  // The local player's own profile: no mute button, and the grid starts at the card.
  Press(kMenuCodeBack);
  Open(kLocalAccount);
  EXPECT_EQ(Calls(kMenuStatePlayerProfile, "SetShowMuteButton").back(), "false");
  Screen().OnButtonDown(kMenuCodeRight, 0);
  EXPECT_EQ(Screen().selectedButton, UiMenuStatePlayerProfile::kCardButton);
  Screen().OnButtonDown(kMenuCodeLeft, 0);
  EXPECT_EQ(Screen().selectedButton, UiMenuStatePlayerProfile::kBackButton) << "below the card it wraps to back";
  Screen().OnButtonDown(300, 0);
  EXPECT_FALSE(profiles_.IsMuted(kLocalAccount));
}

TEST_F(PlayerProfileTest, TheLeastAnswerShowsNotFoundAtOnceAndBackPops) {
  LeastUiPlayerProfiles least;
  // Overrides the fixture's scripted service for the length of this test.
  ScopedService<UiPlayerProfiles> leastInForce(UiPlayerProfilesSlot(), least);
  Open(kOtherAccount);
  // Already true after Open: the reply arrived during entry.
  EXPECT_TRUE(Screen().received);
  EXPECT_EQ(Calls(kMenuStatePlayerProfile, "SetErrorMessage"), std::vector<std::string>({"KVR_ProfileNotFound"}));
  Screen().OnAccept(0);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateMainMenu) << "the back button is selected on entry";
  // The states are left while the local service still exists; it is destroyed at the end of this
  // body, before the fixture is torn down.
  states_.ExitAllStates();
}

}  // namespace
}  // namespace zyn::test
