// The escape's geometry: the direction away from a threat, the short-run fallbacks, the safe
// distances, the re-plan period and the three rules by which a current destination stays.
#include <gtest/gtest.h>

#include <cmath>

#include "game/npc/actions/FleeGeometry.h"

namespace test {
namespace {

zyn::Vector3 V(float x, float y, float z = 0.0f) { return {x, y, z, 0.0f}; }
float Length(const zyn::Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

TEST(FleeGeometry, AwayDirectionIsHorizontalAndFallsBackToForwardWhenTheThreatStandsOnTheBase) {
  const zyn::Vector3 forward = V(0.0f, 1.0f);
  const zyn::Vector3 away = FleeAwayDirection(V(100.0f, 0.0f, 50.0f), V(0.0f, 0.0f, -300.0f), forward);
  EXPECT_FLOAT_EQ(away.x, 1.0f);
  EXPECT_FLOAT_EQ(away.y, 0.0f);
  EXPECT_FLOAT_EQ(away.z, 0.0f);
  // Within 1.0 horizontally, whatever the height difference: the NPC's own forward vector.
  const zyn::Vector3 near = FleeAwayDirection(V(10.5f, 10.5f, 500.0f), V(10.0f, 10.0f, 0.0f), forward);
  EXPECT_FLOAT_EQ(near.x, forward.x);
  EXPECT_FLOAT_EQ(near.y, forward.y);
}

TEST(FleeGeometry, RunDirectionIsUnitAndLeadsAwayFromTheThreat) {
  const zyn::Vector3 away = V(1.0f, 0.0f);
  for (float seconds : {0.0f, 0.7f, 2.5f, 10.0f, 123.0f}) {
    for (const zyn::Vector3& forward : {V(1.0f, 0.0f), V(0.0f, 1.0f), V(-1.0f, 0.0f)}) {
      const zyn::Vector3 v = FleeRunDirection(forward, away, seconds);
      EXPECT_NEAR(Length(v), 1.0f, 1e-5f) << seconds;
      if (forward.x >= 0.0f) {
        EXPECT_GT(v.x, 0.0f) << "t=" << seconds << " forward.y=" << forward.y;
      }
    }
  }
  // At t = 0 facing away: 0.3 fwd + 0.5 away + 0.2 (0, 1) wobble, no side sway.
  const zyn::Vector3 straight = FleeRunDirection(V(1.0f, 0.0f), away, 0.0f);
  const float norm = std::sqrt(0.8f * 0.8f + 0.2f * 0.2f);
  EXPECT_NEAR(straight.x, 0.8f / norm, 1e-5f);
  EXPECT_NEAR(straight.y, 0.2f / norm, 1e-5f);
}

TEST(FleeGeometry, SideDirectionAndPullBack) {
  const zyn::Vector3 side = FleeSideDirection(V(1.0f, 0.0f), 0.0f);
  EXPECT_NEAR(side.x, 0.0f, 1e-6f);
  EXPECT_NEAR(side.y, 1.0f, 1e-6f);
  // A run that reached 1500 away is pulled 200 back toward the NPC.
  const zyn::Vector3 back = FleePulledBack(V(100.0f, 0.0f, 10.0f), V(1600.0f, 0.0f, 10.0f));
  EXPECT_NEAR(back.x, 1400.0f, 1e-3f);
  EXPECT_NEAR(back.z, 10.0f, 1e-4f);
  const zyn::Vector3 still = FleePulledBack(V(5.0f, 5.0f), V(5.0f, 5.0f));
  EXPECT_FLOAT_EQ(still.x, 5.0f);
}

TEST(FleeGeometry, SafeDistanceAndReplanPeriod) {
  EXPECT_FLOAT_EQ(FleeSafeDistance(1000.0f, true), 1200.0f);
  EXPECT_FLOAT_EQ(FleeSafeDistance(1000.0f, false), 500.0f);
  EXPECT_FLOAT_EQ(FleeReplanSeconds(0.0f), 5.0f);
  EXPECT_FLOAT_EQ(FleeReplanSeconds(-2.0f), 5.0f);
  EXPECT_FLOAT_EQ(FleeReplanSeconds(3.0f), 3.0f);
}

TEST(FleeGeometry, KeepRulesForTheCurrentDestination) {
  struct Case {
    const char* what;
    zyn::Vector3 found, current, toThreat;
    bool keeps;
  };
  const zyn::Vector3 npc = V(0.0f, 0.0f);
  const Case cases[] = {
      {"within 100 of the current one", V(-1050.0f, 50.0f), V(-1000.0f, 0.0f), V(0.0f, 0.0f), true},
      {"nearer to the NPC", V(0.0f, -300.0f), V(-1000.0f, 0.0f), V(0.0f, 0.0f), true},
      {"farther and away: taken", V(-1500.0f, 0.0f), V(-1000.0f, 0.0f), V(100.0f, 0.0f), false},
      {"toward the threat against a far one away", V(1500.0f, 0.0f), V(-600.0f, 0.0f), V(100.0f, 0.0f), true},
      {"toward the threat against a near one away", V(1500.0f, 0.0f), V(-400.0f, 0.0f), V(100.0f, 0.0f), false},
      {"toward where a threat would be, without one", V(1500.0f, 0.0f), V(-600.0f, 0.0f), V(0.0f, 0.0f), false},
  };
  for (const Case& c : cases) EXPECT_EQ(KeepsFleeDestination(c.found, c.current, npc, c.toThreat), c.keeps) << c.what;
}

TEST(FleeGeometry, DestinationAwayTakesTheFullRunPullsAFarShortRunBackAndSwaysANearOne) {
  const zyn::Vector3 npc = V(0.0f, 0.0f), threat = V(-500.0f, 0.0f), forward = V(1.0f, 0.0f);
  int projections = 0;
  // Open ground: the full run of 2 x R is taken as projected, once.
  const FleeProjection open = [&](const zyn::Vector3& p) {
    ++projections;
    return p;
  };
  const zyn::Vector3 full = FleeDestinationAway(npc, npc, threat, forward, 0.0f, 1000.0f, open);
  EXPECT_NEAR(Length(full), 2000.0f, 0.1f);
  EXPECT_GT(full.x, 0.0f);
  EXPECT_EQ(projections, 1);
  // A wall at x = 1500: the first projection stops there, beyond 1000, so the answer lies 200 back.
  const FleeProjection wall = [](const zyn::Vector3& p) {
    return p.x > 1500.0f ? V(1500.0f, p.y * 1500.0f / p.x, p.z) : p;
  };
  const zyn::Vector3 pulled = FleeDestinationAway(npc, npc, threat, forward, 0.0f, 1000.0f, wall);
  EXPECT_NEAR(Length(pulled), 1500.0f / (0.8f / std::sqrt(0.68f)) - 200.0f, 1.0f);
  // A wall at x = 300: short and near, so the run goes along the sideways direction instead.
  const FleeProjection nearWall = [](const zyn::Vector3& p) {
    return p.x > 300.0f ? V(300.0f, p.y * 300.0f / p.x, p.z) : p;
  };
  const zyn::Vector3 swayed = FleeDestinationAway(npc, npc, threat, forward, 0.0f, 1000.0f, nearWall);
  EXPECT_NEAR(swayed.x, 0.0f, 1e-3f);
  EXPECT_NEAR(swayed.y, 2000.0f, 1e-2f);
}

}  // namespace
}  // namespace test
