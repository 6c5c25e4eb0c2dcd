// The host's step rules: which state each reported step earns a station, by the host's own
// state and whether the report is the host's own; the broadcasts' bounds, required flags
// and gone players; the match start at +300 ms once everyone asked to load has loaded; and
// the two ways out of the unload (back to the lobby after a level, on to the next round).

#include "game/net/session/machine/NetSessionFlow.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/net/session/machine/FakeFlowHost.h"

namespace machine_test {
namespace {

using zyn::NetSessionFlow;

constexpr uint32_t kHost = 1;
constexpr uint32_t kClient = 2;
constexpr uint32_t kOther = 3;

// The flow works on the fake host it is given, so the host is declared first and outlives it.
// Tests read results from the grants and steps the fake records, and from the players' flags.
struct FlowFixture : ::testing::Test {
  FakeFlowHost host;
  NetSessionFlow flow{host};
};

struct SingleAnswerCase {
  uint32_t step;
  uint16_t hostState;
  uint16_t expected;  // 0: no answer
};

TEST_F(FlowFixture, AClientsStepIsAnsweredByTheHostsState) {
  const SingleAnswerCase cases[] = {
      {4, 6, 6},  {5, 9, 6},  {6, 6, 0},  {6, 7, 7},  {6, 8, 7},  {6, 9, 7},   {7, 7, 0},   {7, 8, 8},
      {7, 14, 8}, {8, 7, 0},  {8, 9, 9},  {8, 12, 12}, {8, 13, 13}, {8, 14, 14}, {11, 9, 14}, {12, 12, 0},
      {99, 6, 0},
  };
  for (const SingleAnswerCase& c : cases) {
    // The host's own player carries the same state as hostState, and the reporting client stays at
    // 5. In row {6, 7, 7} the host is already loading, so a client reporting 6 gets 7 at time 0;
    // with the host still at 6 the same report earns nothing.
    host.players = {{kHost, c.hostState}, {kClient, 5}};
    host.grants.clear();
    host.hostState = c.hostState;
    flow.OnStep(kClient, c.step);
    std::vector<Grant> expected;
    if (c.expected != 0) expected.push_back({kClient, c.expected, 0});
    EXPECT_EQ(host.grants, expected) << "step " << c.step << " host state " << c.hostState;
  }
}

TEST_F(FlowFixture, AStationWithoutAPlayerIsNotAnswered) {
  host.players = {{kHost, 6}};
  flow.OnStep(kClient, 5);
  EXPECT_TRUE(host.grants.empty());
}

// Bit 2 marks a station asked to load and bit 3 one that has loaded. A joiner arriving with bit 3
// set must lose it, or the start check would count an earlier load as this one.
TEST_F(FlowFixture, ALateJoinerOfALoadingLevelIsMarkedToLoad) {
  host.players = {{kHost, 7}, {kClient, 6, Bit(3)}};
  host.hostState = 7;
  flow.OnStep(kClient, 6);
  EXPECT_EQ(host.Player(kClient).flags, Bit(2));
}

TEST_F(FlowFixture, TheHostsLobbyStepSendsEveryLobbyPlayerToLoad) {
  host.sessionFlags = Bit(11);
  // Station 3 is at 5 and station 4 carries bit 6, the mark of a gone player, so both are passed
  // over. The host's old bit 3 gives way to bit 2.
  host.players = {{kHost, 6, Bit(3)}, {kClient, 6}, {kOther, 5}, {4, 6, Bit(6)}};
  flow.OnStep(kHost, 6);
  EXPECT_EQ(host.grants, (std::vector<Grant>{{kHost, 7, 0}, {kClient, 7, 0}}));
  EXPECT_EQ(host.Player(kHost).flags, Bit(2));
  EXPECT_EQ(host.Player(kOther).flags, 0u);
  EXPECT_EQ(host.sessionFlags, 0u);
}

TEST_F(FlowFixture, ALoadedStationIsPreparedAndMovesOnUnlessKicked) {
  host.players = {{kHost, 8}, {kClient, 7}, {kOther, 7}};
  host.hostState = 8;
  // The kick withholds the grant but not the preparation: station 3 still shows up in steps.
  host.kickedStation = kOther;
  flow.OnStep(kClient, 7);
  flow.OnStep(kOther, 7);
  EXPECT_EQ(host.steps, "prepare2 prepare3 ");
  EXPECT_EQ(host.grants, (std::vector<Grant>{{kClient, 8, 0}}));
}

TEST_F(FlowFixture, TheMatchStartsForEveryoneAt300MsOnceAllAskedToLoadHaveLoaded) {
  host.hostState = 8;
  // Station 3 is already at 9 without bit 2, so it neither holds the start nor gets a grant. The
  // 1300 below is the fake's clock of 1000 plus 300. The start uses up bit 3 and leaves bit 2.
  host.players = {{kHost, 8, Bit(2) | Bit(3)}, {kClient, 8, Bit(2)}, {kOther, 9}};
  flow.OnStep(kHost, 8);
  EXPECT_TRUE(host.grants.empty()) << "the client has not loaded";
  host.Player(kClient).flags |= Bit(3);
  flow.OnStep(kClient, 8);
  EXPECT_EQ(host.grants, (std::vector<Grant>{{kHost, 9, 1300}, {kClient, 9, 1300}}));
  EXPECT_EQ(host.Player(kHost).flags, Bit(2));
  EXPECT_EQ(host.Player(kClient).flags, Bit(2));
}

TEST_F(FlowFixture, APlayerNotAskedToLoadGoesInGameAtOnce) {
  host.hostState = 9;
  // Without bit 2 the client has no part in the joint start, so its report earns state 9 at time 0
  // instead of now plus 300.
  host.players = {{kHost, 9}, {kClient, 8}};
  flow.OnStep(kClient, 8);
  EXPECT_EQ(host.grants, (std::vector<Grant>{{kClient, 9, 0}}));
}

TEST_F(FlowFixture, AGonePlayerHoldsNothingAndOnlyLosesTheBroadcastsFlags) {
  // The client has bit 2 but not bit 3, which would hold up the start if the player were present.
  // Bit 6 lifts that: the host starts alone, and the client's bit 2 is cleared.
  host.players = {{kHost, 8, Bit(2) | Bit(3)}, {kClient, 8, Bit(2) | Bit(6)}};
  flow.CheckMatchStart();
  EXPECT_EQ(host.grants, (std::vector<Grant>{{kHost, 9, 1300}}));
  EXPECT_EQ(host.Player(kClient).flags, Bit(6));
}

TEST_F(FlowFixture, BroadcastBoundsAndRequiredFlagsSelectThePlayers) {
  host.players = {{1, 5, Bit(0)}, {2, 6, Bit(0) | Bit(1)}, {3, 7, Bit(0) | Bit(1)}, {4, 8, Bit(0) | Bit(1)}};
  NetSessionFlow::Broadcast broadcast;
  broadcast.target = 10;
  broadcast.time = 77;
  broadcast.lowest = 6;
  broadcast.highest = 7;
  // The entries are flag numbers, not masks, so 0 means bit 0. Players 2 and 3 have both flags and
  // lie within the inclusive bounds 6 to 7; the send takes both flags from them and sets bit 4.
  broadcast.required[0] = 0;
  broadcast.required[1] = 1;
  broadcast.set = 4;
  flow.Send(broadcast);
  EXPECT_EQ(host.grants, (std::vector<Grant>{{2, 10, 77}, {3, 10, 77}}));
  EXPECT_EQ(host.Player(2).flags, Bit(4));
  EXPECT_EQ(host.Player(4).flags, Bit(0) | Bit(1)) << "outside the upper bound";
  // Zero in both bounds turns the range off. Players 2 and 3 lost bits 0 and 1 in the first send,
  // so the required entries must go too for all four to be reached.
  broadcast.lowest = 0;
  broadcast.highest = 0;
  broadcast.required[0] = NetSessionFlow::kNoFlag;
  broadcast.required[1] = NetSessionFlow::kNoFlag;
  host.grants.clear();
  flow.Send(broadcast);
  EXPECT_EQ(host.grants.size(), 4u) << "no bounds, no required flags: everyone";
}

TEST_F(FlowFixture, TheEndOfARoundMovesInGamePlayersAndTheHostsReportUnloadsThem) {
  host.players = {{kHost, 9}, {kClient, 9}, {kOther, 8}};
  flow.EndRound(12);
  EXPECT_EQ(host.grants, (std::vector<Grant>{{kHost, 12, 0}, {kClient, 12, 0}}));
  EXPECT_TRUE(host.Player(kClient).HasFlag(12));
  host.grants.clear();
  // A grant does not move a player here, so the test puts both at 12 itself before they report.
  host.Player(kHost).state = 12;
  host.Player(kClient).state = 12;
  flow.OnStep(kClient, 12);
  EXPECT_TRUE(host.grants.empty()) << "only the host's own report unloads";
  flow.OnStep(kHost, 12);
  EXPECT_EQ(host.grants, (std::vector<Grant>{{kHost, 14, 0}, {kClient, 14, 0}}));
}

TEST_F(FlowFixture, AfterARoundEveryoneUnloadedGoesOnToTheNextLevelLoad) {
  host.sessionFlags = Bit(1) | Bit(10);
  host.hostState = 14;
  // Bit 4 means asked to unload and bit 5 unloaded. Station 3 has neither, so it does not hold the
  // others back, yet it is sent from the lobby to the load with them.
  host.players = {{kHost, 14, Bit(4) | Bit(5)}, {kClient, 14, Bit(4)}, {kOther, 6}};
  flow.OnStep(kHost, 14);
  EXPECT_TRUE(host.grants.empty()) << "the client is still unloading";
  host.Player(kClient).flags |= Bit(5);
  flow.OnStep(kClient, 14);
  EXPECT_EQ(host.steps, "reset swap ");
  EXPECT_EQ(host.sessionFlags, Bit(1)) << "a ranked match reopens its level load";
  EXPECT_EQ(host.grants, (std::vector<Grant>{{kHost, 7, 0}, {kClient, 7, 0}, {kOther, 7, 0}}));
}

TEST_F(FlowFixture, AfterALevelEveryoneUnloadedGoesBackToTheLobbyWithAMapVote) {
  // With session bit 11 set and bit 1 absent, the players at 14 go to 6 rather than 7. Station 3
  // is at 6 already and gets no grant.
  host.sessionFlags = Bit(10) | Bit(11);
  host.players = {{kHost, 14, Bit(4) | Bit(5)}, {kClient, 14, Bit(4) | Bit(5)}, {kOther, 6}};
  flow.OnStep(kClient, 14);
  EXPECT_EQ(host.steps, "reset swap mapvote shuffle ");
  EXPECT_EQ(host.sessionFlags, Bit(11));
  EXPECT_EQ(host.grants, (std::vector<Grant>{{kHost, 6, 0}, {kClient, 6, 0}}));
}

TEST_F(FlowFixture, ResetIntrosMovesInGamePlayersAndTheirReportRestartsTheMatch) {
  host.players = {{kHost, 9}, {kClient, 9}};
  flow.ResetIntros();
  EXPECT_EQ(host.grants, (std::vector<Grant>{{kHost, 10, 0}, {kClient, 10, 0}}));
  host.grants.clear();
  // Both players have loaded flags again, so the client's report alone is enough to restart the
  // match for both at 1000 + 300.
  host.players = {{kHost, 10, Bit(2) | Bit(3)}, {kClient, 10, Bit(2) | Bit(3)}};
  flow.OnStep(kClient, 10);
  EXPECT_EQ(host.grants, (std::vector<Grant>{{kHost, 9, 1300}, {kClient, 9, 1300}}));
}

}  // namespace
}  // namespace machine_test
