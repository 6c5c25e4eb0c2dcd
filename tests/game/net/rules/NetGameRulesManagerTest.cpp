// The game-rules manager over one host: the round cycle with and without rules, the match
// length and the match's end (early wins, equal wins, not enough players, entries that name
// no team), events outside a running round, a client that mirrors the host, the options and
// mutators copied from the rules object, and the results of a round.

#include "game/net/rules/NetGameRulesManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "game/net/rules/GameRule.h"
#include "tests/game/net/rules/RulesTestWorld.h"

namespace rules_test {
namespace {

using zyn::GameRulesManager;
using zyn::MatchRound;
using zyn::RoundEndReason;

// The tests advance the world with Update, RunFor and RunUntil, then compare the manager's state,
// the net rules object and the order of the calls recorded in `flow.calls`.
class NetGameRulesManagerTest : public ::testing::Test, public RulesTestWorld {};

TEST_F(NetGameRulesManagerTest, RulesThatEnableNothingStillRunTheRoundCycle) {
  settings.endOfRoundPauseSeconds = 5;
  Apply();
  EXPECT_EQ(manager.GetActiveRuleCount(), 0u);
  EXPECT_EQ(manager.GetRoundCount(), 1u) << "the default match length";
  // The host needs no request to leave idle: being in game is enough for one update to move both
  // its own state and the replicated next state to pre-round.
  manager.Update();
  EXPECT_EQ(manager.GetRoundState(), MatchRound::kPreRound) << "the host in game asks for the lock";
  EXPECT_EQ(rules->GetNextState(), MatchRound::kPreRound);
  // The two steps bracket the length of the lock: still held after 2800 ms, over after 200 ms
  // more.
  RunFor(2800);
  EXPECT_EQ(manager.GetRoundState(), MatchRound::kPreRound) << "2.9 s of lock";
  RunFor(200);
  EXPECT_EQ(manager.GetRoundState(), MatchRound::kSynchronised);
  ASSERT_TRUE(RunUntil(MatchRound::kRunning));
  const uint64_t started = net.now;
  EXPECT_EQ(rules->GetStartTime(), started);
  EXPECT_GE(started, 1000u + 2900u + 3000u) << "the 3000 ms countdown follows the lock";

  // The request alone changes nothing yet; the update after it ends the round. Winners are stored
  // as team indices, so team B appears as 1, and the end of the match appends the match's winner
  // to the same list.
  manager.EndRoundByLevelLogic(kTeamB);
  manager.Update();
  EXPECT_EQ(manager.GetRoundState(), MatchRound::kEnded);
  EXPECT_EQ(rules->GetCompletionReason(), RoundEndReason::kLevelLogic);
  EXPECT_EQ(rules->GetCurrentRound(), 1u);
  EXPECT_TRUE(rules->HasMatchEnded()) << "one round of one";
  EXPECT_EQ(rules->GetRoundWinners(), (std::vector<int32_t>{1, 1})) << "the round's winner, then the match's";
  ASSERT_TRUE(RunUntil(MatchRound::kNext));
  EXPECT_GE(net.now - rules->GetEndTime(), 5000u) << "the record's pause";
  EXPECT_EQ(rules->GetCurrentRound(), 0u) << "a new match starts";
  // Leaving the game takes the manager out of the finished round in two updates. The single round
  // was also the last, so the calls hold "end level" and no "end round".
  net.state = 13;
  manager.Update();  // asks for idle
  manager.Update();
  EXPECT_EQ(manager.GetRoundState(), MatchRound::kIdle);
  EXPECT_EQ(flow.calls, (std::vector<std::string>{"lock", "unlock", "end level"}));
}

TEST_F(NetGameRulesManagerTest, TheMatchLengthOptionGivesRoundsAndRoundsToWin) {
  struct Case {
    uint32_t kind;
    int32_t value;
    uint32_t rounds;
    uint32_t toWin;
  };
  // A choice c from 0 to 2 gives 2c + 3 rounds and c + 2 to win, a majority: choice 1 means five
  // rounds and three wins. Where the rounds to win are 0, no early win is possible and all rounds
  // are played.
  const Case cases[] = {
      {zyn::RulesOptionDescriptor::kMatchLengthChoice, 0, 3, 2},
      {zyn::RulesOptionDescriptor::kMatchLengthChoice, 1, 5, 3},
      {zyn::RulesOptionDescriptor::kMatchLengthChoice, 2, 7, 4},
      {zyn::RulesOptionDescriptor::kMatchLengthChoice, 3, 1, 0},   // no such choice: the defaults
      {zyn::RulesOptionDescriptor::kMatchLengthChoice, -1, 1, 0},
      {zyn::RulesOptionDescriptor::kPlainValue, 4, 4, 0},
      {7, 4, 1, 0},                                                // another kind: the defaults
  };
  for (const Case& c : cases) {
    UseOptions({c.value});
    // Set after UseOptions, which leaves its options as plain values, and before Apply, which
    // works out the match length.
    g_rulesData.options[0].kind = c.kind;
    settings.matchLengthOption = 0;
    Apply();
    EXPECT_EQ(manager.GetRoundCount(), c.rounds) << c.kind << " " << c.value;
    EXPECT_EQ(manager.GetRoundsToWin(), c.toWin) << c.kind << " " << c.value;
  }
  // The last option list is still in place, so the single round comes from the match length naming
  // no option, not from a lack of options.
  settings.matchLengthOption = zyn::GameRulesComponent::kNoOption;
  Apply();
  EXPECT_EQ(manager.GetRoundCount(), 1u);
}

TEST_F(NetGameRulesManagerTest, TheMatchEndsOnRoundsWonOrWhenNoRoundsAreLeft) {
  struct Case {
    const char* what;
    int32_t choice;  ///< of the match-length option; -1 for the plain count below
    uint32_t plainRounds;
    std::vector<int32_t> winners;
    uint8_t reason;
    bool over;
    int32_t winner;
  };
  // Choice 1 is five rounds with three to win. At {0, 0, 1} team 1 has one win and two rounds
  // left, so it can still reach three and the match goes on. At {0, 0, -1, -1} it has none and one
  // round left, so it cannot pass team 0's two and the match is over. Entries that are no team
  // index use up a round but count for nobody.
  const Case cases[] = {
      {"three wins of five", 1, 0, {0, 0, 0}, 1, true, 0},
      {"the runner-up can still catch up", 1, 0, {0, 0, 1}, 1, false, -1},
      {"two apiece, one left", 1, 0, {0, 0, 1, 1}, 1, false, -1},
      {"the runner-up cannot catch up", 1, 0, {0, 0, -1, -1}, 1, true, 0},
      {"the fifth round decides", 1, 0, {0, 1, 0, 1, 1}, 1, true, 1},
      {"equal wins after the last round", -1, 2, {0, 1}, 1, true, -1},
      {"player wins count for no team", -1, 2, {-1, -1}, 1, true, -1},
      {"not enough players ends it at once", 1, 0, {0}, 6, true, 0},
      {"entries outside the teams count for nobody", -1, 3, {7, 1, -5}, 1, true, 1},
      {"rounds left and no rounds to win", -1, 3, {0, 0}, 1, false, -1},
  };
  for (const Case& c : cases) {
    if (c.choice >= 0) {
      UseOptions({c.choice});
      g_rulesData.options[0].kind = zyn::RulesOptionDescriptor::kMatchLengthChoice;
    } else {
      UseOptions({static_cast<int32_t>(c.plainRounds)});
    }
    settings.matchLengthOption = 0;
    Apply();
    // The rules object lives through the whole loop, so the winners of the case before would
    // otherwise be counted again.
    rules->ClearRoundWinners();
    for (int32_t winner : c.winners) rules->AddRoundWinner(winner);
    // A played round leaves one winner entry, so the number of entries is also the number of
    // rounds played, from which the rounds left follow.
    rules->SetCurrentRound(static_cast<uint8_t>(c.winners.size()));
    rules->SetCompletionReason(c.reason);
    // 99 is neither a team index nor -1, so the check below also proves that IsMatchOver writes
    // the winner when the match is not over.
    int32_t winner = 99;
    EXPECT_EQ(manager.IsMatchOver(winner), c.over) << c.what;
    EXPECT_EQ(winner, c.winner) << c.what;
  }
}

// Five plain rounds with one played would normally go on, since no rounds to win are set. The
// forfeit ends the match at once and gives it to the last entry in the winners' list.
TEST_F(NetGameRulesManagerTest, AForfeitGivesTheMatchToTheLastRoundsWinner) {
  UseOptions({5});
  settings.matchLengthOption = 0;
  Apply();
  rules->AddRoundWinner(1);
  rules->SetCurrentRound(1);
  rules->SetCompletionReason(RoundEndReason::kForfeit);
  int32_t winner = -1;
  EXPECT_TRUE(manager.IsMatchOver(winner));
  EXPECT_EQ(winner, 1);
}

TEST_F(NetGameRulesManagerTest, AMatchOfSeveralRoundsGoesToTheEndOfEachRoundThenTheLevel) {
  // Choice 0 is three rounds with two to win, so team A's second win ends the match and the third
  // round is never played.
  UseOptions({0});
  g_rulesData.options[0].kind = zyn::RulesOptionDescriptor::kMatchLengthChoice;
  settings.matchLengthOption = 0;
  Apply();
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(RunUntil(MatchRound::kRunning)) << round;
    manager.EndRoundByLevelLogic(kTeamA);
    ASSERT_TRUE(RunUntil(MatchRound::kNext)) << round;
    // The manager moves on from a finished round only once the game has been left. Setting the
    // state back afterwards lets the next round lock and start again.
    net.state = 12;
    manager.Update();
    net.state = kInGame;
  }
  EXPECT_TRUE(rules->HasMatchEnded()) << "two of three won";
  // Two entries are the rounds and the third is the match's winner, added when the match ended.
  EXPECT_EQ(rules->GetRoundWinners(), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(flow.calls, (std::vector<std::string>{"lock", "unlock", "end round", "lock", "unlock", "end level"}));
}

TEST_F(NetGameRulesManagerTest, BeforeTheLastRoundTheTeamWithTheBestScoresIsPutToTheVote) {
  struct Case {
    std::vector<std::vector<float>> rounds;
    std::vector<std::string> votes;  ///< the calls that may follow the round's end
  };
  // The scores are summed by team over the recorded rounds. In the second case team 0 has 0.5 +
  // 0.1 = 0.6 and team 1 has 0.1 + 0.3 = 0.4, so the vote is for team 0, although team 1 did
  // better in the latest round. Equal sums may give either team.
  const Case cases[] = {
      {{{0.2f, 0.9f}}, {"vote 1"}},
      {{{0.5f, 0.1f}, {0.1f, 0.3f}}, {"vote 0"}},
      {{{0.4f}}, {"vote 0"}},                        // a short record counts for the teams it holds
      {{{0.5f, 0.5f}}, {"vote 0", "vote 1"}},        // equal sums: a team drawn
      {{}, {"vote 0", "vote 1"}},
  };
  for (const Case& c : cases) {
    // Two rounds, so the end of the first is the moment just before the last one.
    UseOptions({2});
    settings.matchLengthOption = 0;
    flow.teamVote = true;
    Apply();
    // The rules object is shared by the cases, so the records, the round number and the completion
    // reason are all put back before the next one starts.
    rules->ClearRoundInfos();
    for (const std::vector<float>& round : c.rounds) rules->AddRoundInfo(round);
    rules->SetCurrentRound(0);
    rules->SetCompletionReason(0);
    ASSERT_TRUE(RunUntil(MatchRound::kRunning));
    // Dropping the lock and unlock calls made so far leaves the vote as the one call expected from
    // the end of the round.
    flow.calls.clear();
    manager.EndRoundByLevelLogic(kTeamA);
    manager.Update();
    ASSERT_EQ(flow.calls.size(), 1u);
    EXPECT_NE(std::find(c.votes.begin(), c.votes.end(), flow.calls[0]), c.votes.end()) << flow.calls[0];
    ASSERT_TRUE(RunUntil(MatchRound::kNext));
    net.state = 12;
    RunFor(200);
    net.state = kInGame;
  }
}

TEST_F(NetGameRulesManagerTest, RotatingAfterARoundTakesTheModesNextRulesObjectWrappingAtTheEnd) {
  UseOptions({3});
  settings.matchLengthOption = 0;
  // The same object is listed twice because only the index matters here: it goes from 0 to 1 and
  // then wraps to 0. Three rounds keep the match open through both steps.
  flow.objects = {&g_rulesObject, &g_rulesObject};
  manager.SetRotationMode(zyn::NetGameRulesManager::kRotateAfterRound);
  Apply();
  for (uint8_t expected : {1, 0}) {
    ASSERT_TRUE(RunUntil(MatchRound::kRunning));
    manager.EndRoundByLevelLogic(kTeamA);
    ASSERT_TRUE(RunUntil(MatchRound::kNext));
    EXPECT_EQ(rules->GetGameRulesObjectIdx(), expected);
    net.state = 12;
    RunFor(200);
    net.state = kInGame;
  }
}

TEST_F(NetGameRulesManagerTest, ScoresChangedOutsideARunningRoundEndNothing) {
  UseTwoTeams(0);
  Apply();
  roster.Add(kTeamA, 3);
  zyn::NetPlayerInfo& scorer = *Info(1, kTeamA);
  // The target is 0, so a notice remembered from idle would end the round soon after its start.
  // Half a second of running shows that it was dropped, not kept for later.
  const zyn::StatsBatchNotice scored{false, 3, 0};
  manager.OnPlayerStatsChanged(scorer, scored);  // idle: no rule hears it
  ASSERT_TRUE(RunUntil(MatchRound::kRunning));
  RunFor(500);
  EXPECT_EQ(manager.GetRoundState(), MatchRound::kRunning);
  manager.OnPlayerKilledPlayer(nullptr, nullptr);  // reaches the rules, sends nothing
  manager.OnPlayerStatsChanged(scorer, scored);
  manager.Update();
  manager.Update();
  EXPECT_EQ(manager.GetRoundState(), MatchRound::kEnded) << "a target of 0 is reached at once";
  EXPECT_EQ(rules->GetCompletionReason(), RoundEndReason::kScoreLimit);
}

TEST_F(NetGameRulesManagerTest, AClientMirrorsTheHostsStateAndWritesNothing) {
  net.SetClient();
  // The client's copy of the host's object is bound by hand, and the test then plays the host by
  // writing the replicated next state into it.
  auto* copy = StoredDuplica<zyn::NetGameRules>(kRulesId, 2);
  manager.BindRulesObject(copy->GetHandle());
  Apply();
  manager.Update();
  EXPECT_EQ(manager.GetRoundState(), MatchRound::kIdle) << "only the host starts a round";
  // The client jumps from idle straight to running without the states between. That is why the
  // calls at the end hold an "unlock" but no "lock".
  copy->ds_StateInfo.m_eNextState = MatchRound::kRunning;
  manager.Update();
  EXPECT_EQ(manager.GetRoundState(), MatchRound::kRunning);
  EXPECT_EQ(copy->GetStartTime(), zyn::NetGameTimer::kUnset) << "the host's start time, not the client's";
  manager.EndRoundByLevelLogic(kTeamA);
  EXPECT_EQ(copy->GetNextState(), MatchRound::kRunning) << "a client's request goes nowhere";
  copy->ds_StateInfo.m_eNextState = MatchRound::kEnded;
  manager.Update();
  EXPECT_EQ(manager.GetRoundState(), MatchRound::kEnded);
  EXPECT_EQ(copy->GetCurrentRound(), 0u) << "the round count is the host's";
  EXPECT_TRUE(copy->GetRoundWinners().empty());
  EXPECT_EQ(flow.calls, (std::vector<std::string>{"unlock"}));
}

TEST_F(NetGameRulesManagerTest, TheQueriesAnswerOfflineFirstThenTheRulesOptions) {
  // Most options are set to 0 and a few to other values, so that each query's offline answer can
  // differ from its option: option F is 1 but reads false offline, and option E is 40 but reads 0.
  settings.optionA = 0;
  settings.optionB = 0;
  settings.optionC = 0;
  settings.optionD = 0;
  settings.optionF = 1;
  settings.optionH = 12;
  settings.optionE = 40;
  settings.optionG = 55.0f;
  g_rulesData.mutators[0] = 0xABCD;
  settings.mutators = g_rulesData.mutators;
  settings.mutatorCount = 1;
  settings.selfReviveLimit = 2;
  Apply();
  EXPECT_FALSE(manager.IsOfflineOrModeFlagSet());
  EXPECT_FALSE(manager.IsOptionBSet());
  EXPECT_FALSE(manager.IsOptionCSet());
  EXPECT_FALSE(manager.IsInstantDeathAllowed());
  EXPECT_TRUE(manager.IsOptionFSet());
  EXPECT_EQ(manager.GetOptionH(), 12);
  EXPECT_EQ(manager.GetOptionE(), 40);
  EXPECT_EQ(manager.GetOptionRatio(), 55.0f);
  EXPECT_TRUE(manager.IsMutatorActive(0xABCD));
  EXPECT_FALSE(manager.IsMutatorActive(0xABCE));
  EXPECT_EQ(manager.GetSelfReviveLimit(), zyn::kNoSelfReviveLimit) << "the limit's byte is not set";
  // No Apply() is needed here: the limit and the byte that puts it in force are read from the
  // settings at each query.
  settings.selfReviveLimitSet = 1;
  EXPECT_EQ(manager.GetSelfReviveLimit(), 2);
  net.SetOffline();
  EXPECT_TRUE(manager.IsOfflineOrModeFlagSet());
  EXPECT_TRUE(manager.IsOptionBSet());
  EXPECT_TRUE(manager.IsInstantDeathAllowed());
  EXPECT_FALSE(manager.IsOptionFSet());
  EXPECT_EQ(manager.GetOptionE(), 0);
  // The mutators were taken over from the settings, so removing the settings has to clear them as
  // well.
  manager.SetRules(nullptr);
  EXPECT_FALSE(manager.IsMutatorActive(0xABCD)) << "no settings, no mutators";
}

TEST_F(NetGameRulesManagerTest, TheSecondsLeftFollowTheTimedEndOnlyWhileTheRoundRuns) {
  Apply();
  EXPECT_EQ(manager.GetSecondsLeft(), std::numeric_limits<float>::infinity()) << "no timed end";
  ASSERT_TRUE(RunUntil(MatchRound::kRunning));
  // The end is given in milliseconds from now and read back in seconds: 90000 gives 90, and 30000
  // ms later 60 are left while the round's own length reads 30.
  manager.SetTimedGameplayEnd(90000);
  EXPECT_FLOAT_EQ(manager.GetSecondsLeft(), 90.0f);
  RunFor(30000);
  EXPECT_FLOAT_EQ(manager.GetSecondsLeft(), 60.0f);
  EXPECT_EQ(manager.GetRoundSeconds(), 30u);
  manager.EndRoundByLevelLogic(kTeamA);
  manager.Update();
  EXPECT_EQ(manager.GetSecondsLeft(), 0.0f) << "outside a running round";
  // The clock runs on for two seconds after the end, yet the length stays at 30 because it is
  // measured to the round's end and not to the present.
  RunFor(2000);
  EXPECT_EQ(manager.GetRoundSeconds(), 30u) << "the last round's length once it ended";
}

TEST_F(NetGameRulesManagerTest, ALostRulesObjectStartsTheRoundOver) {
  Apply();
  ASSERT_TRUE(RunUntil(MatchRound::kRunning));
  // Binding a null handle in the middle of a round has to reset the state as well as the binding.
  // The queries that read the rules object then answer 0 instead of following a handle that leads
  // nowhere.
  manager.BindRulesObject(Corvane::DOHandle());
  EXPECT_EQ(manager.GetRoundState(), MatchRound::kIdle);
  EXPECT_FALSE(manager.HasRulesObject());
  EXPECT_EQ(manager.GetCurrentRound(), 0u);
  EXPECT_EQ(manager.GetOverrideValue(0), 0);
}

}  // namespace
}  // namespace rules_test
