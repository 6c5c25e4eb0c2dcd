/*
 * Calls the functions with which a menu screen fills its Flash panel and compares the calls that
 * reach the movie. The fixture installs scripted online and match services and a small table of
 * teams and countdown thresholds, then opens one screen whose movie holds the bare panel clip. A
 * test sets values on the services, calls a function of the screen, and reads the result through
 * Sent, which turns the movie's call log into lines of text and empties it. The last two tests
 * need no screen: they check the root player list and the award description lookup directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/file/LocalizedText.h"
#include "game/player/progression/ProgressionData.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/UiMatchServices.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/menus/MenuLookups.h"
#include "game/ui/menus/UiLoadoutLists.h"
#include "game/ui/menus/UiOnlineServices.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"
#include "tests/game/ui/menus/ScriptedOnline.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"

namespace zyn::test {

// The leading arguments of a movie call these screens' tests compare.
inline constexpr uint32_t kPanelComparedArgs = 6;
namespace {

constexpr int32_t kSetterScreen = 9;  // movie 64, "controls_mc"



// Loadout lists of a side: `rows[team]` names, each loadout selected when its index is the
// block's selected one of the side; every ask is noted.
class ScriptedLoadoutLists final : public UiLoadoutLists {
 public:
  // Fills at most `capacity` rows and returns how many it wrote; a team without names gives 0. Row
  // n gets display id 10 * n + 1, so the ids run 1, 11, 21, and the third row is the locked one.
  uint32_t ListLoadouts(int32_t team, const LoadoutBlock& block, Row* out, uint32_t capacity) override {
    asked.push_back(team);
    // Indexing the map adds an empty list for a team the test did not set up, so an unexpected
    // team yields no rows and still appears in `asked`.
    const std::vector<std::string>& names = rows[team];
    uint32_t n = 0;
    for (; n < names.size() && n < capacity; ++n) {
      std::snprintf(out[n].name, sizeof out[n].name, "%s", names[n].c_str());
      out[n].selected = static_cast<int32_t>(n) == block.selectedLoadout[LoadoutBlock::SideOfTeam(team)];
      out[n].locked = n == 2;
      out[n].displayIds[0] = static_cast<int32_t>(10 * n + 1);
    }
    return n;
  }
  std::map<int32_t, std::vector<std::string>> rows;
  // Kept across calls, so a test can see both which teams were asked for and in what order.
  std::vector<int32_t> asked;
};

// Opens the screen once for each test and keeps a pointer to its state; the tests call the setters
// on that state directly.
class PanelSettersTest : public MenuScreenFixture {
 protected:
  PanelSettersTest() {
    // The clip defines no functions: the tests look at the calls made to it, not at anything it
    // answers.
    movieBodies_[64] = "clip _root\nclip _root.controls_mc\n";
    DefineMovies({64});
    packer::GlobalUiInfoSource info;
    info.teams = {{4, "Survivors", 0}, {5, "Scavengers", 0}, {6, "", 0}};
    // The countdown test depends on these two thresholds, in seconds: show from 10 down, close
    // from 2 down.
    info.countDown = {kShowSeconds, kCloseSeconds};
    uiInfo_ = std::make_unique<::test::PlacedLayout>(packer::GlobalUiInfoRecord(info));
    GlobalUiInfo::SetCurrent(GlobalUiInfo(uiInfo_->data(), static_cast<uint32_t>(uiInfo_->size())));
    Show(kSetterScreen);
    screen_ = &State(kSetterScreen);
    // Drops the calls that opening the screen made, so that a test's first Sent holds only what
    // the test caused.
    TakeInvokes(screen_->movie);
  }
  // Runs before uiInfo_ is destroyed, so the global table no longer refers to this fixture's bytes
  // when they go.
  ~PanelSettersTest() override { GlobalUiInfo::SetCurrent(GlobalUiInfo()); }
  /// The calls the panel got, with their arguments.
  std::vector<std::string> Sent() {
    std::vector<std::string> sent;
    for (const flashkit::CallRecord& call : Full(screen_->movie)->View()->GetCallLog()) {
      // Cuts the prefix by its length without comparing it, so a call to another clip would come
      // out garbled and fail the comparison. "_root.controls_mc.SetSelection" with the argument 3
      // becomes "SetSelection 3".
      std::string line = std::string(call.path).substr(std::string("_root.controls_mc.").size());
      for (uint32_t i = 0; i < call.argCount && i < kPanelComparedArgs; ++i) {
        const flashkit::CallRecord::Arg& arg = call.args[i];
        line += " ";
        // The cast drops fractions, so a sent 2.5 would read as 2. An empty text still adds its
        // space, which is why some expected lines end in a space or hold two in a row.
        if (arg.kind == flashkit::Value::kNumber) line += std::to_string(static_cast<int>(arg.number));
        else if (arg.kind == flashkit::Value::kBoolean) line += arg.boolean ? "true" : "false";
        else line += arg.text;
      }
      sent.push_back(line);
    }
    // Emptied after the lines are built, so the next Sent reports later calls only. Some tests
    // call Sent just for this effect.
    Full(screen_->movie)->View()->ClearCallLog();
    return sent;
  }

  static constexpr int32_t kShowSeconds = 10;
  static constexpr int32_t kCloseSeconds = 2;

  ScriptedOnline online_;
  // Declared after the service it installs, so it is destroyed first and the slot does not keep a
  // destroyed object. The match service below follows the same order.
  ScopedService<UiOnlineServices> onlineInForce_{UiOnlineServicesSlot(), online_};
  FakeUiMatchServices match_;
  ScopedService<UiMatchServices> matchInForce_{UiMatchServicesSlot(), match_};
  std::unique_ptr<::test::PlacedLayout> uiInfo_;
  UiMenuStateBase* screen_ = nullptr;
  static UiLoadoutLists& LeastLists() {
    // A function-local static outlives each test, so it can stay installed until the scoped
    // service lets go of it.
    static LeastUiLoadoutLists least;
    return least;
  }
};

TEST_F(PanelSettersTest, TeamNamesComeFromTheUiInformationAndUnknownTeamsHaveAName) {
  EXPECT_STREQ(GetTeamName(4), "Survivors");
  EXPECT_STREQ(GetTeamName(9), kUnknownTeamName);
  screen_->SendTeamNames();
  // The table also holds team 6 with an empty name; no call is sent for it.
  EXPECT_EQ(Sent(), std::vector<std::string>({"SetTeamName 4 Survivors", "SetTeamName 5 Scavengers"}));
  GlobalUiInfo::SetCurrent(GlobalUiInfo());
  EXPECT_STREQ(GetTeamName(4), kUnknownTeamName) << "no data loaded";
}

TEST_F(PanelSettersTest, EachSetterSendsItsCallWithItsArguments) {
  screen_->StartInfocast("");
  screen_->StartInfocast(nullptr);
  EXPECT_TRUE(Sent().empty()) << "no infocast without a text";
  screen_->StartInfocast("news");
  screen_->DisplayBreadcrumb(true);
  // Five kinds are tried but only three calls result, so two of the kinds send nothing.
  for (int32_t kind = 0; kind <= 4; ++kind) screen_->ClearSelectionPanel(kind);
  screen_->SendSelection(3);
  screen_->SetLoadoutIndex(2);
  screen_->ForceContentRefresh();
  EXPECT_EQ(Sent(), std::vector<std::string>({"StartInfocast news", "DisplayBreadcrumb true", "ShowMapSelection false",
                                              "ClearLobbyMenuSelection", "ClearProfileSelection", "SetSelection 3",
                                              "SetLoadoutIndex 2", "ForceContentRefresh 2"}));
  // Checked before the reset to show that the flag is set by ResetTablePanel and not by the
  // earlier setters.
  EXPECT_FALSE(screen_->tableRequested);
  screen_->ResetTablePanel();
  EXPECT_EQ(Sent(), std::vector<std::string>({"ClearTable", "SetPageNb", "SetLoading true", "SetColumnNames"}));
  EXPECT_TRUE(screen_->tableRequested);
}

TEST_F(PanelSettersTest, LoadoutListsAreSentAsTablesOfTwelveValuesPerLoadout) {
  ScriptedLoadoutLists lists;
  lists.rows[4] = {"Survivors 1", "Survivors 2", "Survivors 3"};
  lists.rows[5] = {"Scavengers 1"};
  ScopedService<UiLoadoutLists> useLists(UiLoadoutListsSlot(), lists);
  // The argument log keeps the first six values of a call: the counts and the first row's start.
  const auto sentCall = [this](const char* name) {
    // Returns the argument count followed by the first arguments, or an empty text when no such
    // call was made. Of several calls with the same name the last one wins, and the log is left as
    // it is, so two names can be read from one send.
    std::string line;
    for (const flashkit::CallRecord& call : Full(screen_->movie)->View()->GetCallLog()) {
      if (std::string(call.path) != std::string("_root.controls_mc.") + name) continue;
      line = std::to_string(call.argCount);
      for (uint32_t i = 0; i < call.argCount && i < kPanelComparedArgs; ++i) {
        const flashkit::CallRecord::Arg& arg = call.args[i];
        line += " ";
        if (arg.kind == flashkit::Value::kNumber) line += std::to_string(static_cast<int>(arg.number));
        else if (arg.kind == flashkit::Value::kBoolean) line += arg.boolean ? "true" : "false";
        else line += arg.text;
      }
    }
    return line;
  };
  screen_->SendLoadoutContent();
  EXPECT_TRUE(Sent().empty()) << "no profile, no loadout content";
  // Loadout content needs a current profile, so it is created here, after the check without one,
  // and destroyed again before the test ends.
  PlayerProfileManager::Create();
  match_.team = 5;
  PlayerProfile& profile = PlayerProfileManager::GetCurrentProfile();
  screen_->SendLoadoutContent();
  // Read as 14 arguments: 1 row, 12 values per row, then the row's name, selected, locked and
  // first display id. The total is 2 + 12 * rows, hence 38 for three rows.
  EXPECT_EQ(sentCall("SetLoadoutContent"), "14 1 12 Scavengers 1 true false 1") << "the local player's team";
  Sent();
  // A copy, so the changed selection reaches the panel without touching the profile's own block.
  LoadoutBlock edited = *profile.GetLoadoutData();
  edited.selectedLoadout[0] = 1;
  screen_->SendSideLoadouts(edited);
  // Index 1 is now selected on this side, so the first row reads false. The other side keeps its
  // first loadout selected.
  EXPECT_EQ(sentCall("SetSurvivorLoadoutContent"), "38 3 12 Survivors 1 false false 1");
  EXPECT_EQ(sentCall("SetScavengerLoadoutContent"), "14 1 12 Scavengers 1 true false 1");
  // The 5 comes from SendLoadoutContent, the 4 and 5 from SendSideLoadouts. The call made without
  // a profile asked for nothing.
  EXPECT_EQ(lists.asked, std::vector<int32_t>({5, 4, 5}));
  PlayerProfileManager::Destroy();
  // The least lists know no loadout: an empty table.
  ScopedService<UiLoadoutLists> useLeast(UiLoadoutListsSlot(), LeastLists());
  Sent();
  screen_->SendSideLoadouts(edited);
  // Just the two leading values, 0 rows and 12 per row: an empty table is still sent, so the panel
  // is told that there is nothing to list.
  EXPECT_EQ(sentCall("SetSurvivorLoadoutContent"), "2 0 12");
}

TEST_F(PanelSettersTest, TheGamerTagIsTheActiveUsersNameOrDefault) {
  struct Case {
    uint8_t slot;
    const char* name;
    const char* sent;
  };
  const Case cases[] = {
      {0, "Marek", "SetGamerTag Marek"},
      {3, "Ilse", "SetGamerTag Ilse"},
      {4, "Ilse", "SetGamerTag default"},  // a slot above 3
      {UiOnlineServices::kNoUser, "Ilse", "SetGamerTag default"},
      {1, nullptr, "SetGamerTag default"},
  };
  // The slot is checked apart from the name: slot 4 gives the default although a name is set, and
  // slot 1 gives it because the name is null.
  for (const Case& c : cases) {
    online_.slot = c.slot;
    online_.name = c.name;
    screen_->SendGamerTag();
    EXPECT_EQ(Sent(), std::vector<std::string>({c.sent})) << int(c.slot);
  }
}

TEST_F(PanelSettersTest, ThePartyTextIsSingularForOneMemberAndTakesTheCountInItsPattern) {
  host_.captions["MultiMenu_PlayersInParty"] = "%d players in party";
  host_.captions["MultiMenu_PlayerInParty"] = "%d player in party";
  struct Case {
    int32_t members;
    const char* sent;
  };
  // Zero takes the singular text too; the plural one is used for 2 and 4.
  for (const Case& c : {Case{1, "SetNumPartyMembers 1 player in party"}, Case{0, "SetNumPartyMembers 0 player in party"},
                        Case{4, "SetNumPartyMembers 4 players in party"}}) {
    online_.partySize = c.members;
    screen_->SendNumPartyMembers();
    EXPECT_EQ(Sent(), std::vector<std::string>({c.sent})) << c.members;
  }
  // The text is never a format: other conversions stay as they are.
  host_.captions["MultiMenu_PlayersInParty"] = "%s%n party of %d";
  // Only the %d is replaced. Handed to a printf-style function as its format, this caption would
  // read arguments that were not passed.
  online_.partySize = 2;
  screen_->SendNumPartyMembers();
  EXPECT_EQ(Sent(), std::vector<std::string>({"SetNumPartyMembers %s%n party of 2"}));
  host_.captions["MultiMenu_PlayersInParty"] = "Party";
  screen_->SendNumPartyMembers();
  EXPECT_EQ(Sent(), std::vector<std::string>({"SetNumPartyMembers Party"})) << "a text without a number";
}

TEST_F(PanelSettersTest, TheCountdownShowsBelowItsThresholdAndLeavesTheScreenAtTheCloseOne) {
  struct Case {
    UiOnlineServices::SessionTimer timer;
    const char* sent;  ///< null: the screen is left instead
  };
  // The seconds are floored before they are compared: 10.9 becomes 10 and is shown, 2.99 becomes 2
  // and closes, while 3.0 still stays open. A time already passed sends false and 0 and does not
  // leave the screen.
  const Case cases[] = {
      {{false, false, 30.0}, "SetCountDown false 0"},  // no timer
      {{true, false, 30.0}, "SetCountDown false 0"},   // target unset
      {{true, true, -0.5}, "SetCountDown false 0"},    // passed
      {{true, true, 30.0}, "SetCountDown false 30"},
      {{true, true, 10.9}, "SetCountDown true 10"},    // floored to the show threshold
      {{true, true, 3.0}, "SetCountDown true 3"},
      {{true, true, 2.99}, nullptr},                   // at the close threshold
  };
  // The case that leaves the screen stands last, because the cases before it need the screen open.
  for (const Case& c : cases) {
    online_.timer = c.timer;
    // Read afresh for each case, so that the check is on the change this one call makes.
    const uint32_t pops = states_.GetCounts().pops;
    screen_->SendCountDown();
    if (c.sent != nullptr) {
      EXPECT_EQ(Sent(), std::vector<std::string>({c.sent})) << c.timer.secondsLeft;
      EXPECT_EQ(states_.GetCounts().pops, pops);
    } else {
      EXPECT_TRUE(Sent().empty()) << "nothing sent once expired";
      EXPECT_EQ(states_.GetCounts().pops, pops + 1) << "the screen is left";
    }
  }
}

TEST_F(PanelSettersTest, TheObjectiveTakesItsTextsByKindAndTheModeKeyByTeam) {
  match_.mode = 6;
  online_.hasObjective = true;
  struct Case {
    UiOnlineServices::Objective objective;
    int32_t team;
    int32_t mode;
    const char* sent;  ///< null: nothing sent
  };
  // Kind 0 sends its first and second texts, kind 1 its third and then its first; a null text goes
  // out empty. The key joins a team word and a mode word, so team 5 in mode 10 gives
  // "scavenger_cry_for_help", and a mode without a word leaves the whole key empty.
  const Case cases[] = {
      {{0, "Hold the pier", "Guard the boat", "Win"}, 4, 6, "SetObjective Hold the pier Guard the boat survivor_rescue"},
      {{0, "Hold the pier", nullptr, nullptr}, 5, 6, "SetObjective Hold the pier  scavenger_rescue"},
      {{1, "Guard the boat", nullptr, "Hold the pier"}, 4, 2, "SetObjective Hold the pier Guard the boat survivor_deathmatch"},
      {{1, "Guard the boat", nullptr, nullptr}, 5, 10, "SetObjective  Guard the boat scavenger_cry_for_help"},
      {{0, "Last one standing", nullptr, nullptr}, 4, 11, "SetObjective Last one standing  survivor_freeforall"},
      {{0, "Explore", nullptr, nullptr}, 4, 3, "SetObjective Explore  "},  // a mode without a key
      {{2, "Hidden", "a", "b"}, 4, 6, nullptr},
  };
  for (const Case& c : cases) {
    online_.objective = c.objective;
    // The team is taken from the screen's own field, while the mode comes from the match service.
    screen_->team = c.team;
    match_.mode = c.mode;
    screen_->SendObjective();
    const std::vector<std::string> sent = Sent();
    if (c.sent == nullptr) EXPECT_TRUE(sent.empty()) << "kind 2 sends nothing";
    else EXPECT_EQ(sent, std::vector<std::string>({c.sent}));
  }
  online_.hasObjective = false;
  screen_->SendObjective();
  EXPECT_TRUE(Sent().empty()) << "no objective";
}

TEST_F(PanelSettersTest, VotesAccoladesAndAchievementsAreCountedAndListedByKind) {
  online_.votes[0] = 3;
  online_.votes[1] = 5;
  screen_->SendTeamVotes();
  screen_->SendAccoladesAndAchievements();
  EXPECT_EQ(Sent(), std::vector<std::string>({"SetTeamVotes 3 5", "SetAccoladesAndAchievements 0 0"}))
      << "a round without earned items still sends both counters";
  // Earned in the order of kinds 2, 1, 3. The kind 1 item is listed before the kind 2 item, and
  // kind 3 is neither counted nor listed.
  online_.earned = {{2, "Untouched"}, {1, "Marksman"}, {3, "Other"}};
  screen_->SendAccoladesAndAchievements();
  // Without progression data no award describes them.
  EXPECT_EQ(Sent(), std::vector<std::string>({"SetAccoladesAndAchievements 1 1 Marksman  Untouched "}));
}

TEST_F(PanelSettersTest, TheSubStateResetsTheVoteAndSetsItsOffset) {
  // Gives each vote field a value it must lose, since a fresh screen could pass the checks without
  // any reset.
  screen_->voteOpen = screen_->hasVoted = screen_->voteEligible = true;
  screen_->voteChoice = 1;
  screen_->lastVoteSecond = 7;
  online_.hasFlowEntry = true;
  online_.flowVoteTime = 40.0f;
  online_.flowVoteCountdown = 15.0f;
  screen_->SetSubState(1);
  EXPECT_EQ(screen_->subState, 1);
  EXPECT_FALSE(screen_->voteOpen);
  EXPECT_FALSE(screen_->hasVoted);
  EXPECT_EQ(screen_->voteChoice, 0);
  EXPECT_EQ(screen_->lastVoteSecond, -1);
  EXPECT_TRUE(screen_->voteEligible) << "only sub-state 0 clears the eligibility";
  // The flow entry's vote time less its countdown: 40 - 15 = 25.
  EXPECT_FLOAT_EQ(screen_->voteOffset, 25.0f);
  screen_->SetSubState(0);
  EXPECT_FALSE(screen_->voteEligible);
  // The flow entry is still there, so it is sub-state 0 itself that removes the offset.
  EXPECT_FLOAT_EQ(screen_->voteOffset, UiMenuStateBase::kNoVoteOffset);
  EXPECT_EQ(Sent(), std::vector<std::string>({"SetSubState 1", "SetSubState 0"}));
}

TEST(MenuLookupsTest, APlayerIsInTheRootListOnlyWhenTheRootObjectHoldsHerPair) {
  ScriptedOnline online;
  ScopedService<UiOnlineServices> inForce(UiOnlineServicesSlot(), online);
  online.rootPlayers = {{7, 1}, {9, 2}};
  // The pairs are already set, so the missing root object alone decides this answer.
  EXPECT_FALSE(IsPlayerInRootList({7, 1})) << "no root object";
  online.hasRoot = true;
  EXPECT_TRUE(IsPlayerInRootList({7, 1}));
  EXPECT_TRUE(IsPlayerInRootList({9, 2}));
  EXPECT_FALSE(IsPlayerInRootList({7, 2})) << "both halves must match";
  // The same two numbers in the other order do not match either.
  EXPECT_FALSE(IsPlayerInRootList({1, 7}));
  // The lookup answers with an empty text and not with null, so callers can pass the result on as
  // it is.
  EXPECT_STREQ(FindLevelDescription("Marksman"), "") << "no progression data";
}

// The round's items hold the very text the award's name localises to: the lookup compares
// pointers, and walks only the second award table.
TEST(MenuLookupsTest, ALevelDescriptionIsFoundByTheVeryTextOfTheAwardsNameInTheSecondTable) {
  constexpr int32_t kNameText = 5;
  packer::ProgressionSource source;
  source.levels[0].resize(1);
  source.levels[1].resize(2);
  // The award sits in the second row, so the lookup has to go past a row that does not match.
  source.levels[1][1].nameText = kNameText;
  source.levels[1][1].descriptionText = 6;
  const ::test::PackedProgressionRecord record(source);
  ProgressionData::SetCurrent(record.View());
  const char* name = GetLocalizedString(kNameText);
  // Copies the letters to another address, which is what makes the second lookup below fail.
  const std::string sameLetters = name;
  EXPECT_STREQ(FindLevelDescription(name), GetLocalizedString(6));
  EXPECT_STREQ(FindLevelDescription(sameLetters.c_str()), "") << "the same letters elsewhere are no award's name";
  source.levels[1].clear();
  source.levels[0].resize(2, source.levels[0][0]);
  const ::test::PackedProgressionRecord firstTableOnly(source);
  ProgressionData::SetCurrent(firstTableOnly.View());
  EXPECT_STREQ(FindLevelDescription(name), "") << "the first table is not walked";
  // The records are local to this test, so the global view is reset before they are destroyed;
  // other tests also expect to start without progression data.
  ProgressionData::SetCurrent(ProgressionData());
}

}  // namespace
}  // namespace zyn::test
