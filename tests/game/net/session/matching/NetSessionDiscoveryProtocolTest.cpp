// Quick match from start to outcome: kind 3 creates at once, kind 2 searches, joins what it
// finds and creates once its searches or its time run out, kind 1 only searches; cancelling
// ends the run as cancelled; the mode selections and the weighted draw; refusals; and every
// run ends in exactly one outcome with its telemetry.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/net/session/matching/NetSessionDiscoveryProtocol.h"
#include "game/net/session/matching/WeightedGameModes.h"
#include "tests/game/net/session/matching/QuickMatchFixture.h"

namespace matching_test {
namespace {

using Criteria = zyn::QuickMatchCriteria;
using Protocol = zyn::NetSessionDiscoveryProtocol;

// A create-only run asks for its session inside Start, so no Update is needed before the checks.
// The map comes from the mode's own list: the data gives three maps, with ids 100 + index.
TEST_F(QuickMatchTest, KindThreeCreatesAtOnceWithoutSearching) {
  ASSERT_TRUE(Start(Criteria::kKindCreateOnly));
  EXPECT_TRUE(session.searchedModes.empty());
  ASSERT_EQ(session.created.size(), 1u);
  EXPECT_EQ(session.createUser, 1u);
  // Mode 14 has maps 100 to 102: one of them becomes map 0.
  EXPECT_GE(session.created[0].GetMap(0), 100u);
  EXPECT_LE(session.created[0].GetMap(0), 102u);
  EXPECT_EQ(Protocol().GetStage(), Protocol::kCreating);
  // The run is subscribed to every event, so it has to ignore those that do not belong to its
  // current stage.
  session.Raise(dtp::kSessionSearchFinished);  // not this stage's event
  EXPECT_FALSE(Ended());
  session.Raise(dtp::kSessionCreated);
  ASSERT_TRUE(Ended());
  // The protocol is deleted by now, so the outcome is read from the session's records and not from
  // Protocol().
  EXPECT_EQ(session.outcomes, std::vector<dtp::SessionEvent>{dtp::kQuickMatchSucceeded});
  EXPECT_EQ(session.comLayerStops, 0u) << "the created session keeps its network";
  EXPECT_TRUE(session.subscribers.empty());
  ASSERT_EQ(data.sent.size(), 1u);
  EXPECT_TRUE(data.sent[0].created && data.sent[0].success);
}

// Two runs share one session here. Outcomes and network stops add up over both, hence back() and
// the count of 2 in the second half.
TEST_F(QuickMatchTest, ACreationThatFailsOrIsRefusedEndsAsFailedAndStopsTheNetwork) {
  ASSERT_TRUE(Start(Criteria::kKindCreateOnly));
  session.Raise(dtp::kSessionCreateFailed);
  EXPECT_EQ(session.outcomes, std::vector<dtp::SessionEvent>{dtp::kQuickMatchFailed});
  EXPECT_EQ(session.comLayerStops, 1u);

  session.acceptCreate = false;
  // Start still returns true when the session refuses the creation. The run has ended within the
  // call, with no event raised and no Update.
  EXPECT_TRUE(Start(Criteria::kKindCreateOnly));
  EXPECT_TRUE(Ended());
  EXPECT_EQ(session.outcomes.back(), dtp::kQuickMatchFailed);
  EXPECT_EQ(session.comLayerStops, 2u);
}

// With the fixture's two searches and one second of pause, the run goes search, pause, search,
// create. Start makes the first search itself.
TEST_F(QuickMatchTest, KindTwoWithNothingFoundCreatesOnceItsSearchesAreMade) {
  ASSERT_TRUE(Start(Criteria::kKindSearchThenCreate));
  EXPECT_EQ(session.searchedModes.size(), 1u);
  session.Raise(dtp::kSessionSearchFinished);  // nothing found
  // The finished event alone does not settle the search; the found list is looked at in Update,
  // which finds it empty.
  Update();                                    // no session to join: the search failed
  EXPECT_EQ(Protocol().GetStage(), Protocol::kSearchFailed);
  Update();
  EXPECT_EQ(session.searchedModes.size(), 1u) << "the next search waits out the retry pause";
  // The clock goes from 1000 to 2000 ms, just the retry pause, so a pause counts as over when
  // exactly its length has passed.
  Wait(1.0f);
  Update();
  EXPECT_EQ(session.searchedModes.size(), 2u);
  session.Raise(dtp::kSessionSearchFailed);
  EXPECT_TRUE(session.created.empty());
  // No wait is needed here: once the search count is reached, creation does not sit out the retry
  // pause.
  Update();  // two searches made: the configured count
  ASSERT_EQ(session.created.size(), 1u);
  EXPECT_EQ(session.created[0].gameMode, 14u);
  session.Raise(dtp::kSessionCreated);
  EXPECT_EQ(session.outcomes, std::vector<dtp::SessionEvent>{dtp::kQuickMatchSucceeded});
  ASSERT_EQ(data.sent.size(), 1u);
  EXPECT_EQ(data.sent[0].searches, 2u);
  // Only the search that raised the failed event is counted as failed. The first one finished
  // properly and merely found nothing.
  EXPECT_EQ(data.sent[0].failedSearches, 1u);
  EXPECT_EQ(data.sent[0].sessionsFound, 0u);
}

// A search count of 100 leaves the time limit as the only thing that can end the searching.
TEST_F(QuickMatchTest, KindTwoCreatesWhenTheTimeLimitPassesAndTheLimitIsCapped) {
  data.searchCount = 100;
  data.timeLimitSeconds = 120.0f;  // capped at 50 seconds
  ASSERT_TRUE(Start(Criteria::kKindSearchThenCreate));
  session.Raise(dtp::kSessionSearchFailed);
  // After 49 seconds the run still searches, and at 50 it creates. With the uncapped 120 seconds
  // the second Update would have made a third search.
  Wait(49.0f);
  Update();
  EXPECT_TRUE(session.created.empty());
  EXPECT_EQ(session.searchedModes.size(), 2u);
  session.Raise(dtp::kSessionSearchFailed);
  Wait(1.0f);
  Update();
  EXPECT_EQ(session.created.size(), 1u);
}

// The found list is filled before the start, since the fake returns it as it stands whatever was
// searched for. Modes 3 and 9 serve to tell the two sessions apart.
TEST_F(QuickMatchTest, KindOneJoinsTheFoundSessionsInTurnAndEndsWhenOneJoins) {
  session.AddFound(3);
  session.AddFound(9);
  ASSERT_TRUE(Start(Criteria::kKindSearchOnly));
  session.Raise(dtp::kSessionSearchFinished);
  // The finished event can come before the session is back in state 1, and a join asked for too
  // early must be held back until then.
  session.state = 3;  // the search state has not gone back to idle yet
  Update();
  EXPECT_TRUE(session.joinedModes.empty());
  session.state = 1;
  Update();
  EXPECT_EQ(session.joinedModes, std::vector<uint32_t>{3});
  EXPECT_EQ(session.joinUser, 1u);
  // The clock does not move before the next Update, so going on to the second found session does
  // not wait out the retry pause.
  session.Raise(dtp::kSessionLeftWithReason);  // the first join failed
  Update();
  EXPECT_EQ(session.joinedModes, (std::vector<uint32_t>{3, 9}));
  session.Raise(dtp::kSessionJoined);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(session.outcomes, std::vector<dtp::SessionEvent>{dtp::kQuickMatchSucceeded});
  EXPECT_EQ(session.comLayerStops, 0u) << "the joined session keeps its network";
  ASSERT_EQ(data.sent.size(), 1u);
  EXPECT_EQ(data.sent[0].sessionsFound, 2u);
  EXPECT_EQ(data.sent[0].failedJoins, 1u);
  EXPECT_TRUE(data.sent[0].joined);
}

// One search from Start and one from each of the three rounds make 4, although the search count is
// 1.
TEST_F(QuickMatchTest, KindOneNeverCreatesAndFailsWhenTheTimeIsUp) {
  data.searchCount = 1;
  ASSERT_TRUE(Start(Criteria::kKindSearchOnly));
  for (int round = 0; round < 3; ++round) {
    session.Raise(dtp::kSessionSearchFailed);
    Wait(1.0f);
    Update();
  }
  EXPECT_EQ(session.searchedModes.size(), 4u) << "the search count does not end a search-only run";
  session.Raise(dtp::kSessionSearchFailed);
  // With the three seconds of the rounds this makes 33 since the start, past the limit of 30. The
  // run fails where kind 2 would have created.
  Wait(30.0f);
  Update();
  EXPECT_TRUE(session.created.empty());
  EXPECT_EQ(session.outcomes, std::vector<dtp::SessionEvent>{dtp::kQuickMatchFailed});
  EXPECT_EQ(session.comLayerStops, 1u);
}

TEST_F(QuickMatchTest, CancellingDuringAJoinCancelsItAndEndsAsCancelled) {
  session.AddFound(3);
  // The fake raises this event from inside CancelCurrentOperation, so the protocol hears that the
  // join is over while its own Cancel is still running.
  session.eventOnCancel = dtp::kSessionLeft;
  ASSERT_TRUE(Start(Criteria::kKindSearchThenCreate));
  session.Raise(dtp::kSessionSearchFinished);
  Update();
  ASSERT_EQ(Protocol().GetStage(), Protocol::kJoining);
  Protocol().Cancel();
  EXPECT_EQ(session.cancels, 1u);
  // The run is still alive after the first cancel, as it ends only in the Update below; a second
  // call must therefore do no harm.
  Protocol().Cancel();
  EXPECT_EQ(session.cancels, 1u) << "a second cancel asks nothing more";
  Update();
  ASSERT_TRUE(Ended());
  EXPECT_EQ(session.outcomes, std::vector<dtp::SessionEvent>{dtp::kQuickMatchCancelled});
  EXPECT_TRUE(session.created.empty());
  EXPECT_EQ(session.comLayerStops, 1u);
  ASSERT_EQ(data.sent.size(), 1u);
  EXPECT_TRUE(data.sent[0].cancelled);
  EXPECT_FALSE(data.sent[0].success);
}

// Unlike a cancelled join, a cancelled creation ends the run within Cancel, without an Update.
// Protocol() must not be used after that call.
TEST_F(QuickMatchTest, CancellingACreationThatEndsAtOnceEndsAsCancelled) {
  session.eventOnCancel = dtp::kSessionCreateCancelled;
  ASSERT_TRUE(Start(Criteria::kKindCreateOnly));
  Protocol().Cancel();
  ASSERT_TRUE(Ended());
  EXPECT_EQ(session.outcomes, std::vector<dtp::SessionEvent>{dtp::kQuickMatchCancelled});
}

// A start refused for its criteria returns false and reports no outcome; a start that was accepted
// but cannot search returns true and ends as failed.
TEST_F(QuickMatchTest, RefusedStartsAndSearches) {
  EXPECT_FALSE(Start(0)) << "a kind that neither searches nor creates";
  EXPECT_FALSE(Start(4));
  EXPECT_TRUE(session.outcomes.empty());
  ASSERT_TRUE(Start(Criteria::kKindSearchOnly));
  zyn::QuickMatchCriteria again;
  again.kind = Criteria::kKindCreateOnly;
  // Called on the protocol itself, because the fixture's Start would put a new protocol in place
  // of the running one.
  EXPECT_FALSE(Protocol().Start(again)) << "one run at a time";
  EXPECT_TRUE(session.created.empty());

  // Deleting a running protocol reports no outcome, so the list below holds only the failure of
  // the next run.
  session.protocol.reset();
  session.state = 6;  // in a lobby: the manager searches only when idle
  EXPECT_TRUE(Start(Criteria::kKindSearchThenCreate));
  // The one search is that of the run before: in state 6 the session was not even asked.
  EXPECT_TRUE(session.searchedModes.size() == 1u && Ended());
  EXPECT_EQ(session.outcomes, std::vector<dtp::SessionEvent>{dtp::kQuickMatchFailed});
  session.state = 1;
  session.acceptSearch = false;
  EXPECT_TRUE(Start(Criteria::kKindSearchThenCreate));
  EXPECT_TRUE(Ended());
  EXPECT_EQ(session.outcomes.size(), 2u);
  // A search the session turns down counts as a failed search, just like one that raises the
  // failed event.
  EXPECT_EQ(data.sent.back().failedSearches, 1u);
}

// Start and the two rounds make three searches, one for each mode with a weight. The order is
// random, so the modes are sorted before they are compared.
TEST_F(QuickMatchTest, SelectionFourNeverRepeatsAModeUntilTheListIsExhausted) {
  data.weights = {{5, 1}, {7, 3}, {9, 2}, {11, 0}};
  data.searchCount = 100;
  ASSERT_TRUE(Start(Criteria::kKindSearchThenCreate, Criteria::kRandomWithoutRepetition));
  for (int round = 0; round < 2; ++round) {
    session.Raise(dtp::kSessionSearchFailed);
    Wait(1.0f);
    Update();
  }
  std::vector<uint32_t> searched = session.searchedModes;
  std::sort(searched.begin(), searched.end());
  EXPECT_EQ(searched, (std::vector<uint32_t>{5, 7, 9})) << "each weighted mode once, mode 11 never";
  session.Raise(dtp::kSessionSearchFailed);
  // Neither the clock nor the search count of 100 ends the searching here: with no mode left to
  // draw, the run creates at once.
  Update();  // the list is empty after the last search: kind 2 creates
  EXPECT_EQ(session.created.size(), 1u);
}

// Mode 5 is the only one with a weight, so each draw is certain and a 14 can only be the mode
// asked for.
TEST_F(QuickMatchTest, SelectionTwoKeepsTheModeForTheFirstSearchOnly) {
  data.weights = {{5, 1}};
  ASSERT_TRUE(Start(Criteria::kKindSearchOnly, Criteria::kKeepFirstThenRandom));
  session.Raise(dtp::kSessionSearchFailed);
  Wait(1.0f);
  Update();
  EXPECT_EQ(session.searchedModes, (std::vector<uint32_t>{14, 5}));
  session.protocol.reset();
  // The fake session outlives its protocols, so the list is cleared to show the searches of one
  // run.
  session.searchedModes.clear();
  ASSERT_TRUE(Start(Criteria::kKindSearchOnly, Criteria::kRandomEverySearch));
  EXPECT_EQ(session.searchedModes, std::vector<uint32_t>{5});
  session.protocol.reset();
  session.searchedModes.clear();
  ASSERT_TRUE(Start(Criteria::kKindSearchOnly, Criteria::kKeepMode));
  EXPECT_EQ(session.searchedModes, std::vector<uint32_t>{14});
}

// The last argument asks for a random mode, which replaces mode 14 even though the selection keeps
// the mode. Mode 5 has no maps in the test's data, so there is no map to pick.
TEST_F(QuickMatchTest, ARandomModeWithoutMapsCreatesWithMapZeroUnset) {
  data.weights = {{5, 1}};
  ASSERT_TRUE(Start(Criteria::kKindCreateOnly, Criteria::kKeepMode, 1));
  ASSERT_EQ(session.created.size(), 1u);
  EXPECT_EQ(session.created[0].gameMode, 5u);
  EXPECT_FALSE(session.created[0].HasMap(0));
}

TEST_F(QuickMatchTest, TheWeightedDrawGivesEachModeItsShareOfTheRange) {
  data.weights = {{5, 1}, {7, 3}, {11, 0}};
  zyn::WeightedGameModes modes;
  // The weights are already set in the data, but the list stays empty until Build collects them.
  EXPECT_EQ(modes.Draw(), zyn::WeightedGameModes::kEmptyListMode) << "an empty list";
  modes.Build();
  // Mode 11 has weight 0 and is left out, so the total is 1 + 3 = 4.
  EXPECT_EQ(modes.GetCount(), 2u);
  EXPECT_EQ(modes.GetTotalWeight(), 4u);
  for (int draw = 0; draw < 8; ++draw) {
    // The copy foretells the draw without moving the shared stream, so it is taken anew before
    // each one. Of the values 0 to 3, 0 gives mode 5 and the others mode 7. Draw must take exactly
    // one number below the total for this to hold.
    zyn::Random copy = zyn::GlobalRandom();
    const uint32_t expected = copy.NextBelow(4) < 1 ? 5u : 7u;
    EXPECT_EQ(modes.Draw(), expected) << draw;
  }
  // Weights whose sum passes a word are cut, not wrapped.
  data.weights = {{5, 0xF0000000u}, {7, 0xF0000000u}, {9, 5}};
  // The first weight leaves 0x0FFFFFFF of the range. Mode 7 is cut to that, and mode 9 finds no
  // room and is dropped, hence two modes and a full total.
  modes.Build();
  EXPECT_EQ(modes.GetCount(), 2u);
  EXPECT_EQ(modes.GetTotalWeight(), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace matching_test
