// Game teams: 4 and 5 keep scores of their own, every other number shares team 0's.
#include "game/shell/scripts/values/GameTeamNatives.h"

#include <gtest/gtest.h>

namespace test {
namespace {

// Indexes the table directly, so here a native's place in the span is its number. One argument
// word is passed even to natives that read none, and -99 remains if nothing is written.
int32_t TeamCall(int32_t team, uint16_t position, int32_t argument = 0) {
  int32_t result = -99;
  const uint32_t word = static_cast<uint32_t>(argument);
  GameTeamNatives()[position].thunk(&team, 1, &word, &result);
  return result;
}

class GameTeamNativesTest : public ::testing::Test {
 protected:
  // The scores live outside the fixture, so they are reset on both sides of each test.
  GameTeamNativesTest() { ResetGameTeams(); }
  ~GameTeamNativesTest() override { ResetGameTeams(); }
};

TEST_F(GameTeamNativesTest, NumbersWithoutARecordShareTeamZeros) {
  TeamCall(7, 2, 40);
  EXPECT_EQ(TeamCall(0, 1), 40) << "team 7 wrote team 0's score";
  TeamCall(4, 2, 5);
  TeamCall(4, 3, 3);
  // Position 2 sets the score and 3 adds to it: 5 + 3 = 8.
  EXPECT_EQ(TeamCall(4, 1), 8);
  EXPECT_EQ(TeamCall(5, 1), 0);
  // A negative number has no record either, so it reads the 40 that team 7 wrote.
  EXPECT_EQ(TeamCall(-3, 1), 40);
  TeamCall(5, 2, 2147483647);
  TeamCall(5, 3, 1);
  EXPECT_EQ(TeamCall(5, 1), -2147483647 - 1) << "the score word wraps";
}

TEST_F(GameTeamNativesTest, TheNumberAndWhetherItNamesATeam) {
  struct Case {
    int32_t team;
    int32_t isTeam;
  };
  // Team 7 counts as a team although it shares team 0's score; 0 itself does not.
  for (const Case& c : {Case{0, 0}, Case{4, 1}, Case{7, 1}}) {
    int32_t is = 0;
    int32_t team = c.team;
    GameTeamNatives()[0].thunk(&team, 0, nullptr, &is);
    EXPECT_EQ(is & 0xFF, c.isTeam) << c.team;
    EXPECT_EQ(TeamCall(c.team, 5), c.team);
    EXPECT_EQ(TeamCall(c.team, 4), 0) << "no player is filed into a team";
  }
}

}  // namespace
}  // namespace test
