// The team strategies on a session of two teams: strict and free moves with and without
// balancing, rebalancing the latest arrivals off the larger team and onto an empty special
// role's team, who stays, swapping sides, dealing by score, and each kind's choice for an
// arriving player and its answer to a team change.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/net/session/matching/NetTeamAssignmentStrategy.h"
#include "tests/game/net/session/matching/TeamAssignmentFixture.h"

namespace matching_test {
namespace {

using zyn::NetSessionParams;
using zyn::NetTeamAssignmentStrategy;

// The strategy works on the caller's session itself: tests below change countdown or inLobby after
// Make and expect the next call to follow. The session must therefore outlive the strategy.
std::unique_ptr<NetTeamAssignmentStrategy> Make(uint32_t kind, FakeTeamSession& session) {
  return zyn::CreateTeamAssignmentStrategy(kind, session);
}

/// The alliance the shared stream's next draw gives a random team of `teams`.
uint8_t NextRandomAlliance(const NetSessionParams& params, uint32_t teams) {
  // The draw is taken from a copy, so the shared generator does not advance and the strategy's own
  // next draw gives the same number.
  zyn::Random copy = zyn::GlobalRandom();
  const int32_t alliance = params.TeamToAlliance(static_cast<int32_t>(copy.NextBelow(teams)));
  return alliance < 0 ? 0 : static_cast<uint8_t>(alliance);
}

// dynamic_cast yields null when the object is not of the named class, so a non-null pointer proves
// the type. Kinds 3 and 99 fall back to the strategy of kind 0.
TEST_F(TeamAssignmentTest, TheEntryKindPicksTheStrategy) {
  EXPECT_NE(dynamic_cast<zyn::BalanceOnCountdown*>(Make(1, session).get()), nullptr);
  EXPECT_NE(dynamic_cast<zyn::AssignRandomlyOnArrival*>(Make(2, session).get()), nullptr);
  for (uint32_t kind : {0u, 3u, 99u}) {
    EXPECT_NE(dynamic_cast<zyn::AssignBasedOnOrderOfArrival*>(Make(kind, session).get()), nullptr) << kind;
  }
  EXPECT_TRUE(Make(1, session)->IsAutoBalanced());
  EXPECT_FALSE(Make(2, session)->IsAutoBalanced());
  EXPECT_FALSE(Make(0, session)->IsAutoBalanced());
}

TEST_F(TeamAssignmentTest, StrictMovesNeedAFreeSlotAndWithBalancingKeepTheTeamsWithinOne) {
  struct Case {
    const char* what;
    bool balancing;
    uint32_t red, blue;
    bool accepted;
  };
  const Case cases[] = {
      {"two against two would become one against three", true, 2, 2, false},
      {"three against two becomes two against three", true, 3, 2, true},
      {"without balancing two against two may become one against three", false, 2, 2, true},
      {"a full team takes nobody", false, 2, 8, false},
  };
  // Fill numbers the red players first, from 1, so player 1 starts on red in each case. With 3
  // against 2 her move leaves 2 against 3, one apart, and passes; from 2 against 2 it would leave
  // 1 against 3, two apart.
  for (const Case& c : cases) {
    FakeTeamSession fresh;
    fresh.countdown = true;  // strict for the balancing strategy
    fresh.Fill(c.red, c.blue);
    modes.rules.balancing = c.balancing;
    const uint32_t publishedBefore = fresh.published;
    EXPECT_EQ(Make(1, fresh)->RequestTeamChange(1, kBlue), c.accepted) << c.what;
    EXPECT_EQ(fresh.AllianceOf(1), c.accepted ? kBlue : kRed) << c.what;
    EXPECT_EQ(fresh.Filled(0), c.accepted ? c.red - 1 : c.red) << c.what;
    EXPECT_EQ(fresh.Filled(1), c.accepted ? c.blue + 1 : c.blue) << c.what;
    EXPECT_EQ(fresh.published, publishedBefore + (c.accepted ? 1u : 0u)) << c.what;
  }
}

TEST_F(TeamAssignmentTest, FreeMovesIgnoreBalanceAndTheSameAllianceIsAlreadyThere) {
  Balanced();
  session.Fill(2, 2);
  // In the lobby without a countdown the balancing strategy moves freely.
  auto teams = Make(1, session);
  EXPECT_TRUE(teams->RequestTeamChange(1, kBlue));
  EXPECT_EQ(session.Filled(0), 1u);
  EXPECT_EQ(session.Filled(1), 3u);
  const uint32_t published = session.published;
  EXPECT_TRUE(teams->RequestTeamChange(1, kBlue));
  EXPECT_EQ(session.published, published) << "nothing to move, nothing published";
  EXPECT_FALSE(teams->RequestTeamChange(42, kBlue)) << "nobody has the number";
  // The random strategy is never strict: a full team still takes her.
  FakeTeamSession full;
  full.Fill(1, 8);
  // Eight on blue is the count at which the strict move above is refused. Here blue goes to nine,
  // so a free move skips the slot limit as well.
  EXPECT_TRUE(Make(2, full)->RequestTeamChange(1, kBlue));
  EXPECT_EQ(full.Filled(1), 9u);
}

TEST_F(TeamAssignmentTest, ARebalanceMovesTheLatestArrivalsOfTheLargerTeam) {
  Balanced();
  // Red holds 1 to 6 and blue 7 to 9. Half the gap moves because each move narrows it by two: 6
  // against 3 becomes 5 against 4, and a second move would only turn the imbalance round.
  session.Fill(6, 3);
  Make(1, session)->OnBalanceRequest();
  // Six against three: one player (3 / 2) moves, the latest red arrival (number 6).
  EXPECT_EQ(session.On(kRed), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(session.On(kBlue), (std::vector<uint8_t>{6, 7, 8, 9}));
  EXPECT_EQ(session.Filled(0), 5u);
  EXPECT_EQ(session.Filled(1), 4u);

  // Blue holds 2 to 7. Going back from the latest, 7 is skipped, then 6 and 5 move, so a skipped
  // player does not use up one of the two moves.
  FakeTeamSession wide;
  wide.Fill(1, 6);
  wide.members[6].gone = true;  // number 7 is not present: she is passed over
  Make(1, wide)->OnBalanceRequest();
  // Six against one: two (5 / 2) move, the latest present blue arrivals.
  EXPECT_EQ(wide.On(kRed), (std::vector<uint8_t>{1, 5, 6}));

  FakeTeamSession unbalanced;
  unbalanced.Fill(6, 3);
  Balanced(false);
  Make(1, unbalanced)->OnBalanceRequest();
  EXPECT_EQ(unbalanced.Filled(0), 6u) << "a mode without balancing is never rebalanced";
}

TEST_F(TeamAssignmentTest, ARebalanceFillsTheSpecialRolesTeamWhenItIsEmpty) {
  Balanced();
  modes.rules.specialRoleAlliance = kBlue;
  // The gap is 1 and 1 / 2 is 0, so balancing alone would leave player 1 on red. The empty team
  // takes her anyway, although red is then empty itself.
  session.Fill(1, 0);
  Make(1, session)->OnBalanceRequest();
  // One apart: no balancing move, but blue holds the special role and has nobody.
  EXPECT_EQ(session.On(kBlue), (std::vector<uint8_t>{1}));
  EXPECT_EQ(session.Filled(1), 1u);
}

TEST_F(TeamAssignmentTest, WillStayNamesThePlayersARebalanceWouldMove) {
  Balanced();
  session.Fill(6, 3);
  // WillStay makes the same choice as a rebalance but moves nobody: the gap of 3 gives one move,
  // and that falls on red's latest arrival, 6.
  auto teams = Make(1, session);
  EXPECT_FALSE(teams->WillStay(6));
  for (uint8_t stays : {1, 5, 7, 9}) EXPECT_TRUE(teams->WillStay(stays)) << int{stays};
  FakeTeamSession even;
  even.Fill(3, 2);
  EXPECT_TRUE(Make(1, even)->WillStay(3));
  for (uint32_t kind : {0u, 2u}) EXPECT_TRUE(Make(kind, session)->WillStay(6)) << kind;
}

TEST_F(TeamAssignmentTest, SwappingTwiceRestoresTheSidesAndTheFlag) {
  session.Fill(2, 1);
  auto teams = Make(0, session);
  const bool flagBefore = session.params.IsSet(NetSessionParams::kFlagTeamsSwapped);
  // A swap changes the alliance each team plays for and the players' alliances together. Changing
  // one without the other would leave players on an alliance whose slots belong to the other team.
  teams->SwapTeams();
  EXPECT_EQ(session.On(kBlue), (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(session.On(kRed), (std::vector<uint8_t>{3}));
  EXPECT_NE(session.params.IsSet(NetSessionParams::kFlagTeamsSwapped), flagBefore);
  // The sides changed, the teams' slots did not: team 0 still holds its two players.
  EXPECT_EQ(session.params.AllianceToTeam(kBlue), 0);
  EXPECT_EQ(session.Filled(0), 2u);
  teams->SwapTeams();
  EXPECT_EQ(session.On(kRed), (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(session.On(kBlue), (std::vector<uint8_t>{3}));
  EXPECT_EQ(session.params.IsSet(NetSessionParams::kFlagTeamsSwapped), flagBefore);
  EXPECT_EQ(session.published, 2u);

  FakeTeamSession oneTeam;
  oneTeam.params.teamCount = 1;
  oneTeam.Fill(2, 0);
  Make(0, oneTeam)->SwapTeams();
  EXPECT_EQ(oneTeam.On(kRed).size(), 2u) << "one team has no sides to swap";
}

TEST_F(TeamAssignmentTest, AShuffleDealsThePresentPlayersByScoreThenArrival) {
  modes.rules.shuffling = true;
  session.Fill(4, 1);
  // Scores are listed by arrival: members[i] is player i + 1. Players 2 and 4 tie at 50, so the
  // arrival order has to decide between them.
  const int32_t scores[] = {10, 50, 30, 50, 0};
  for (size_t i = 0; i < session.members.size(); ++i) session.members[i].matchScore = scores[i];
  session.members[4].gone = true;
  Make(0, session)->ShuffleTeams();
  // Order: 2 (50), 4 (50, later), 3 (30), 1 (10); dealt red, blue, red, blue.
  EXPECT_EQ(session.On(kRed), (std::vector<uint8_t>{2, 3}));
  EXPECT_EQ(session.On(kBlue), (std::vector<uint8_t>{1, 4, 5})) << "the gone player is left where she was";
  EXPECT_EQ(session.Filled(0), 2u);

  FakeTeamSession unshuffled;
  unshuffled.Fill(3, 0);
  modes.rules.shuffling = false;
  Make(0, unshuffled)->ShuffleTeams();
  EXPECT_EQ(unshuffled.On(kRed).size(), 3u);
}

TEST_F(TeamAssignmentTest, AModeWithOneTeamPutsEveryArrivalOnTeamZero) {
  session.params.teamCount = 1;
  for (uint32_t kind : {0u, 1u}) {
    EXPECT_EQ(Make(kind, session)->ChooseTeam(0), kRed) << kind;
    EXPECT_EQ(Make(kind, session)->ChooseTeam(kBlue), kRed) << kind;
  }
  EXPECT_EQ(Make(2, session)->ChooseTeam(0), kRed);
  session.params.teamCount = 0;
  EXPECT_EQ(Make(2, session)->ChooseTeam(0), kRed) << "no teams: team 0's alliance";
}

TEST_F(TeamAssignmentTest, TheRandomStrategyKeepsARequestAndOtherwiseDraws) {
  auto teams = Make(2, session);
  EXPECT_EQ(teams->ChooseTeam(kBlue), kBlue);
  // The prediction is made again before each call, because ChooseTeam moves the shared stream on
  // and an earlier prediction would be for a draw already used.
  for (int draw = 0; draw < 4; ++draw) {
    const uint8_t expected = NextRandomAlliance(session.params, 2);
    EXPECT_EQ(teams->ChooseTeam(0), expected) << draw;
  }
  session.Add(1, kRed);
  EXPECT_TRUE(teams->IsOnTeam(1, kBlue)) << "everyone counts as on every team";
  EXPECT_TRUE(Make(0, session)->IsOnTeam(1, kRed));
  EXPECT_FALSE(Make(0, session)->IsOnTeam(1, kBlue));
}

TEST_F(TeamAssignmentTest, BalanceOnCountdownFillsTheSmallerTeamOnceTheCountdownRuns) {
  // Blue is the smaller side throughout, so the wish for red is the one at stake: it holds while
  // teams are chosen freely and is overridden by the countdown or by being past the lobby, each on
  // its own.
  session.Fill(2, 1);
  auto teams = Make(1, session);
  EXPECT_EQ(teams->ChooseTeam(kRed), kRed) << "the lobby before its countdown keeps the choice";
  session.countdown = true;
  EXPECT_EQ(teams->ChooseTeam(kRed), kBlue);
  session.countdown = false;
  session.pastLobby = true;
  EXPECT_EQ(teams->ChooseTeam(kRed), kBlue);
  FakeTeamSession even;
  even.countdown = true;
  even.Fill(1, 1);
  EXPECT_EQ(Make(1, even)->ChooseTeam(kBlue), kBlue) << "even teams keep the choice";
}

TEST_F(TeamAssignmentTest, OrderOfArrivalFillsTheSmallerTeamAndHonoursTheEarliestWish) {
  struct Case {
    const char* what;
    uint32_t red, blue;
    bool inLobby;
    uint8_t requested, expected;
  };
  // In the lobby the newcomer keeps her choice at 1 against 0, although that is uneven, while 2
  // against 1 already sends her to the smaller team. Past the lobby, four players or two, evenness
  // alone decides.
  const Case cases[] = {
      {"alone in the lobby: the choice", 1, 0, true, kRed, kRed},
      {"three in the lobby: the smaller team", 2, 1, true, kRed, kBlue},
      {"four, uneven: the smaller team", 3, 1, true, kRed, kBlue},
      {"four, even, no wishes: the choice", 2, 2, true, kBlue, kBlue},
      {"past the lobby, uneven: the smaller team", 1, 3, false, kBlue, kRed},
      {"past the lobby, even: the choice", 1, 1, false, kBlue, kBlue},
  };
  for (const Case& c : cases) {
    FakeTeamSession fresh;
    fresh.inLobby = c.inLobby;
    fresh.Fill(c.red, c.blue);
    EXPECT_EQ(Make(0, fresh)->ChooseTeam(c.requested), c.expected) << c.what;
  }
  // Four, even, and wishes: the earliest arrival who wants the other side (2, before 3)
  // moves there and the newcomer takes her place on red.
  session.Fill(2, 2);
  // Red is 1 and 2, blue 3 and 4. Without these wishes the same count gives the newcomer the blue
  // she asks for, as in the table.
  session.members[1].preferredAlliance = kBlue;
  session.members[2].preferredAlliance = kRed;
  session.members[3].preferredAlliance = kBlue;  // already there
  // ChooseTeam is more than a query here: it moves player 2 to blue and returns red, the side she
  // left. One wish is met for this arrival, so 3 stays on blue.
  EXPECT_EQ(Make(0, session)->ChooseTeam(kBlue), kRed);
  EXPECT_EQ(session.AllianceOf(2), kBlue);
  EXPECT_EQ(session.AllianceOf(3), kBlue);
}

TEST_F(TeamAssignmentTest, OrderOfArrivalLetsAnEarlierArrivalTakeTheLatestArrivalsPlace) {
  session.params.teams[1].max = 3;
  session.Fill(2, 3);  // red 1, 2; blue 3, 4, 5 (full)
  auto teams = Make(0, session);
  // Blue is full, so this can succeed by exchange only. Player 2 came before 5, and the two change
  // places: red becomes 1 and 5, blue 2, 3 and 4, with both counts unchanged.
  EXPECT_TRUE(teams->RequestTeamChange(2, kBlue));
  EXPECT_EQ(session.AllianceOf(2), kBlue);
  EXPECT_EQ(session.AllianceOf(5), kRed) << "the latest arrival on blue changes places with her";
  EXPECT_EQ(session.Filled(0), 2u);
  EXPECT_EQ(session.Filled(1), 3u);
  // Number 5 arrived after every blue player: she is refused.
  EXPECT_FALSE(teams->RequestTeamChange(5, kBlue));
  EXPECT_EQ(session.AllianceOf(5), kRed);
  // Outside the lobby nobody gives up a place.
  session.inLobby = false;
  // Blue is still full with 2, 3 and 4. Player 1 came before all of them and could claim a place
  // in the lobby, so the refusal comes from the phase.
  EXPECT_FALSE(teams->RequestTeamChange(1, kBlue));
  EXPECT_EQ(session.AllianceOf(1), kRed);
}

TEST_F(TeamAssignmentTest, OrderOfArrivalRefusesAPlayerWhoseTeamIsLocked) {
  session.Fill(1, 1);
  // The lock belongs to the player, not to her team: player 2 can still move below. The present
  // alliance is checked before the lock, or the request for red would fail.
  session.members[0].teamLocked = true;
  auto teams = Make(0, session);
  EXPECT_FALSE(teams->RequestTeamChange(1, kBlue));
  EXPECT_TRUE(teams->RequestTeamChange(1, kRed)) << "her own alliance is still hers";
  EXPECT_TRUE(teams->RequestTeamChange(2, kRed));
}

TEST_F(TeamAssignmentTest, APlayerLeavingRebalancesByKindAndPhase) {
  Balanced();
  struct Case {
    uint32_t kind;
    bool inLobby, countdown;
    bool rebalanced;
  };
  const Case cases[] = {
      {1, true, false, false}, {1, true, true, true},  {0, true, false, true},
      {0, false, false, false}, {2, true, true, false},
  };
  for (const Case& c : cases) {
    FakeTeamSession fresh;
    fresh.inLobby = c.inLobby;
    fresh.countdown = c.countdown;
    // Nobody is taken out; the call alone makes the strategy look at the counts. Four against one
    // is a gap of 3, and 3 / 2 moves one player, so red falls to three.
    fresh.Fill(4, 1);
    Make(c.kind, fresh)->OnPlayerLeft();
    EXPECT_EQ(fresh.Filled(0), c.rebalanced ? 3u : 4u) << c.kind << c.inLobby << c.countdown;
  }
}

}  // namespace
}  // namespace matching_test
