// The threat rating of a target: hostility first, then recent hits and gunshots, a target
// looking away (with its chance roll) or watching the NPC, the far rule, the suppressor of a
// suppressed NPC, and the flank ratings; and the chance to flank.
#include <gtest/gtest.h>

#include <string>

#include "engine/instance/componentcore/TransformComponent.h"
#include "game/npc/NpcComponent.h"
#include "tests/game/npc/NpcWorld.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "tests/game/npc/actions/FakeAttackWorld.h"

namespace test {
namespace {

// Places hostile targets on the X axis around an NPC at the origin and checks the threat rating
// each one gets, then whether the NPC wants to flank. Hostiles face +X, so the sign of x decides
// whether a target watches the NPC or looks away, and its size decides whether it is near or far.
// Each derived fixture appends its own tuning lines to the shared ones before the world is built.
// Times are set against the world's fake clock, which counts milliseconds, so limits can be tested
// to the exact tick.
constexpr const char* kThreatLines =
    "npc threat-angle 45\n"
    "npc hit-threat-time 2\n"
    "npc gunshot-threat-time 3\n"
    "npc reposition-distance 800\n";

class ThreatRatingTest : public ::testing::Test {
 protected:
  // The world is built from the joined tuning lines in the initializer list, so a derived fixture
  // can change the data only through extra or by editing it afterwards. The transform table is
  // constructed before the spawn, so the NPC's transform goes into a fresh table.
  explicit ThreatRatingTest(const std::string& extra = "") : world(std::string(kSentryLines) + kThreatLines + extra) {
    zyn::TransformComponentTable().Construct("TransformComponentArray");
    npc = world.Spawn(10, {0, 0, 0, 0});
    Upright(*npc->instance);
  }
  ~ThreatRatingTest() override { zyn::TransformComponentTable().Construct("TransformComponentArray"); }
  /// A hostile NPC facing +X at x: looking at the NPC from negative x, away from it from positive x.
  zyn::Instance& Hostile(uint32_t id, float x) {
    zyn::Instance& hostile = world.SpawnHostile(id, {x, 0, 0, 0});
    Upright(hostile);
    return hostile;
  }

  NpcWorld world;
  NpcComponent* npc = nullptr;
};

TEST_F(ThreatRatingTest, OnlyAHostileTargetRates) {
  EXPECT_EQ(npc->RateTargetThreat(nullptr, true, nullptr), 0) << "no target at all";
  NpcComponent* friendly = world.Spawn(20, {-500, 0, 0, 0});
  EXPECT_EQ(npc->RateTargetThreat(friendly->instance, true, nullptr), 0);
  EXPECT_EQ(npc->RateTargetThreat(&Hostile(21, -500), false, nullptr), 1) << "unarmed, watching the NPC";
}

TEST_F(ThreatRatingTest, ATargetLookingAwayIsAThreatOnlyWhenFarTargetsCountAndItIsFar) {
  struct Case {
    float x;
    bool farCounts;
    // The reposition distance is 800, so 500 is near and 900 is far. Neither distance nor the far
    // flag is enough alone; the last case has both.
    int32_t rating;
  } cases[] = {{500.0f, true, 0}, {900.0f, false, 0}, {900.0f, true, 1}};
  uint32_t id = 30;
  for (const Case& c : cases)
    EXPECT_EQ(npc->RateTargetThreat(&Hostile(id++, c.x), c.farCounts, nullptr), c.rating) << c.x << " " << c.farCounts;
}

TEST_F(ThreatRatingTest, ARecentHitOrGunshotMakesAThreatOfATargetLookingAway) {
  zyn::Instance& away = Hostile(40, 500);
  npc->lastDamage.time = world.clock.now;
  // Exactly 2000 ms after the hit still counts, as the hit time is 2 seconds; one more millisecond
  // ends it. The target at 500 looks away and would rate 0 by itself.
  world.clock.now += 2000;
  EXPECT_EQ(npc->RateTargetThreat(&away, false, nullptr), 1) << "hit two seconds ago";
  world.clock.now += 1;
  EXPECT_EQ(npc->RateTargetThreat(&away, false, nullptr), 0);
  npc->stimulusMarks.gunshotHeardTime = world.clock.now;
  EXPECT_EQ(npc->RateTargetThreat(&away, false, nullptr), 1) << "a gunshot just heard";
}

TEST_F(ThreatRatingTest, ASuppressedNpcRatesItsSuppressorAndNamesIt) {
  // Looking away at 500, this target would rate 0, so the 1 comes from the suppressor, which is
  // also what the out parameter must name.
  zyn::Instance& target = Hostile(50, 500);
  zyn::Instance& suppressor = Hostile(51, 900);
  npc->suppressed = true;
  npc->suppressorHandle = suppressor.handle;
  zyn::Instance* rated = nullptr;
  EXPECT_EQ(npc->RateTargetThreat(&target, false, &rated), 1);
  EXPECT_EQ(rated, &suppressor);
}

// The chance of one in a million makes the roll fail in practice. The minimum roll time of 4 s is
// above the maximum of 1 s on purpose, which leaves the minimum as the wait.
class UnwatchedThreatTest : public ThreatRatingTest {
 protected:
  UnwatchedThreatTest()
      : ThreatRatingTest("npc unwatched-threat-chance 0.000001\nnpc threat-roll-min 4\nnpc threat-roll-max 1\n"
                         "npc threat-flags 4\nnpc flank-flags 1\n") {}
};

TEST_F(UnwatchedThreatTest, AFailedRollWaitsTheLeastRollTimeAndFlankRatingsCountTwoMore) {
  zyn::Instance& away = Hostile(60, 500);
  // With flank flag 1 set, 2 is added to the plain rating: 0 becomes 2 here, and the far target's
  // 1 becomes 3 below.
  EXPECT_EQ(npc->RateTargetThreat(&away, false, nullptr), 2) << "no threat, counted as 2";
  EXPECT_EQ(npc->threatRollTime, world.clock.now + 4000) << "the maximum is not above the minimum";
  EXPECT_EQ(npc->RateTargetThreat(&Hostile(61, -500), false, nullptr), 2)
      << "an unarmed target watching the NPC is no threat with threat flag bit 2";
  EXPECT_EQ(npc->RateTargetThreat(&Hostile(62, -900), true, nullptr), 3) << "... unless far";
}

class FlankChanceTest : public ThreatRatingTest {
 protected:
  // Both chances are 1, so no draw can fail and the distance band, the conductor and the NPC's
  // mode decide alone.
  FlankChanceTest()
      : ThreatRatingTest("npc flank-flags 1\nnpc flank-min-distance 400\nnpc flank-max-distance 1200\n"
                         "npc flank-chance-near 1\nnpc flank-chance-far 1\n") {}
  FakeAttackWorld attack;
  zyn::ScopedService<NpcAttackWorld> useAttack{NpcAttackWorldSlot(), attack};
};

TEST_F(FlankChanceTest, TheNpcFlanksOnlyInsideItsBandWithTheConductorsLeave) {
  struct Case {
    float x;
    // Both ends of the band, 400 and 1200, belong to it; one unit outside either is refused.
    bool flanks;
  } cases[] = {{399.0f, false}, {400.0f, true}, {1200.0f, true}, {1201.0f, false}};
  uint32_t id = 70;
  for (const Case& c : cases) EXPECT_EQ(npc->WantsToFlank(&Hostile(id++, c.x)), c.flanks) << c.x;
  zyn::Instance& target = Hostile(id++, 800);
  attack.typeAllowed = false;
  EXPECT_FALSE(npc->WantsToFlank(&target)) << "the conductor refuses the flank attack kind";
  // The conductor still refuses here, so the yes comes from the permission time lying in the
  // future. Assault mode then overrides even that permission.
  npc->flankPermissionTime = world.clock.now + 1000;
  EXPECT_TRUE(npc->WantsToFlank(&target)) << "a flank still permitted needs no new leave";
  npc->assaultMode = true;
  EXPECT_FALSE(npc->WantsToFlank(&target));
}

TEST_F(FlankChanceTest, TheChanceRunsAcrossTheBandFromItsNearToItsFarEnd) {
  NpcData& data = world.data.Data();
  // The targets stand exactly on the band's ends, where the chances are 1 and 0, so the counts of
  // 50 and 0 do not depend on luck.
  data.flankChanceNear = 1.0f;
  data.flankChanceFar = 0.0f;
  zyn::Instance& nearEnd = Hostile(80, 400);
  zyn::Instance& farEnd = Hostile(81, 1200);
  int nearFlanks = 0, farFlanks = 0;
  for (int i = 0; i < 50; ++i) {
    nearFlanks += npc->WantsToFlank(&nearEnd) ? 1 : 0;
    farFlanks += npc->WantsToFlank(&farEnd) ? 1 : 0;
  }
  EXPECT_EQ(nearFlanks, 50);
  EXPECT_EQ(farFlanks, 0);
}

}  // namespace
}  // namespace test
