/*
 * Checks how ScoreTables turns the participants of a match into ranked rows, team sums and the
 * value lists sent to the panel. MakeSession fills the fake match service, a test then bends
 * single participants, and Build reads them and sorts for one mode. A change made to match_ after
 * a Build needs another Build before it can show in the tables. Expected numbers come from the
 * plain series MakeSession lays out: kills rise with the slot and scores fall with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/menus/scores/ScoreTables.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/menus/multiplayer/ScriptedProfiles.h"

namespace zyn::test {
namespace {

constexpr int32_t kTeamA = 4, kTeamB = 5;
constexpr int32_t kScoreMode = 3;

// A session of `count` players split over teams 4 and 5, the local player the first of team 5.
class ScoreTablesTest : public ::testing::Test {
 protected:
  // Appends to match_.participants without emptying it, so a test that calls it again must assign
  // a fresh FakeUiMatchServices first. Slot 3, for example, becomes user 1003 of team 5 with 3
  // kills and 97 points.
  void MakeSession(uint32_t count) {
    match_.teamRecords = {{kTeamA, 0, 30, 50, 0.6f, 0, "objA", "iconA", "sideA1", "sideA2"},
                          {kTeamB, 1, 20, 50, 0.4f, 0, "objB", "iconB", "sideB1", "sideB2"}};
    match_.team = kTeamB;
    // Sized before the loop because the participants keep raw c_str() pointers: growing the vector
    // later could move the strings and leave those pointers dangling.
    names_.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
      names_[i] = "player " + std::to_string(i);
      ScoreParticipant p;
      p.slot = static_cast<uint8_t>(i);
      p.userId = 1000 + i;
      p.team = i % 2 == 0 ? kTeamA : kTeamB;
      p.name = names_[i].c_str();
      p.kills = static_cast<int32_t>(i);
      p.deaths = 1;
      p.salvage = 10;
      p.score = static_cast<int32_t>(100 - i);
      p.experience = 50;
      p.experienceAtStart = 20;
      p.sessionState = ScoreTables::kPlayingState;
      p.ownedHere = i == 1;
      match_.participants.push_back(p);
    }
  }
  void Build(int32_t mode = kScoreMode) {
    tables_.Build(match_, profiles_, ScoreTables::IncludeShownPlayer, mode);
    tables_.Sort(mode);
  }
  // Keeps the row order, so one comparison checks both who got a row and how the rows were sorted.
  std::vector<int> Slots() const {
    std::vector<int> slots;
    for (const ScoreRow& row : tables_.Rows()) slots.push_back(row.slot);
    return slots;
  }
  std::vector<int> Positions() const {
    std::vector<int> positions;
    for (const ScoreRow& row : tables_.Rows()) positions.push_back(row.position);
    return positions;
  }

  FakeUiMatchServices match_;
  ScriptedProfiles profiles_;
  std::vector<std::string> names_;
  ScoreTables tables_;
};

TEST_F(ScoreTablesTest, SessionsOfFourEightAndTwentyFourListEveryShownPlayerWithTheLocalTeamFirst) {
  for (uint32_t count : {4u, 8u, 24u}) {
    match_ = FakeUiMatchServices();
    tables_ = ScoreTables();
    names_.clear();
    MakeSession(count);
    Build();
    ASSERT_EQ(tables_.Rows().size(), count);
    ASSERT_EQ(tables_.Teams().size(), 2u);
    EXPECT_EQ(tables_.Teams()[0].record.teamId, kTeamB) << count;
    // Kills run from 0 to count - 1, so both teams together have 6 with four players and 276 with
    // twenty-four.
    EXPECT_EQ(tables_.Teams()[0].killsTotal + tables_.Teams()[1].killsTotal,
              static_cast<int32_t>(count * (count - 1) / 2));
    // Each player gains 50 - 20 = 30 and half of them are in team 5, which gives 60, 120 and 360.
    EXPECT_EQ(tables_.Teams()[0].experienceTotal, static_cast<int32_t>(count / 2 * 30));
    EXPECT_EQ(tables_.LocalTeam(), kTeamB);
    // Slot 0 is in team 4 and still leads: the local team goes first in Teams(), while the rows
    // are ordered by score across both teams.
    EXPECT_EQ(tables_.Rows().front().slot, 0);  // the best score
  }
}

TEST_F(ScoreTablesTest, OnlyPlayingOrFinishedPlayersNotLeftOutGetARow) {
  MakeSession(6);
  match_.participants[0].sessionState = 8;                            // still loading
  match_.participants[2].sessionState = ScoreTables::kRoundEndState;  // shown
  match_.participants[3].sessionState = ScoreTables::kMatchEndState;  // shown
  match_.participants[4].flags = 1u << ScoreTables::kLeftOutFlag;     // left out
  Build();
  EXPECT_EQ(Slots(), (std::vector<int>{1, 2, 3, 5}));
}

TEST_F(ScoreTablesTest, RanksFollowTheModeAndTiesShareARank) {
  struct Case {
    const char* what;
    int32_t mode;
    std::vector<int> kills, deaths, scores, secondary, winners;
    // Indexed by row after sorting, whereas the lists above are indexed by slot.
    std::vector<int> slots, positions;
  };
  // In the first case slot 1 leads with 9, slot 2 beats the other fives on its secondary score of
  // 3, and slots 0 and 3 tie on 5 and 1, so both are third. In mode 11 the winner flag outranks
  // kills, then more kills and fewer deaths decide. A shared rank uses up places: two rows at rank
  // 1 are followed by rank 3.
  const Case cases[] = {
      {"score then secondary",
       kScoreMode,
       {0, 0, 0, 0},
       {0, 0, 0, 0},
       {5, 9, 5, 5},
       {1, 0, 3, 1},
       {0, 0, 0, 0},
       {1, 2, 0, 3},
       {1, 2, 3, 3}},
      {"free-for-all winner first with fewer kills",
       11,
       {9, 1, 5, 5},
       {0, 0, 2, 1},
       {0, 0, 0, 0},
       {0, 0, 0, 0},
       {0, 1, 0, 0},
       {1, 0, 3, 2},
       {1, 2, 3, 4}},
      {"free-for-all equal kills and deaths share",
       11,
       {3, 3, 3, 1},
       {1, 1, 2, 0},
       {0, 0, 0, 0},
       {0, 0, 0, 0},
       {0, 0, 0, 0},
       {0, 1, 2, 3},
       {1, 1, 3, 4}},
      {"every score equal",
       kScoreMode,
       {0, 0, 0, 0},
       {0, 0, 0, 0},
       {7, 7, 7, 7},
       {0, 0, 0, 0},
       {0, 0, 0, 0},
       {0, 1, 2, 3},
       {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    // tables_ is carried over from the case before, so expecting exactly four rows also checks
    // that Build replaces the old ones.
    match_ = FakeUiMatchServices();
    names_.clear();
    MakeSession(4);
    for (size_t i = 0; i < 4; ++i) {
      ScoreParticipant& p = match_.participants[i];
      p.kills = c.kills[i];
      p.deaths = c.deaths[i];
      p.score = c.scores[i];
      p.secondaryScore = c.secondary[i];
      p.flags = c.winners[i] != 0 ? 1u << ScoreTables::kWinnerFlag : 0u;
    }
    Build(c.mode);
    EXPECT_EQ(Slots(), c.slots) << c.what;
    EXPECT_EQ(Positions(), c.positions) << c.what;
  }
}

TEST_F(ScoreTablesTest, RowsReadFlagsOutcomeMutesAndNeverLoseExperience) {
  MakeSession(4);
  match_.participants[0].flags = 1u << ScoreTables::kReadyFlag;
  match_.participants[0].roundOutcome = ScoreTables::kOutcomeWin;
  match_.participants[0].experience = 5;  // below the start: nothing gained
  match_.participants[1].roundOutcome = 2;
  match_.participants[1].characterImageId = 77;
  match_.participants[2].characterImageId = 88;  // not local: not shown
  profiles_.muted = {1000, 1001, 1002};
  Build();
  const ScoreRow* first = tables_.FindRow(0);
  const ScoreRow* local = tables_.FindRow(1);
  const ScoreRow* other = tables_.FindRow(2);
  ASSERT_TRUE(first && local && other);
  EXPECT_TRUE(first->isReady);
  EXPECT_TRUE(first->wonRound);
  EXPECT_EQ(first->experienceGained, 0);
  EXPECT_TRUE(first->isMuted);
  EXPECT_FALSE(local->isMuted);  // the local row is never muted
  EXPECT_EQ(local->characterImageId, 77);
  EXPECT_EQ(other->characterImageId, 0);
  EXPECT_EQ(tables_.LocalOutcome(), 2);

  match_.localUserIndex = false;  // mutes are only read with a local user
  Build();
  // Looked up again because first was taken before the second Build and may no longer point at a
  // current row.
  EXPECT_FALSE(tables_.FindRow(0)->isMuted);
}

TEST_F(ScoreTablesTest, WithoutALocalPlayerTheTeamsStayUnmarked) {
  MakeSession(4);
  // match_.team still says 5 here, so the expected kNoTeam shows that the local team is taken from
  // the participant with ownedHere set.
  match_.participants[1].ownedHere = false;
  Build();
  tables_.NameTeams("mine", "theirs");
  EXPECT_EQ(tables_.LocalOutcome(), 0);
  EXPECT_EQ(tables_.LocalTeam(), UiMatchServices::kNoTeam);
  EXPECT_EQ(tables_.Teams()[0].name, "theirs");
  EXPECT_EQ(tables_.Teams()[1].name, "theirs");
}

TEST_F(ScoreTablesTest, PlayersLeavingAndJoiningKeepTheRanksAndTeamSums) {
  MakeSession(4);
  Build();
  EXPECT_TRUE(tables_.RemoveRow(0));
  EXPECT_FALSE(tables_.RemoveRow(0));
  // Sorting again closes the gap: slots 1, 2 and 3 move up from ranks 2, 3 and 4.
  tables_.Sort(kScoreMode);
  EXPECT_EQ(Positions(), (std::vector<int>{1, 2, 3}));
  ScoreRow joined = ScoreTables::MakeRow(match_.participants[0], profiles_, true);
  joined.slot = 9;
  joined.score = 1000;
  tables_.AddRow(joined);
  tables_.Sort(kScoreMode);
  EXPECT_EQ(Slots(), (std::vector<int>{9, 1, 2, 3}));
  // A player changing team is read again with the rest.
  match_.participants[3].team = kTeamA;
  Build();
  // Team 4 stands second, behind the local team, and now holds slots 0, 2 and 3.
  EXPECT_EQ(tables_.Teams()[1].killsTotal, 0 + 2 + 3);
}

TEST_F(ScoreTablesTest, TeamInfoSendsRoundsPastTheTablesAsZeroAndFalse) {
  MakeSession(2);
  // One list per team index, with one round recorded for index 0 and two for index 1, both short
  // of the three rounds played.
  match_.roundScores = {{3.0f}, {1.0f, 2.0f}};
  match_.roundWins = {{1}, {0, 1}};
  match_.roundsPlayed = 3;
  match_.roundWinners = {0, 1};
  match_.winnerListOpen = true;
  Build();
  tables_.NameTeams("mine", "theirs");
  std::vector<flashkit::Value> values;
  tables_.AppendTeamInfo(kScoreMode, match_.roundsPlayed, &values);
  ASSERT_EQ(values.size(), 2u + 2u * (12u + 3u + 3u));
  EXPECT_EQ(values[0].GetNumber(), 2);
  EXPECT_EQ(values[1].GetNumber(), 3);
  // Team 5 (index 1, the local team) first: the current entry is the one before the open one.
  EXPECT_EQ(values[2].GetNumber(), kTeamB);
  EXPECT_EQ(std::string(values[3].GetString()), "mine");
  EXPECT_EQ(values[4].GetNumber(), 0);  // current entry is team index 0
  EXPECT_EQ(values[5].GetNumber(), 1);  // open entry is team index 1
  // Team 5's rounds start behind the 2 header values and its 12 fixed ones: 14 to 16 hold the
  // scores 1, 2 and 0, and 17 to 19 the wins false, true and false.
  const size_t rounds = 2 + 12;
  EXPECT_EQ(values[rounds].GetNumber(), 1.0);
  EXPECT_EQ(values[rounds + 2].GetNumber(), 0.0);
  EXPECT_FALSE(values[rounds + 3].GetBool());
  EXPECT_TRUE(values[rounds + 4].GetBool());
  EXPECT_FALSE(values[rounds + 5].GetBool());
  // Team 4 is marked as the current round's team.
  EXPECT_EQ(values[2 + 18 + 2].GetNumber(), 1);
}

TEST_F(ScoreTablesTest, ModeColumnsAndSideTextsFollowTheMode) {
  MakeSession(2);
  match_.participants[0].modeTally = 7;
  match_.participants[1].downedEnemies = 4;
  Build();
  const ScoreRow& a = *tables_.FindRow(0);
  const ScoreRow& b = *tables_.FindRow(1);
  EXPECT_EQ(ScoreTables::ModeColumn(2, a), 7);
  // Slot 1 has 1 kill, so the 4 must come from downedEnemies.
  EXPECT_EQ(ScoreTables::ModeColumn(6, b), 4);
  EXPECT_EQ(ScoreTables::ModeColumn(6, a), a.kills);
  std::vector<flashkit::Value> values;
  // With no rounds a team takes just its 12 fixed values, so the second team starts at 2 + 12.
  tables_.AppendTeamInfo(6, 0, &values);
  EXPECT_EQ(std::string(values[2 + 10].GetString()), "sideB2");  // team 5 first, swapped
  EXPECT_EQ(std::string(values[2 + 12 + 10].GetString()), "sideA1");
  values.clear();
  tables_.AppendPlayerTable(kScoreMode, &values);
  ASSERT_EQ(values.size(), 2u + 2u * ScoreRow::kPanelValues);
  EXPECT_EQ(values[1].GetNumber(), 19);
  EXPECT_EQ(std::string(values[2 + 3].GetString()), "player 0");
  values.clear();
  ScoreTables::AppendRowUpdate(a, kScoreMode, &values);
  EXPECT_EQ(values.size(), 12u);
}

}  // namespace
}  // namespace zyn::test
