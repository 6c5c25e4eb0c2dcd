/*
 * Checks the character profile and character selection screens against a small roster, through
 * keys, mouse events and answered message boxes. The profile screen holds one page per team with a
 * loadout set each; its legend leads to the selection screen, where a character is browsed and
 * then chosen, refused or bought. Browsing changes `selectedCharacter`, while a choice is written
 * to the player's loadout data and sent to the session. Characters are compared by the hash of
 * their name, and teams are numbered 4 and 5.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/hash/NameHash.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiMultiplayerData.h"
#include "game/ui/menus/multiplayer/UiMenuStateCharacterProfile.h"
#include "game/ui/menus/multiplayer/UiMenuStateCharacterSelection.h"
#include "tests/game/ui/menus/multiplayer/MultiplayerScreensFixture.h"

namespace zyn::test {
namespace {

// What the code does depends on the screen: the selection screen switches the team with it, while
// the prestige test presses it on the profile screen.
constexpr int32_t kSwitchTeamCode = 301;
constexpr int32_t kLoadoutsOverview = 66;

// Roster and expectations go through the same hash, so a test can name a character and compare
// keys.
uint32_t Key(const char* name) { return NameHash("", name).Value(); }

// Team 4: the default, a locked one (level 30) and a priced one; team 5: its default.
class SampleRoster final : public UiMultiplayerData {
 public:
  // The order matters: the first entry of a team is its default, and the place among the team's
  // entries is the index the movie is given, so damaro_mp is team 4's index 2.
  SampleRoster() {
    Add("olvek_mp", 11, 4, 1001);
    Add("vorsk_mp", 12, 4, 1002).requirementKind = 1;
    characters.back().requiredValue = 30;
    RosterCharacter& priced = Add("damaro_mp", 13, 4, 1003);
    priced.purchasable = true;
    priced.price = 500;
    priced.contentPosition = 40;
    Add("scavenger_den_mp", 21, 5, 2001);
  }
  // The reference points into the vector and the next `Add` may move the elements, so it must be
  // used up before another character is added.
  RosterCharacter& Add(const char* name, uint16_t id, int32_t team, uint32_t value) {
    RosterCharacter& c = characters.emplace_back();
    c.nameKey = Key(name);
    c.characterId = id;
    c.team = team;
    c.characterValue = value;
    c.unitPresent = true;
    return c;
  }
  const RosterCharacter* RosterAt(uint32_t index) override {
    return index < characters.size() ? &characters[index] : nullptr;
  }
  bool FlowEntryAt(uint32_t, FlowKeyValue*) override { return false; }
  std::vector<RosterCharacter> characters;
};

class CharacterScreensTest : public MultiplayerScreensFixture {
 protected:
  PlayerProfile& Profile() { return PlayerProfileManager::GetCurrentProfile(); }
  UiMenuStateCharacterProfile& ProfileScreen() {
    return static_cast<UiMenuStateCharacterProfile&>(State(kMenuStateMpCharacterProfile));
  }
  UiMenuStateCharacterSelection& Selection() {
    return static_cast<UiMenuStateCharacterSelection&>(State(kMenuStateMpCharacterSelection));
  }
  void Open(int32_t id) {
    // The main menu goes underneath first, so that Back has a state to return to.
    Show(kMenuStateMainMenu);
    Show(id);
    RunFor(0.5f);
  }
  /// Shows the first team's character at `index` of its list on the selection screen.
  void StepTo(int32_t index) {
    // Stepping only browses, so locked and unbought characters can be reached too. `index` has to
    // be one the team has, 0 to 2 in this roster; the loop would not end for another.
    while (UiMenuStateCharacterProfileBase::IndexInTeam(4, Selection().selectedCharacter[4]) != index)
      Selection().OnButtonDown(kMenuCodeRight, 0);
  }

  // Declared before the binding below so that it outlives it.
  SampleRoster roster_;
  ScopedService<UiMultiplayerData> rosterInForce_{UiMultiplayerDataSlot(), roster_};
};

TEST_F(CharacterScreensTest, TeamsWithoutACharacterGetTheirDefaultsAndThePageFollowsTheLocalTeam) {
  // Set before `Open`, as the page is picked from the local team on entry.
  match_.team = 5;
  Open(kMenuStateMpCharacterProfile);
  EXPECT_EQ(ProfileScreen().selectedCharacter[5], Key("scavenger_den_mp"));
  EXPECT_EQ(ProfileScreen().rememberedCharacter[4], Key("olvek_mp"));
  EXPECT_EQ(ProfileScreen().selectedIndex, UiMenuStateCharacterProfile::kSecondTeamPage);
  EXPECT_EQ(ProfileScreen().team, 5);
  const std::vector<std::string> shown = Calls(kMenuStateMpCharacterProfile, "SetCharacterIndex");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "5 0 0"), shown.end());
  EXPECT_EQ(Calls(kMenuStateMpCharacterProfile, "SetLegendSelection").back(), "-1");
  EXPECT_EQ(match_.backdrop.back(), true);
}

TEST_F(CharacterScreensTest, ReturningFromTheLoadoutsKeepsThePageAndOpeningThemSlidesIn) {
  Open(kMenuStateMpCharacterProfile);
  // The page is moved away from the one the screen opened on, so a return that picked the page
  // anew from the local team would show up as team 4.
  ProfileScreen().SetSelectedIndex(UiMenuStateCharacterProfile::kSecondTeamPage);
  Press(kMenuCodeSelect);
  RunFor(0.5f);
  ASSERT_EQ(states_.CurrentId(), kLoadoutsOverview);
  states_.PopState(false, 0.0f);
  RunFor(0.5f);
  ASSERT_EQ(states_.CurrentId(), kMenuStateMpCharacterProfile);
  EXPECT_EQ(ProfileScreen().selectedIndex, UiMenuStateCharacterProfile::kSecondTeamPage);
  EXPECT_EQ(ProfileScreen().team, 5);
}

TEST_F(CharacterScreensTest, TheLoadoutSetWrapsThroughTheSetsAndIsSavedOnExit) {
  Open(kMenuStateMpCharacterProfile);
  // Five sets, 0 to 4: one step left of 0 is 4. The movie is then told team 4, set 4.
  ProfileScreen().OnButtonDown(kMenuCodeLeft, 0);
  EXPECT_EQ(ProfileScreen().loadoutIndex[4], 4) << "left from the first set wraps to the last";
  EXPECT_EQ(Calls(kMenuStateMpCharacterProfile, "SetLoadoutIndex").back(), "4 4");
  Press(kMenuCodeBack);
  RunFor(0.5f);
  // The two arrays are indexed differently: the loadout set of team 4 is in slot 0, while the
  // characters are indexed by the team number itself.
  EXPECT_EQ(Profile().GetLoadoutData()->selectedLoadout[0], 4);
  // The profile stores the key as a signed number, so the unsigned hash is cast the same way
  // before comparing.
  EXPECT_EQ(Profile().GetLoadoutData()->characters[4], static_cast<int32_t>(Key("olvek_mp")));
}

TEST_F(CharacterScreensTest, ThePrestigePromptNeedsThePlayerToMayPrestige) {
  Open(kMenuStateMpCharacterProfile);
  Press(kSwitchTeamCode);
  EXPECT_TRUE(Notices().empty());
  EXPECT_FALSE(ProfileScreen().prestigePromptShown);
}

TEST_F(CharacterScreensTest, TheKeyboardLegendWrapsAndAcceptsItsEntry) {
  Open(kMenuStateMpCharacterProfile);
  // Down moves the focus from the page to the legend, and from then on left and right step the
  // legend. It has two entries, so two steps right end where they began.
  Press(kMenuCodeDown);
  EXPECT_EQ(ProfileScreen().legend, UiMenuStateCharacterProfile::kLegendSelection);
  ProfileScreen().OnButtonDown(kMenuCodeRight, 0);
  ProfileScreen().OnButtonDown(kMenuCodeRight, 0);
  EXPECT_EQ(ProfileScreen().legend, UiMenuStateCharacterProfile::kLegendSelection) << "two steps wrap back";
  EXPECT_EQ(ProfileScreen().loadoutIndex[4], 0) << "the legend moved, not the loadout set";
  Press(kMenuCodeSelect);
  RunFor(0.5f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateMpCharacterSelection);
}

TEST_F(CharacterScreensTest, ChoosingAnOwnedCharacterSelectsItStoresItAndTellsTheSession) {
  Open(kMenuStateMpCharacterSelection);
  EXPECT_EQ(Selection().team, 4);
  EXPECT_EQ(Selection().images->Count(), 0u) << "the sample roster names no images";
  Selection().selectedCharacter[4] = Key("scavenger_den_mp");
  Selection().OnButtonDown(kSwitchTeamCode, 0);
  EXPECT_EQ(Selection().team, 5);
  EXPECT_EQ(Selection().selectedCharacter[5], Key("scavenger_den_mp"));
  match_.team = 5;
  // Leaves only the calls made by the accept below, without those from opening and switching the
  // team.
  ClearCalls(kMenuStateMpCharacterSelection);
  Selection().rememberedCharacter[5] = Key("olvek_mp");  // a stale choice: the shown one differs
  Press(kMenuCodeSelect);
  EXPECT_EQ(Calls(kMenuStateMpCharacterSelection, "SetSelectedCharacterIndex"), std::vector<std::string>({"5 0"}));
  EXPECT_EQ(Profile().GetLoadoutData()->characters[5], static_cast<int32_t>(Key("scavenger_den_mp")));
  // The session is sent the character id (21) with the team, whereas the profile above keeps the
  // name key.
  EXPECT_EQ(match_.sentCharacters, (std::vector<std::pair<uint16_t, int32_t>>{{21, 5}}));
  EXPECT_TRUE(Notices().empty());
}

TEST_F(CharacterScreensTest, ALockedCharacterSaysWhatItNeedsAndIsNeverStored) {
  Open(kMenuStateMpCharacterSelection);
  // Index 1 of team 4 is vorsk_mp, which needs level 30.
  StepTo(1);
  Press(kMenuCodeSelect);
  EXPECT_EQ(Notices(), std::vector<std::string>({"CharacterHasLevelRequirement_Long"}));
  // Leaving is tested as well as accepting, since the locked character is still the one on show
  // when the screen closes and could be saved by mistake.
  Press(kMenuCodeBack);
  RunFor(0.5f);
  EXPECT_NE(Profile().GetLoadoutData()->characters[4], static_cast<int32_t>(Key("vorsk_mp")))
      << "the browsed locked character is not the team's";
}

TEST_F(CharacterScreensTest, APricedCharacterIsBoughtWithSalvageOnlyWhenAffordable) {
  // 100 is below the price of 500, so the accept brings a notice and no offer.
  Profile().SetMpSalvage(100);
  Open(kMenuStateMpCharacterSelection);
  StepTo(2);
  Press(kMenuCodeSelect);
  EXPECT_EQ(Notices(), std::vector<std::string>({"CharacterProfile_NotEnoughSalvage_Title"}));
  // The first notice has to go, or the next check would find its title beside the buy dialog's.
  messages_.Clear(false);
  // The screen stays open while the salvage changes, so this also shows that the balance is read
  // at the accept and not kept from the entry.
  Profile().SetMpSalvage(800);
  Press(kMenuCodeSelect);
  ASSERT_EQ(Notices(), std::vector<std::string>({"CharacterProfile_BuyDialog_Title"}));
  ClearCalls(kMenuStateMpCharacterSelection);
  // Answer 1 completes the purchase: 800 - 500 = 300 is left, and the new owner gets the character
  // selected and stored without a second accept.
  messages_.Answer(1);
  EXPECT_EQ(Profile().GetMpSalvage(), 300);
  EXPECT_EQ(Calls(kMenuStateMpCharacterSelection, "SetPlayerSalvage"), std::vector<std::string>({"300"}));
  EXPECT_EQ(Calls(kMenuStateMpCharacterSelection, "SetSelectedCharacterIndex"), std::vector<std::string>({"4 2"}));
  EXPECT_EQ(Profile().GetLoadoutData()->characters[4], static_cast<int32_t>(Key("damaro_mp")));
  Press(kMenuCodeSelect);
  EXPECT_TRUE(Notices().empty()) << "an owned character is not offered again";
  EXPECT_EQ(Profile().GetMpSalvage(), 300);
}

TEST_F(CharacterScreensTest, MouseClicksStepSelectAndAcceptOnBothScreens) {
  Open(kMenuStateMpCharacterProfile);
  // The clip's name says what was hit and the second argument which part of it: a set, an arrow's
  // direction or a legend entry. A click on the other team's frame also makes that team's page the
  // active one.
  ProfileScreen().OnMouseEvent(0, 0, "scavengersFrame_mc_Bar");
  EXPECT_EQ(ProfileScreen().team, 5);
  ProfileScreen().OnMouseEvent(0, 3, "scavengersFrame_mc_LoadSelector_Selection");
  EXPECT_EQ(ProfileScreen().loadoutIndex[5], 3);
  // Two effects in one click: the page changes from team 5 to 4, and that page's set goes from 0
  // to 1. Team 5's set is not the one stepped.
  ProfileScreen().OnMouseEvent(0, 1, "Direction_survivorsFrame_mc");
  EXPECT_EQ(ProfileScreen().team, 4) << "a page's arrow works on that page";
  EXPECT_EQ(ProfileScreen().loadoutIndex[4], 1);
  ProfileScreen().OnMouseEvent(2001, 0, "ButtonGrid");
  EXPECT_TRUE(Notices().empty()) << "no prestige without the level cap";
  ProfileScreen().OnMouseEvent(0, UiMenuStateCharacterProfile::kLegendSelection, "ButtonGrid");
  states_.Update();
  RunFor(0.5f);
  ASSERT_EQ(states_.CurrentId(), kMenuStateMpCharacterSelection);

  // 1 is the forward arrow and 0 the backward one, so the pair goes to vorsk_mp and back to
  // olvek_mp.
  Selection().OnMouseEvent(0, 1, "CharacterArrows");
  EXPECT_EQ(Selection().selectedCharacter[4], Key("vorsk_mp"));
  Selection().OnMouseEvent(0, 0, "CharacterArrows");
  EXPECT_EQ(Selection().selectedCharacter[4], Key("olvek_mp"));
  Selection().OnMouseEvent(0, 1, "HorizontalScrollBar");
  EXPECT_EQ(Notices(), std::vector<std::string>({"CharacterHasLevelRequirement_Long"})) << "chosen as an accept";
  // The team has three characters, so 9 names none of them.
  Selection().OnMouseEvent(0, 9, "HorizontalScrollBar");
  EXPECT_EQ(Selection().selectedCharacter[4], Key("vorsk_mp")) << "a click past the row changes nothing";
  Selection().OnMouseEvent(0, UiMenuStateCharacterSelection::kLegendSwitchTeam, "ButtonGrid");
  EXPECT_EQ(Selection().team, 5);
}

}  // namespace
}  // namespace zyn::test
