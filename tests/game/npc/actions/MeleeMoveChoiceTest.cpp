// The melee move choice: the band of the usable moves, the rules a move must meet, near
// misses, follow-ups, the per-NPC disabled moves and a table with every move off.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random/Random.h"
#include "game/npc/actions/MeleeMoveChoice.h"

namespace test {
namespace {

// Value initialisation leaves the fields not set here at zero, including the follow-up table, so a
// move starts without follow-ups. The angle limits are the same for all moves; flags and distance
// band tell them apart.
NpcMeleeMove MakeMove(uint32_t flags, float nearEnd, float farEnd) {
  NpcMeleeMove m{};
  m.moveFlags = flags;
  m.request = 100;
  m.minDistance = nearEnd;
  m.maxDistance = farEnd;
  m.minFacing = 0.0f;
  m.maxFacing = 45.0f;
  m.minElevation = -30.0f;
  m.maxElevation = 30.0f;
  m.minSideAngle = 0.0f;
  m.maxSideAngle = 180.0f;
  m.rushReach = 0.5f;
  return m;
}

// Static storage: the table's references are 32-bit words.
NpcMeleeFollowUp gMeleeFollowUps[2];
// The bands of moves 0 and 1 leave a gap from 150 to 200, move 2 lies inside move 0's band, and
// move 3 starts where move 1 ends. The tests pick distances by this layout.
NpcMeleeMove gMeleeMoves[4];

class MeleeMoveChoiceTest : public ::testing::Test {
 protected:
  // The tables are global and some tests change flags or follow-ups, so each test's new fixture
  // rebuilds them in full.
  MeleeMoveChoiceTest() {
    gMeleeMoves[0] = MakeMove(0, 50.0f, 150.0f);
    gMeleeMoves[1] = MakeMove(0, 200.0f, 300.0f);
    gMeleeMoves[2] = MakeMove(NpcMeleeMove::kCooldown, 60.0f, 120.0f);
    gMeleeMoves[3] = MakeMove(NpcMeleeMove::kCounter, 300.0f, 500.0f);
    gMeleeFollowUps[0] = {0, 200, 10.0f, 40.0f};
    gMeleeFollowUps[1] = {NpcMeleeFollowUp::kNotFacingSquad, 201, 10.0f, 40.0f};
    // Set after MakeMove, which would otherwise overwrite the count and the reference with zeros.
    gMeleeMoves[0].followUpCount = 2;
    gMeleeMoves[0].followUps = gMeleeFollowUps;
    melee.meleeMoveCount = 4;
    melee.meleeMoves = gMeleeMoves;
  }
  // Bit i of the mask switches move i off for this NPC, so 0b0100 removes move 2.
  int32_t Choose(uint64_t mask = 0) { return ChooseMeleeMove(melee, s, mask); }

  NpcMeleeBlock melee{};
  MeleeSituation s;
};

TEST_F(MeleeMoveChoiceTest, TheBandCoversTheMovesUsableNow) {
  MeleeBand band = ComputeMeleeBand(melee, s, 0);
  ASSERT_TRUE(band.valid);
  EXPECT_FLOAT_EQ(band.nearEnd, 50.0f);
  // Moves 0 and 1 span 50 to 300 together, and the gap between them does not show in the band.
  EXPECT_FLOAT_EQ(band.farEnd, 300.0f) << "no counter move against a walking target";
  // Rushing admits move 3, whose band of 300 to 500 extends the far end.
  s.rushing = true;
  band = ComputeMeleeBand(melee, s, 0);
  EXPECT_FLOAT_EQ(band.farEnd, 500.0f) << "the counter move's full reach";
  s.rushing = false;
  s.onRetryTime = true;
  band = ComputeMeleeBand(melee, s, 0);
  EXPECT_FLOAT_EQ(band.nearEnd, 60.0f) << "only the cooldown move";
  EXPECT_FLOAT_EQ(band.farEnd, 120.0f);
  // Move 2 is the sole cooldown move, so masking it on the retry time leaves nothing to span.
  EXPECT_FALSE(ComputeMeleeBand(melee, s, 0b0100).valid) << "the NPC switched it off";
  melee.meleeMoveCount = 0;
  EXPECT_FALSE(ComputeMeleeBand(melee, s, 0).valid);
}

TEST_F(MeleeMoveChoiceTest, AMoveMustFitDistanceFacingAndElevationWithNearMissesAsFallback) {
  struct Case {
    const char* what;
    float distance, facing, elevation;
    int32_t expected;
  };
  // A distance of 185 is 15 short of move 1 and still counts. At 170 the gap is 20 past move 0 and
  // 30 short of move 1, and neither is near enough.
  const Case cases[] = {
      {"inside the first band", 100.0f, 10.0f, 0.0f, 0},
      {"inside the second band", 250.0f, 10.0f, 0.0f, 1},
      {"just short of the second: a near miss", 185.0f, 10.0f, 0.0f, 1},
      {"between the bands, no near miss", 170.0f, 10.0f, 0.0f, -1},
      {"facing too far round", 100.0f, 60.0f, 0.0f, -1},
      {"too steep while facing it", 100.0f, 10.0f, 40.0f, -1},
  };
  for (const Case& c : cases) {
    s.distance = c.distance;
    s.facingDegrees = c.facing;
    s.elevationDegrees = c.elevation;
    // The search starts at a random move, so one draw could hit the expected answer by luck; eight
    // draws must agree.
    for (int draw = 0; draw < 8; ++draw) EXPECT_EQ(Choose(), c.expected) << c.what;
  }
  s.distance = 100.0f;
  s.facingDegrees = 60.0f;
  s.elevationDegrees = 0.0f;
  // Facing 60 exceeds the limit of 45, so move 0 can be chosen here just because angles are
  // ignored.
  s.ignoreAngles = true;
  EXPECT_EQ(Choose(), 0) << "facing ignored";
  // An elevation of 40 exceeds the limit of 30. It refuses the move at 60 degrees of facing, but
  // at 80 the elevation is no longer tested.
  s.elevationDegrees = 40.0f;
  EXPECT_EQ(Choose(), -1) << "elevation still tested under 75 degrees of facing";
  s.facingDegrees = 80.0f;
  EXPECT_EQ(Choose(), 0) << "and not beyond";
}

TEST_F(MeleeMoveChoiceTest, CooldownMovesServeExactlyOnTheRetryTimeAndCountersOnlyARushingTarget) {
  // Both move 0 and move 2 cover 100, so the retry time alone decides between them.
  s.distance = 100.0f;
  s.onRetryTime = true;
  for (int draw = 0; draw < 8; ++draw) EXPECT_EQ(Choose(), 2);
  s.onRetryTime = false;
  s.distance = 400.0f;
  EXPECT_EQ(Choose(), -1) << "a counter move needs a rushing target";
  s.rushing = true;
  EXPECT_EQ(Choose(), 3);
}

TEST_F(MeleeMoveChoiceTest, TheCurrentMoveWithAFollowUpUsesTheFollowUpsBand) {
  s.currentMove = 0;
  s.followUpIndex = 0;
  // 30 lies in the follow-up's band of 10 to 40 but 20 short of move 0's own start at 50, so the
  // result shows which band was used.
  s.distance = 30.0f;
  EXPECT_EQ(Choose(), 0);
  s.followUpIndex = -1;
  EXPECT_EQ(Choose(), -1) << "without the follow-up the move's own band";
  EXPECT_TRUE(FollowUpUsable(gMeleeMoves[0], 0, 10.0f));
  // Follow-up 1 carries kNotFacingSquad, so the angle away from the squad matters to it: 10 is
  // refused and 130 accepted, while follow-up 0 passes at 10.
  EXPECT_FALSE(FollowUpUsable(gMeleeMoves[0], 1, 10.0f)) << "facing its squad's formation place";
  EXPECT_TRUE(FollowUpUsable(gMeleeMoves[0], 1, 130.0f));
  EXPECT_TRUE(FollowUpUsable(gMeleeMoves[0], 1, -1.0f)) << "no squad of two or more";
  EXPECT_FALSE(FollowUpUsable(gMeleeMoves[0], 2, 10.0f)) << "past the table";
  // A follow-up without a request has nothing to play and is refused, though its index is within
  // the table.
  gMeleeFollowUps[0].request = 0;
  EXPECT_FALSE(FollowUpUsable(gMeleeMoves[0], 0, 10.0f));
}

TEST_F(MeleeMoveChoiceTest, EveryMoveDisabledGivesNoneAtOnceAndTheNpcMaskIsHonoured) {
  s.distance = 100.0f;
  EXPECT_EQ(Choose(0b1111), -1);
  // This flag sits in the shared table and turns a move off for everyone using it, unlike the
  // mask, which is passed per choice.
  for (NpcMeleeMove& m : gMeleeMoves) m.moveFlags |= NpcMeleeMove::kDisabled;
  EXPECT_EQ(Choose(), -1);
  for (NpcMeleeMove& m : gMeleeMoves) m.moveFlags &= ~NpcMeleeMove::kDisabled;
  // With move 0 masked nothing else fits at 100: move 1 starts at 200, move 2 needs the retry time
  // and move 3 a rushing target.
  EXPECT_EQ(Choose(0b0001), -1) << "move 0 off for this NPC only";
  EXPECT_EQ(Choose(), 0);
  // A random start over many draws still always lands on the one move that fits.
  std::set<int32_t> seen;
  // Collecting the results in a set also catches a stray -1, which would appear as a second
  // element.
  for (int draw = 0; draw < 32; ++draw) seen.insert(Choose(0b1000));
  EXPECT_EQ(seen, (std::set<int32_t>{0}));
}

}  // namespace
}  // namespace test
