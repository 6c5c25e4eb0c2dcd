// The score indicator's ranks (ties share a rank, with or without goals) and shown order (the
// local entry first, or kept in rank order and forced into the last shown row).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/hud/ScoreRanking.h"

namespace zyn::test {
namespace {

ScoreEntry Entry(const char* name, int32_t score, int32_t goal = ScoreEntry::kNoGoal, bool local = false) {
  ScoreEntry entry;
  entry.name = name;
  entry.score = score;
  entry.goal = goal;
  entry.local = local;
  entry.present = true;
  entry.ComputeProgress();
  return entry;
}

std::string Names(const std::vector<ScoreEntry>& entries) {
  std::string names;
  for (const ScoreEntry& entry : entries) names += entry.name + std::to_string(entry.rank) + " ";
  return names;
}

TEST(ScoreRankingTest, EqualScoresWithoutGoalsShareARank) {
  std::vector<ScoreEntry> entries = {Entry("c", 5), Entry("a", 10), Entry("b", 10)};
  RankScoreEntries(entries);
  OrderShownScoreEntries(entries, true, 3);
  EXPECT_EQ(Names(entries), "a1 b1 c3 ");
}

TEST(ScoreRankingTest, WithGoalsProgressRanksAndEqualProgressTies) {
  // 5 of 10 and 10 of 20 tie; 9 of 10 leads though its score is lower than 10.
  std::vector<ScoreEntry> entries = {Entry("half", 5, 10), Entry("also", 10, 20), Entry("most", 9, 10)};
  RankScoreEntries(entries);
  OrderShownScoreEntries(entries, true, 3);
  EXPECT_EQ(Names(entries), "most1 half2 also2 ");
  EXPECT_FLOAT_EQ(entries[0].progress, 0.9f);
  // One goal missing: the scores decide that pair.
  std::vector<ScoreEntry> mixed = {Entry("goal", 9, 10), Entry("none", 12)};
  RankScoreEntries(mixed);
  EXPECT_EQ(mixed[0].rank, 2u);
  EXPECT_EQ(mixed[1].rank, 1u);
  EXPECT_FLOAT_EQ(mixed[1].progress, 0.0f);
}

TEST(ScoreRankingTest, TheLocalEntryLeadsUnlessKeptInRankOrder) {
  std::vector<ScoreEntry> entries = {Entry("a", 30), Entry("b", 20), Entry("me", 1, ScoreEntry::kNoGoal, true),
                                     Entry("c", 10)};
  RankScoreEntries(entries);
  std::vector<ScoreEntry> first = entries;
  OrderShownScoreEntries(first, false, 2);
  EXPECT_EQ(Names(first), "me4 a1 b2 c3 ");
  // Ranked below the two shown rows, she takes the last of them; the rest move down.
  OrderShownScoreEntries(entries, true, 2);
  EXPECT_EQ(Names(entries), "a1 me4 b2 c3 ");
  // Inside the shown rows she stays where her rank puts her.
  std::vector<ScoreEntry> inside = {Entry("a", 30), Entry("me", 20, ScoreEntry::kNoGoal, true), Entry("c", 10)};
  RankScoreEntries(inside);
  OrderShownScoreEntries(inside, true, 2);
  EXPECT_EQ(Names(inside), "a1 me2 c3 ");
}

}  // namespace
}  // namespace zyn::test
