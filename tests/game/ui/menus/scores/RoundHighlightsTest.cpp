/*
 * Checks the round highlights: which unlocks the gained levels bring, how their list is built and
 * when it is sent to the movie. A scripted table offers the unlocks, and the scripted match
 * supplies the levels, prestige and session clock. The list goes out once, after both a short
 * delay and the arrival of the images it waits for. The later tests put the screen on top of the
 * results, whose music stop and fade-out it carries on, and follow a round from the status screen
 * to the game over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/MenuLayer.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "game/ui/menus/scores/UiMenuStateResults.h"
#include "game/ui/menus/scores/UiMenuStateRoundHighlights.h"
#include "game/ui/menus/scores/UiRoundUnlocks.h"
#include "tests/game/ui/menus/multiplayer/MultiplayerScreensFixture.h"
#include "tests/game/ui/menus/multiplayer/ScriptedProfiles.h"

namespace zyn::test {
namespace {

class ScriptedUnlocks final : public UiRoundUnlocks {
 public:
  bool OfferAt(uint32_t index, RoundUnlockOffer* out) override {
    // A false return marks the end of the table and leaves the output untouched.
    if (index >= offers.size()) return false;
    *out = offers[index];
    return true;
  }
  std::vector<RoundUnlockOffer> offers;
};

// Shared constants because the address matters as well as the text: an arriving image is matched
// to its unlock by the name's pointer.
constexpr const char* kHunter = "Hunter";
constexpr const char* kBow = "Bow";
constexpr const char* kGrip = "Grip";
constexpr const char* kVeteranSkill = "Veteran";

// A round of two players that the local one (slot 0) ended at level 5, having started it at
// level 3; the tables offer a character (level 4, with its image), a bow and its grip (level 5),
// a skill any prestige has met (level 4) and two loadout slots (levels 4 and 5).
class RoundHighlightsTest : public MultiplayerScreensFixture {
 protected:
  RoundHighlightsTest() {
    match_.online = true;
    match_.mode = 3;
    match_.team = 4;
    match_.teamRecords = {{4, 0, 1, 3, 0.5f, 0, "objA", "iconA", "a1", "a2"},
                          {5, 1, 0, 3, 0.5f, 0, "objB", "iconB", "b1", "b2"}};
    for (uint8_t slot = 0; slot < 2; ++slot) {
      ScoreParticipant p;
      p.slot = slot;
      p.userId = 500 + slot;
      p.team = slot == 0 ? 4 : 5;
      p.name = slot == 0 ? "me" : "you";
      p.flags = 1u << UiMenuStateResultsBase::kResultsListedFlag;
      p.ownedHere = slot == 0;
      p.roundOutcome = slot == 0 ? 1 : 2;
      match_.participants.push_back(p);
    }
    match_.roundState = {};
    match_.roundState.sessionState = MatchRoundState::kRoundEndState;
    match_.roundState.roundEndSet = true;
    match_.roundState.roundEndMs = 30000;
    match_.roundState.rulesRunning = true;
    // As the round ends at 30000, the highlights are due below 25 - 10 = 15 s left, that is after
    // 15000.
    match_.flowTimes = {true, 25.0f, 10.0f, 20.0f, 2.0f, 8.0f, MatchFlowTimes::kNoNextState};
    match_.hasPerformance = true;
    // Level 5 now against 3 at the start, so the unlocks of levels 4 and 5 count as gained.
    match_.performance = {900, 5, 3, 0, 10, 10, 0};
    // The number after the kind is the level and the flag after it marks an unlock that any
    // prestige has already met. The prestige entry is of another kind and level 9 was not reached,
    // so neither is listed. The entry without a name is a loadout slot, which gets its text from
    // the screen.
    unlocks_.offers = {
        {RoundUnlockOffer::kLevelKind, 4, false, kHunter, 7, false, "char_hunter"},
        {RoundUnlockOffer::kLevelKind, 5, false, kBow, 11, false, nullptr},
        {RoundUnlockOffer::kLevelKind, 5, false, kGrip, 12, false, nullptr},
        {RoundUnlockOffer::kLevelKind, 5, false, kBow, 11, false, nullptr},  // offered twice: once
        {RoundUnlockOffer::kLevelKind, 4, true, kVeteranSkill, 3, false, nullptr},
        {RoundUnlockOffer::kPrestigeKind, 4, false, "Prestige item", 1, false, nullptr},
        {RoundUnlockOffer::kLevelKind, 4, false, nullptr, 2, true, nullptr},
        {RoundUnlockOffer::kLevelKind, 9, false, "Later", 1, false, nullptr},
    };
    AddImages({"char_hunter"});
  }
  UiMenuStateRoundHighlights& Highlights() {
    return static_cast<UiMenuStateRoundHighlights&>(State(kMenuStateRoundHighlights));
  }
  /// The names of the unlock list in order.
  std::vector<std::string> UnlockNames() {
    std::vector<std::string> names;
    // The list is flat: the count at index 0, then three values per unlock, namely name, value and
    // loadout flag. Names are thus at 1, 4, 7 and so on.
    const std::vector<flashkit::Value>& list = Highlights().UnlockList();
    for (size_t i = 1; i < list.size(); i += 3) names.push_back(list[i].GetString());
    return names;
  }
  std::vector<std::string> HighlightCalls(const std::string& name) { return Calls(kMenuStateRoundHighlights, name); }
  // Sets the session clock outright but moves the host clock by just 33 ms, so the countdown can
  // leap without input locks running out.
  void Frame(uint64_t sessionMs) {
    match_.clockMs = sessionMs;
    host_.nowMs += 33;
    states_.Update();
  }

  FakeUiMatchServices match_;
  ScopedService<UiMatchServices> scoresInForce_{UiMatchServicesSlot(), match_};
  ScriptedProfiles profiles_;
  ScopedService<UiPlayerProfiles> profilesInForce_{UiPlayerProfilesSlot(), profiles_};
  ScriptedUnlocks unlocks_;
  ScopedService<UiRoundUnlocks> unlocksInForce_{UiRoundUnlocksSlot(), unlocks_};
};

TEST_F(RoundHighlightsTest, TheLevelsGainedOfferTheirUnlocksInLevelOrderEachTextOnce) {
  Show(kMenuStateRoundHighlights);
  EXPECT_EQ(HighlightCalls("ShowLevelUp"), std::vector<std::string>{"5"});
  // Level 4 comes first, in table order, then level 5. The second bow is dropped, which leaves
  // five.
  EXPECT_EQ(UnlockNames(),
            (std::vector<std::string>{kHunter, kVeteranSkill, "RoundHighlights_LoadoutSlot", kBow, kGrip}));
  EXPECT_EQ(HighlightCalls("SetUnlockCount"), std::vector<std::string>{"5"});
  // The hunter is the one listed unlock with an image name.
  EXPECT_EQ(Highlights().pendingImages, 1);
  // Index 9 is the last value of the third triple (7, 8, 9), the loadout slot's flag.
  EXPECT_TRUE(Highlights().UnlockList()[9].GetBool()) << "the loadout slot says so";
}

TEST_F(RoundHighlightsTest, AnyPrestigeHasMetTheFlaggedUnlocksAlready) {
  // The veteran skill carries the flag, so it alone leaves the list.
  match_.performance.prestige = 1;
  Show(kMenuStateRoundHighlights);
  EXPECT_EQ(UnlockNames(), (std::vector<std::string>{kHunter, "RoundHighlights_LoadoutSlot", kBow, kGrip}));
}

TEST_F(RoundHighlightsTest, NoLevelGainedSendsNoLevelUpButTheAccolades) {
  // Start and end level are equal, so there is no level to go through and no list to send.
  match_.performance.levelAtStart = 5;
  Show(kMenuStateRoundHighlights);
  EXPECT_TRUE(HighlightCalls("ShowLevelUp").empty());
  EXPECT_TRUE(HighlightCalls("SetUnlockCount").empty());
  EXPECT_EQ(HighlightCalls("SetAccoladesAndAchievements").size(), 1u);
  // Long enough for the delay to pass, which shows that the list is absent and not merely late.
  RunFor(1.2f);
  EXPECT_TRUE(HighlightCalls("ShowUnlocks").empty());
}

TEST_F(RoundHighlightsTest, TheUnlocksWaitForTheDelayAndEveryImageAndGoOnce) {
  Show(kMenuStateRoundHighlights);
  const MenuImageData image{};
  // The last argument identifies the request by the name's address, so it has to be the same
  // constant that the table offered.
  Highlights().OnImageArrived(image, 42, reinterpret_cast<uintptr_t>(kHunter));  // before the delay
  EXPECT_EQ(Highlights().pendingImages, 0);
  // Index 2 is the hunter's value, which was 7 in the table.
  EXPECT_EQ(Highlights().UnlockList()[2].GetNumber(), 42.0) << "the image takes the value's place";
  EXPECT_TRUE(HighlightCalls("ShowUnlocks").empty());
  // No image is outstanding any more, so the delay is the last thing to wait for.
  RunFor(1.1f);
  const std::vector<std::string> shown = HighlightCalls("ShowUnlocks");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "5 Hunter 42 false Veteran 3");
  RunFor(0.5f);
  EXPECT_EQ(HighlightCalls("ShowUnlocks").size(), 1u);
}

TEST_F(RoundHighlightsTest, AWholeRoundRunsFromTheStatusThroughTheHighlightsToTheGameOver) {
  match_.clockMs = 0;
  Show(kMenuStateStatusCompetitive);
  EXPECT_EQ(Calls(kMenuStateStatusCompetitive, "SetTeamPlayerInfo").size(), 1u);
  Press(kMenuCodeBack);
  // An id of -1 means that the stack is empty.
  EXPECT_EQ(states_.CurrentId(), -1);
  // The round ends: the results come up and, having something new, lead to the highlights.
  Show(kMenuStateScoreResults);
  auto& results = static_cast<UiMenuStateResults&>(State(kMenuStateScoreResults));
  EXPECT_TRUE(results.highlightsPending);
  // 14 s left is below the 15 s mark, so this frame asks for the highlights and the next one finds
  // them in place.
  Frame(16000);
  Frame(16033);
  ASSERT_EQ(states_.CurrentId(), kMenuStateRoundHighlights);
  // The highlights drive the results' music stop and fade-out on their own panel.
  Frame(26500);
  EXPECT_TRUE(results.soundStopped);
  EXPECT_TRUE(HighlightCalls("FadeOutRoot").empty());
  // 0.3 s left, when the fade is due.
  Frame(29700);
  EXPECT_EQ(HighlightCalls("FadeOutRoot").size(), 1u);
  EXPECT_TRUE(results.fadedOut);
  // Back: the results again, the music as it was.
  host_.nowMs += 600;  // past the entry's input lock
  Press(kMenuCodeBack);
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kMenuStateScoreResults);
  // The stop made from the highlights counts for the results too, so going back does not add
  // another.
  EXPECT_EQ(host_.soundStops.size(), 1u);
  EXPECT_FALSE(results.voteEligible);
  // The next round's end passes: the session advances once.
  Frame(30100);
  EXPECT_EQ(match_.advances, 1);
  // The match ends: the game over moves on to the flow's next state.
  match_.roundState.sessionState = MatchRoundState::kMatchEndState;
  // With the clock at 50000 a new end of 60000 leaves 10 s, above the end time of 5 s, so the game
  // over is not left at once.
  match_.roundState.roundEndMs = 60000;
  match_.flowTimes.endTime = 5.0f;
  match_.flowTimes.nextState = kMenuStateMpLobby;
  match_.clockMs = 50000;
  Show(kMenuStateResultsGameOver);
  // 4 s left, below the end time.
  Frame(56000);
  states_.Update();
  // Either is accepted, because the change to the lobby may still be waiting to be carried out.
  EXPECT_TRUE(states_.PendingId() == kMenuStateMpLobby || states_.CurrentId() == kMenuStateMpLobby);
}

TEST_F(RoundHighlightsTest, BackAndTheGridReturnAndUpDownSkipDisabledItems) {
  Show(kMenuStateScoreResults);
  Show(kMenuStateRoundHighlights);
  EXPECT_EQ(Highlights().selectedIndex, UiMenuStateRoundHighlights::kFirstItem);
  // Scripts the movie's answer for item 2. The screen keeps its own copy of the answers, so
  // RefreshItemAccess has to run before the key press.
  Full(MovieOf(kMenuStateRoundHighlights))
      ->View()
      ->SetAnswerFor("_root.State_RoundHighlights_mc.GetNavItemIsAccessible", "2", flashkit::Value(false));
  Highlights().RefreshItemAccess();
  Press(kMenuCodeDown);
  EXPECT_EQ(Highlights().selectedIndex, 3) << "item 2 is disabled";
  // Gets past the input lock before the mouse events.
  host_.nowMs += 600;
  Mouse(MovieOf(kMenuStateRoundHighlights), "onmouserollover", 0, 3, "ButtonGrid");
  EXPECT_EQ(HighlightCalls("SetLegendSelection"), std::vector<std::string>{"3"});
  // Pressing grid item 0 leaves the screen just as Back does.
  Mouse(MovieOf(kMenuStateRoundHighlights), "onmousepress", 0, 0, "ButtonGrid");
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateScoreResults);
}

}  // namespace
}  // namespace zyn::test
