/*
 * Follows the player from the multiplayer hub through the set-up screens to a created session or a
 * running search. Choose works on the hub's items and Pick on whichever set-up screen is current,
 * and both let time pass so the next screen takes input. The fake match layer notes the parameters
 * of each request, even of one it refuses, which lets the tests check both what was asked and how
 * the screens react. Mode and map lists use two numberings: screens highlight an index, while
 * match_.maps and the requests use the game mode number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/multiplayer/MatchGameModes.h"
#include "game/ui/menus/multiplayer/UiMenuStateCustomMatchMap.h"
#include "game/ui/menus/multiplayer/UiMenuStateFindMatchRanking.h"
#include "game/ui/menus/multiplayer/UiMenuStateMatchMode.h"
#include "game/ui/menus/multiplayer/UiMenuStateMultiplayerMenu.h"
#include "game/ui/menus/multiplayer/UiMenuStateSearching.h"
#include "tests/game/ui/menus/multiplayer/MultiplayerScreensFixture.h"

namespace zyn::test {
namespace {

using Kind = UiMatchSessions::MatchKind;

class MatchSetupTest : public MultiplayerScreensFixture {
 protected:
  // The cast is unchecked, so the id must be that of the state class returned; the accessors below
  // rely on the same pairing.
  UiMenuStateMultiplayerMenu& Hub() {
    return static_cast<UiMenuStateMultiplayerMenu&>(State(kMenuStateMultiplayerHub));
  }
  UiMenuStateBasicMatchSetup& Setup(int32_t id) { return static_cast<UiMenuStateBasicMatchSetup&>(State(id)); }
  UiMenuStateCustomMatchMap& Maps() { return static_cast<UiMenuStateCustomMatchMap&>(State(kMenuStateCustomMatchMap)); }
  UiMenuStateSearching& Searching() { return static_cast<UiMenuStateSearching&>(State(kMenuStateSearching)); }
  /// Chooses the hub's item and accepts it.
  void Choose(int32_t item) {
    // Press goes to the current state, so the hub must be on top. The 0.4 seconds get past the
    // input lock of the screen just opened, so that a following Press is not ignored.
    Hub().SetSelectedIndex(item);
    Press(kMenuCodeSelect);
    RunFor(0.4f);
  }
  /// Highlights `index` on the current set-up screen and accepts it.
  void Pick(int32_t index) {
    // Uses the current state's id, so the same call serves the mode, map and ranking screens in
    // turn. A test has to know which screen it is on, and mostly asserts it first.
    State(states_.CurrentId()).SetSelectedIndex(index);
    Press(kMenuCodeSelect);
    RunFor(0.4f);
  }
  // Builds a list entry with a fixed second text, so the movie's call shows names and second texts
  // in pairs.
  static MatchMapEntry Map(uint16_t key, uint16_t number, const char* name, const char* image) {
    MatchMapEntry entry;
    entry.mapKey = key;
    entry.mapNumber = number;
    entry.displayName = name;
    entry.secondText = "beside";
    entry.imageName = image;
    return entry;
  }
};

TEST(MatchGameModesTest, IndexesAndGameModesConvertBothWaysWithTheirFallbacks) {
  // Index 4 is missing from the table on purpose of the checks below: it falls back to game mode
  // 6, the mode of index 0, just as -1 does.
  const std::pair<int32_t, int32_t> table[] = {{0, 6}, {1, 2}, {2, 10}, {3, 11}, {5, 3}, {6, 12}};
  for (const auto& [index, mode] : table) {
    EXPECT_EQ(GameModeForIndex(index), mode) << index;
    EXPECT_EQ(ModeIndexForGameMode(mode), index) << mode;
  }
  EXPECT_EQ(GameModeForIndex(4), 6) << "an index outside the table";
  EXPECT_EQ(GameModeForIndex(-1), 6);
  EXPECT_EQ(ModeIndexForGameMode(99), 0) << "a number outside the table gives Rescue";
  // The flags are ranked, private and quick match, in that order, followed by the game mode
  // number. A quick match replaces the mode's word, so mode 2 does not appear in the second key.
  EXPECT_EQ(MatchDescriptionKey(true, false, false, 2), "MultiMenu_Ranked_DeathMatch");
  EXPECT_EQ(MatchDescriptionKey(false, false, true, 2), "MultiMenu_Unranked_QuickMatch");
  EXPECT_EQ(MatchDescriptionKey(true, true, false, 10), "MultiMenu_Private_CryForHelp") << "private wins over ranked";
  // Mode 3 has an index in the table but no word of its own, so the key ends at the underscore.
  EXPECT_EQ(MatchDescriptionKey(false, false, false, 3), "MultiMenu_Unranked_") << "a mode without a word";
}

TEST_F(MatchSetupTest, CustomMatchFlowFromTheHubCreatesAPrivateSessionOnTheChosenMap) {
  // The list is stored under game mode 2, which is deathmatch, index 1 on the mode screen. The
  // second map names no picture, so two pictures are expected for three maps.
  match_.maps[2] = {Map(0xFF00, 40, "Quarry", "map_quarry"), Map(0xFF01, 41, "Docks", ""),
                    Map(0x0300, 42, "Pack map", "map_pack")};
  AddImages({"map_quarry", "map_pack"});
  OpenHub();
  EXPECT_EQ(match_.sceneLoads, 1) << "the multiplayer scene loads on entry";
  Choose(UiMenuStateMultiplayerMenu::kCustomMatch);
  ASSERT_EQ(states_.CurrentId(), kMenuStateCustomMatchMode);
  ClearCalls(kMenuStateCustomMatchMode);
  EXPECT_EQ(match_.backdrop.back(), true) << "the set-up switches the multiplayer backdrop on";
  Pick(1);  // deathmatch
  ASSERT_EQ(states_.CurrentId(), kMenuStateCustomMatchMap);
  EXPECT_EQ(Maps().modeIndex, 1);
  // Three maps with two texts each make exactly the six arguments that Calls keeps.
  EXPECT_EQ(Calls(kMenuStateCustomMatchMap, "SetupMaps"),
            std::vector<std::string>({"Quarry beside Docks beside Pack map beside"}));
  ASSERT_NE(Maps().images, nullptr);
  EXPECT_EQ(Maps().images->Count(), 2u) << "a picture for each map that names one";
  Pick(2);
  ASSERT_EQ(match_.creations.size(), 1u);
  // The reference points into the vector of noted requests, so it holds only as long as no further
  // creation is noted.
  const MatchSetupParams& made = match_.creations[0];
  EXPECT_EQ(made.linkType, MatchSetupParams::kLinkOnline);
  EXPECT_TRUE(made.privateMatch);
  EXPECT_FALSE(made.ranked);
  EXPECT_TRUE(made.hasGameMode);
  EXPECT_EQ(made.gameMode, 2);
  // The fake's mask is 0x100 plus the game mode, so 0x102 shows that the mode number 2 was asked
  // about and not the index 1.
  EXPECT_EQ(made.contentMask, 0x102u);
  EXPECT_TRUE(made.hasMap);
  EXPECT_EQ(made.mapKey, 0x0300);
  EXPECT_EQ(match_.starts, std::vector<Kind>({Kind::kCustom}));
  EXPECT_EQ(match_.choices.gameMode, 2);
  // The choice is saved by map number (42), while the session is created with the map's key
  // (0x0300).
  EXPECT_EQ(match_.choices.mapNumber, 42);
  ASSERT_EQ(states_.CurrentId(), kMenuStateSearching);
  EXPECT_EQ(Calls(kMenuStateSearching, "SetTypeTxt"), std::vector<std::string>({"MultiMenu_Private_DeathMatch"}));
  // The accepted creation moved the fake to kStateCreating, and the searching screen chooses its
  // status text accordingly.
  EXPECT_EQ(Calls(kMenuStateSearching, "SetStatusTxt"), std::vector<std::string>({"MultiMenu_Creating"}));
  EXPECT_NE(Maps().images, nullptr) << "the map pictures stay while searching over the map screen";
}

TEST_F(MatchSetupTest, CreationRefusedOrWithoutProfileStaysOnTheMapScreen) {
  match_.maps[6] = {Map(0xFF00, 40, "Quarry", "")};
  OpenHub();
  Choose(UiMenuStateMultiplayerMenu::kCustomMatch);
  Pick(0);
  ASSERT_EQ(states_.CurrentId(), kMenuStateCustomMatchMap);
  // Set only once the map screen is open. The fake notes the request before refusing it, so the
  // count rises to 1 although no session exists.
  match_.refuseCreation = true;
  Pick(0);
  EXPECT_EQ(match_.creations.size(), 1u);
  EXPECT_EQ(states_.CurrentId(), kMenuStateCustomMatchMap);
  EXPECT_TRUE(Notices().empty()) << "a refused creation shows nothing";
  // A newly created manager has no current profile until one is asked for, as the fixture does
  // during set-up. Refusal is switched off again, so the missing profile is the only thing left to
  // stop the creation.
  PlayerProfileManager::Destroy();
  PlayerProfileManager::Create();
  match_.refuseCreation = false;
  Pick(0);
  EXPECT_EQ(match_.creations.size(), 1u) << "no profile: nothing is created";
  EXPECT_EQ(states_.CurrentId(), kMenuStateCustomMatchMap);
}

TEST_F(MatchSetupTest, FindMatchSearchesWithTheRankingAndSavesTheChoice) {
  match_.hasChoices = true;
  // The fields are the game mode, the ranked preference and the map number. Mode 11 is index 3,
  // which is the highlight expected on the first visit.
  match_.choices = {11, false, 0};
  OpenHub();
  Choose(UiMenuStateMultiplayerMenu::kFindMatch);
  ASSERT_EQ(states_.CurrentId(), kMenuStateFindMatchMode);
  EXPECT_EQ(State(kMenuStateFindMatchMode).selectedIndex, 3) << "the saved mode (free for all) on the first visit";
  Pick(3);
  ASSERT_EQ(states_.CurrentId(), kMenuStateFindMatchRanking);
  EXPECT_EQ(State(kMenuStateFindMatchRanking).selectedIndex, UiMenuStateBasicMatchSetup::kUnranked)
      << "a clear ranked preference highlights Unranked";
  Pick(UiMenuStateBasicMatchSetup::kRanked);
  ASSERT_EQ(match_.discoveries.size(), 1u);
  const MatchSetupParams& asked = match_.discoveries[0];
  EXPECT_EQ(asked.linkType, MatchSetupParams::kLinkOnline);
  EXPECT_TRUE(asked.ranked);
  EXPECT_EQ(asked.gameMode, 11);
  // Zero marks this as a search by mode rather than a quick match, which sends 1.
  EXPECT_EQ(asked.quickMatchWord, 0);
  // 31 is the fake's FindMatchValue, so the word shows which of the tuning values the search took.
  EXPECT_EQ(asked.searchWords[0], 31);
  EXPECT_EQ(asked.searchWords[1], 1);
  EXPECT_EQ(match_.starts, std::vector<Kind>({Kind::kFind}));
  // The saved preference was false before, so this can only come from the ranking just picked.
  EXPECT_TRUE(match_.choices.ranked) << "the new ranking is saved";
  EXPECT_EQ(match_.choiceSaves, 1);
  ASSERT_EQ(states_.CurrentId(), kMenuStateSearching);
  EXPECT_EQ(Calls(kMenuStateSearching, "SetTypeTxt"), std::vector<std::string>({"MultiMenu_Ranked_FreeForAll"}));
  EXPECT_EQ(Calls(kMenuStateSearching, "SetStatusTxt"), std::vector<std::string>({"MultiMenu_SearchingFor"}));
}

TEST_F(MatchSetupTest, SystemLinkAndARefusedDiscovery) {
  OpenHub();
  Choose(UiMenuStateMultiplayerMenu::kFindMatch);
  Pick(0);
  // Makes the fake refuse the next discovery. The request is still noted, which is why its link
  // type can be checked below.
  match_.discoveryRunning = true;
  Pick(UiMenuStateBasicMatchSetup::kSystemLink);
  ASSERT_EQ(match_.discoveries.size(), 1u);
  EXPECT_EQ(match_.discoveries[0].linkType, MatchSetupParams::kLinkSystemLink);
  EXPECT_FALSE(match_.discoveries[0].ranked);
  // On a refusal the player stays where the choice was made and gets a notice, so another ranking
  // can be tried.
  EXPECT_EQ(states_.CurrentId(), kMenuStateFindMatchRanking) << "the screen stays";
  EXPECT_EQ(Notices(), std::vector<std::string>({"Error_Join_Discover"}));
}

TEST_F(MatchSetupTest, QuickMatchSearchesAndARunningDiscoveryRefusesIt) {
  OpenHub();
  Choose(UiMenuStateMultiplayerMenu::kQuickMatch);
  ASSERT_EQ(match_.discoveries.size(), 1u);
  const MatchSetupParams& asked = match_.discoveries[0];
  EXPECT_EQ(asked.quickMatchWord, 1);
  // 21 and 22 are the fake's two quick match values, in order. No game mode is sent, since a quick
  // match takes any.
  EXPECT_EQ(asked.searchWords[0], 21);
  EXPECT_EQ(asked.searchWords[1], 22);
  EXPECT_FALSE(asked.hasGameMode);
  EXPECT_EQ(match_.starts, std::vector<Kind>({Kind::kQuick}));
  EXPECT_EQ(states_.CurrentId(), kMenuStateSearchingQuick);
  // Cancelling only clears the fake's running flag. The pop-up waits for the closing event, which
  // the fake does not send, so the test delivers it by hand.
  Press(kMenuCodeBack);
  EXPECT_EQ(match_.discoveryCancels, 1) << "back cancels the discovery";
  EXPECT_EQ(states_.CurrentId(), kMenuStateSearchingQuick) << "the discovery's closing event closes the pop-up";
  State(kMenuStateSearchingQuick).OnSessionEvent(kSessionDiscoveryClosed, nullptr);
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kMenuStateMultiplayerHub);
  // The hub has an input lock after it is shown again, and the next choice has to come after it.
  RunFor(0.4f);
  match_.discoveryRunning = true;  // one started elsewhere
  Choose(UiMenuStateMultiplayerMenu::kQuickMatch);
  EXPECT_EQ(states_.CurrentId(), kMenuStateMultiplayerHub) << "no state change";
  EXPECT_EQ(Notices(), std::vector<std::string>({"Error_Join_Discover"}));
  // The refused attempt above was noted as the second discovery. With the flow not loaded the
  // request must not even be made, so the count stays at 2.
  match_.flowLoaded = false;
  match_.discoveryRunning = false;
  Choose(UiMenuStateMultiplayerMenu::kQuickMatch);
  EXPECT_EQ(match_.discoveries.size(), 2u) << "without the game flow nothing is asked";
}

TEST_F(MatchSetupTest, NotSignedInRefusesTheOnlineEntriesAndTheTabArrivalGivesWay) {
  online_.signinState = UiOnlineServices::kSignedInOffline;
  OpenHub();
  for (int32_t item : {UiMenuStateMultiplayerMenu::kQuickMatch, UiMenuStateMultiplayerMenu::kFindMatch,
                       UiMenuStateMultiplayerMenu::kCustomMatch, UiMenuStateMultiplayerMenu::kLeaderboards}) {
    // Removes the notice of the previous item, so exactly one is expected for each.
    messages_.Clear(true);
    Choose(item);
    EXPECT_EQ(states_.CurrentId(), kMenuStateMultiplayerHub) << item;
    EXPECT_EQ(Notices(), std::vector<std::string>({"Error_not_signed_in"})) << item;
  }
  EXPECT_TRUE(match_.discoveries.empty());
  messages_.Clear(true);
  Choose(UiMenuStateMultiplayerMenu::kAccolades);
  EXPECT_EQ(states_.CurrentId(), kMenuStateMpAccolades) << "accolades need no sign-in";
  // Arriving from the options tab: the notice's dismissal moves on to the extras.
  states_.ExitAllStates();
  messages_.Clear(true);
  // Here the hub is reached sideways from its neighbouring tab. The notice then comes on arrival,
  // without any item being chosen.
  Show(kMenuStateMpOptions);
  states_.ReplaceTopState(kMenuStateMultiplayerHub, 0.0f);
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kMenuStateMultiplayerHub);
  EXPECT_EQ(messages_.Answered(), std::vector<bool>({true}));
  // Dismissing the notice replaces the hub with the extras, so a player moving through the tabs is
  // not held on a screen that needs a sign-in.
  messages_.Answer(1);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateMpExtras);
}

TEST_F(MatchSetupTest, HubItemsLeadToTheirScreensAndComingBackRestoresTheHighlight) {
  OpenHub();
  Choose(UiMenuStateMultiplayerMenu::kCharacterSelection);
  RunFor(0.4f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateMpCharacterSelection);
  states_.PopState(true, 0.0f);
  states_.Update();
  Choose(UiMenuStateMultiplayerMenu::kCustomMatch);
  // Moves the hub's highlight while another screen is on top. Finding kCustomMatch afterwards
  // proves that the hub puts it back on return, and not that it was merely left alone.
  Hub().SetSelectedIndex(UiMenuStateMultiplayerMenu::kQuickMatch);
  Press(kMenuCodeBack);
  ASSERT_EQ(states_.CurrentId(), kMenuStateMultiplayerHub);
  EXPECT_EQ(Hub().selectedIndex, UiMenuStateMultiplayerMenu::kCustomMatch);
  RunFor(0.4f);
  Press(kMpCodeNextPage);
  EXPECT_EQ(states_.CurrentId(), kMenuStateMpExtras) << "297 goes to the extras";
}

TEST_F(MatchSetupTest, ModeScreensShareTheHighlightedModeAcrossTheTabs) {
  OpenHub();
  Choose(UiMenuStateMultiplayerMenu::kFindMatch);
  // Only highlighted, not accepted: changing the tab is enough to carry the mode over.
  State(kMenuStateFindMatchMode).SetSelectedIndex(2);
  Press(kMpCodeNextPage);
  ASSERT_EQ(states_.CurrentId(), kMenuStateCustomMatchMode);
  EXPECT_EQ(State(kMenuStateCustomMatchMode).selectedIndex, 2);
  EXPECT_EQ(Setup(kMenuStateCustomMatchMode).modeIndex, 2);
  EXPECT_FALSE(Setup(kMenuStateCustomMatchMode).firstEntry) << "the saved mode does not override the shared one";
  // No maps are scripted for this mode, so the map screen opens with an empty list.
  Pick(2);
  ASSERT_EQ(states_.CurrentId(), kMenuStateCustomMatchMap);
  Press(kMpCodePreviousPage);
  EXPECT_EQ(states_.CurrentId(), kMenuStateFindMatchMode) << "the map screen's tab goes over to find match";
}

TEST_F(MatchSetupTest, TheMapScreenHighlightsTheSavedThenTheLastMapAndElseTheFirst) {
  match_.maps[6] = {Map(0xFF00, 40, "Quarry", ""), Map(0xFF01, 41, "Docks", "")};
  match_.hasChoices = true;
  // Map number 41 is the second entry of the list, hence index 1 on the first visit.
  match_.choices = {6, false, 41};
  OpenHub();
  Choose(UiMenuStateMultiplayerMenu::kCustomMatch);
  Pick(0);
  EXPECT_EQ(Maps().selectedIndex, 1) << "the profile's saved map";
  // Highlighting the first map and going back is enough for it to be remembered; from then on it
  // wins over the saved number 41.
  Maps().SetSelectedIndex(0);
  Press(kMenuCodeBack);
  RunFor(0.4f);
  EXPECT_EQ(Maps().images, nullptr) << "leaving the screen lets its pictures go";
  Pick(0);
  EXPECT_EQ(Maps().selectedIndex, 0) << "the map chosen last";
  // The list changes while the map screen is open and is read again on the next entry. Map 40 is
  // no longer in it, so the highlight falls back to the first row.
  match_.maps[6] = {Map(0xFF05, 50, "Other", "")};
  Press(kMenuCodeBack);
  RunFor(0.4f);
  Pick(0);
  EXPECT_EQ(Maps().selectedIndex, 0) << "the remembered map is not listed";
}

}  // namespace
}  // namespace zyn::test
