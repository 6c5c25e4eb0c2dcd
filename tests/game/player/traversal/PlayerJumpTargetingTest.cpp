// The player's jump targeting over the search: the result it hands her jump commits, the
// flight solved to it, and the sweep of that flight through the world.
#include <gtest/gtest.h>

#include "engine/world/markup/Markup.h"
#include "game/player/traversal/search/PlayerJumpTargeting.h"
#include "tests/game/player/traversal/JumpSearchRig.h"

namespace player_jump_targeting_test {

using zyn::Vector3;

// From the origin along +y: y = 10 t, z = 5 t - t^2 / 2; the ledge across it is met at t = 3.
constexpr int16_t kHorizon = 10;
const Vector3 kLaunch = {0, 10, 5, 0};
constexpr float kLedgeY = 30.0f, kLedgeZ = 10.5f;

class PlayerJumpTargetingTest : public ::testing::Test {
 protected:
  PlayerJumpTargetingTest() {
    rig.heightGrowth = 30.0f;
    rig.host.gravity = -1.0f;
  }
  test_jump::JumpSearchRig rig;
  zyn::JumpQuery query = rig.Query(kLaunch, kHorizon);
  zyn::PlayerJumpTargeting targeting;
};

TEST_F(PlayerJumpTargetingTest, TheSearchesFirstTargetBecomesTheResultAndNoneFindsNothing) {
  zyn::JumpSearchResult result;
  EXPECT_FALSE(targeting.FindJumpTarget(rig.jumper, query, result)) << "no markup on the arc";
  zyn::Markup& ledge = rig.AddMarkup({{-20, kLedgeY, kLedgeZ}, {20, kLedgeY, kLedgeZ}}, 0x10);
  ASSERT_TRUE(targeting.FindJumpTarget(rig.jumper, query, result));
  EXPECT_EQ(result.markup, &ledge);
  EXPECT_NEAR(result.parameter, 0.5f, 1e-3f);
  EXPECT_NEAR(result.flightTime, 3.0f, 1e-2f);
  const Vector3 point = {result.pointParts[0].x + result.pointParts[1].x,
                         result.pointParts[0].y + result.pointParts[1].y,
                         result.pointParts[0].z + result.pointParts[1].z, 0};
  EXPECT_NEAR(point.y, kLedgeY, 1e-2f);
  EXPECT_NEAR(point.z, kLedgeZ, 1e-2f);
  EXPECT_FALSE(result.hasFlight) << "the flight is solved apart";
}

TEST_F(PlayerJumpTargetingTest, TheSolvedFlightReachesThePointAtItsTimeLessTheSupportsVelocity) {
  zyn::JumpSearchResult result;
  result.flightTime = 4.0f;
  result.pointParts[0] = {8, 40, 6, 0};
  result.pointParts[1] = {0, 2, 0, 0};  // where the markup's motion takes the point by then
  const Vector3 start = {0, 0, 0, 0};
  const Vector3 support = {1, 0, 0, 0};
  targeting.SolveJumpFlight(rig.jumper, result, start, support, nullptr);
  ASSERT_TRUE(result.hasFlight);
  const zyn::JumpFlight& f = result.flight;
  const float t = f.duration;
  EXPECT_FLOAT_EQ(t, 4.0f);
  // Her own velocity plus the support's carries her to the point under the gravity.
  EXPECT_NEAR((f.velocity.x + support.x) * t, 8.0f, 1e-4f);
  EXPECT_NEAR(f.velocity.y * t, 42.0f, 1e-4f);
  EXPECT_NEAR(f.velocity.z * t + 0.5f * f.gravity * t * t, 6.0f, 1e-4f);

  result.flightTime = 0.0f;
  targeting.SolveJumpFlight(rig.jumper, result, start, support, nullptr);
  EXPECT_FALSE(result.hasFlight) << "no time, no flight";
}

TEST_F(PlayerJumpTargetingTest, AWallAcrossTheArcBlocksItButTheTargetsOwnWallAtTheEndDoesNot) {
  const zyn::JumpFlight flight = {{0, 0, 0, 0}, {0, 10, 5, 0}, -1.0f, 10.0f};  // lands at y 100, z 0
  EXPECT_FALSE(targeting.IsJumpPathBlocked(flight, rig.jumper, {}, true)) << "open air";
  rig.host.boxes.push_back({{-50, 95, -5, 0}, {50, 120, 40, 0}, {}});
  EXPECT_FALSE(targeting.IsJumpPathBlocked(flight, rig.jumper, {}, true)) << "the wall she lands against";
  rig.host.boxes.push_back({{-50, 40, -5, 0}, {50, 45, 40, 0}, {}});
  EXPECT_TRUE(targeting.IsJumpPathBlocked(flight, rig.jumper, {}, true)) << "a wall midway";
  EXPECT_FALSE(targeting.IsJumpPathBlocked(flight, rig.jumper, {0, 0, 100, 0}, true)) << "an offset over it";
  const zyn::JumpFlight timeless = {{0, 0, 0, 0}, {0, 10, 5, 0}, -1.0f, 0.0f};
  EXPECT_TRUE(targeting.IsJumpPathBlocked(timeless, rig.jumper, {}, true));
}

}  // namespace player_jump_targeting_test
