// The agent glue keeps an object's planner obstacle or repulsor in step with it: an obstacle
// at rest is placed once, a moving object loses it and gets a box stretched along its path at
// the re-push interval (a plain box when the path is 300 or shorter), and a repulsor follows
// the object every frame.
#include <cmath>

#include "bfx/navigator/repulsors/Repulsor.h"
#include "engine/collision/components/CollideSettings.h"
#include "engine/navigation/glue/GluePlannerObstacles.h"
#include "tests/engine/navigation/AgentGlueFixture.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/physics/ObjectCollisionWriter.h"

namespace test {
namespace {

using zyn::NavAgentGlue;

// Past the rest-check period (15 ticks) and the longest re-push interval (60).
constexpr double kPastRestCheck = 16.0;
constexpr double kPastRepush = 61.0;
// The root of 15,200, about 123.3: the glue measures a footprint by the full diagonal of the
// body's box.
const float kCrateDiagonal = std::sqrt(100.0f * 100.0f + 60.0f * 60.0f + 40.0f * 40.0f);

// The tests share one pattern: set a glue up on a crate, change the crate's velocity or the clock,
// call Sync, then count the planner's obstacles and measure their bounds. Time stands still unless
// a test advances it, so a test decides which of the glue's periods has run out when Sync is
// called.
class AgentGlueTest : public AgentGlueFixture {};

TEST_F(AgentGlueTest, AnObjectAtRestGetsItsObstacleAtOnceAndKeepsIt) {
  zyn::Instance& crate = Crate(V(1000, 1000, 50));
  NavAgentGlue glue;
  glue.active = 1;
  ASSERT_TRUE(glue.SetupObstacle(crate, 0, nullptr, 0x00FF));
  EXPECT_EQ(glue.flags & NavAgentGlue::kModeBits, NavAgentGlue::kObstacleMode | NavAgentGlue::kPlacedAtRest);
  EXPECT_FLOAT_EQ(glue.footprintSize, kCrateDiagonal);
  EXPECT_EQ(glue.obstacleDat.m_mask, 0x00FFu);
  ASSERT_EQ(Obstacles(), 1);
  EXPECT_NEAR(LengthX(Bounds(glue)), 100.0f, 1e-2f);
  // The handle's block serves as the obstacle's identity: a rebuilt obstacle would have the same
  // bounds and count, but another block.
  const bfx::HandleBlock* placed = glue.obstacle.GetBlock();
  Advance(kPastRestCheck);
  glue.Sync(crate);
  EXPECT_EQ(glue.obstacle.GetBlock(), placed) << "still at rest: not rebuilt";
  EXPECT_EQ(Obstacles(), 1);
  glue.ReleaseNavObjects();
  EXPECT_EQ(Obstacles(), 0);
  EXPECT_EQ(glue.obstacle.GetBlock(), nullptr);
}

TEST_F(AgentGlueTest, AMovingObjectKeepsOnlyTheStretchedBoxUntilItStops) {
  zyn::Instance& crate = Crate(V(1000, 1000, 50));
  Move(crate, V(20, 0, 0));
  NavAgentGlue glue;
  glue.active = 1;
  ASSERT_TRUE(glue.SetupObstacle(crate, 0, nullptr, 0xFFFF));
  EXPECT_EQ(glue.flags & NavAgentGlue::kModeBits, NavAgentGlue::kObstacleMode) << "moving at set-up: none yet";
  EXPECT_EQ(Obstacles(), 0);
  // Long enough for the rest check at 15 ticks, too short for a re-push, so the Sync below may
  // look at the crate but not yet place a box.
  Advance(kPastRestCheck);
  glue.Sync(crate);
  EXPECT_EQ(Obstacles(), 0) << "the re-push interval has not passed";
  Advance(kPastRepush);
  glue.Sync(crate);
  ASSERT_EQ(Obstacles(), 1);
  const float stretched = LengthX(Bounds(glue));
  // The look-ahead is 45 to 60 ticks at 20 a tick, a path of 900 to 1,200, which added to the
  // crate's own 100 gives a box 1,000 to 1,300 long, with 1 of tolerance.
  EXPECT_GE(stretched, 100.0f + 45.0f * 20.0f - 1.0f) << "stretched along the predicted path (past 300)";
  EXPECT_LE(stretched, 100.0f + 60.0f * 20.0f + 1.0f);
  EXPECT_EQ(glue.flags & NavAgentGlue::kPlacedAtRest, 0u);

  Move(crate, V(4, 0, 0));  // 45 to 60 ticks ahead is 180 to 240: not stretched
  Advance(kPastRepush);
  glue.Sync(crate);
  ASSERT_EQ(Obstacles(), 1);
  EXPECT_NEAR(LengthX(Bounds(glue)), 100.0f, 1e-2f);

  // A zero velocity leaves the body awake, so the glue has to find it at rest without the asleep
  // flag.
  Move(crate, V(0, 0, 0));
  Advance(kPastRestCheck);
  glue.Sync(crate);
  EXPECT_EQ(glue.flags & NavAgentGlue::kPlacedAtRest, NavAgentGlue::kPlacedAtRest) << "stopped: placed at rest";
  // Still one: the box from the moving phase is replaced, not joined by a second.
  EXPECT_EQ(Obstacles(), 1);
  Move(crate, V(0, 30, 0));
  Advance(kPastRestCheck);
  glue.Sync(crate);
  // Sixteen ticks are enough to notice the movement but not to push a stretched box, so for a
  // while the planner holds nothing for this crate.
  EXPECT_EQ(Obstacles(), 0) << "moving again: the resting obstacle goes";
  EXPECT_EQ(glue.flags & NavAgentGlue::kPlacedAtRest, 0u);
}

TEST_F(AgentGlueTest, AnInactiveGlueOrAnEarlyRestCheckChangesNothing) {
  zyn::Instance& crate = Crate(V(1000, 1000, 50));
  Move(crate, V(20, 0, 0));
  NavAgentGlue glue;
  // Set up while moving, so no obstacle exists yet and one that appears later must come from Sync.
  glue.SetupObstacle(crate, 0, nullptr, 0xFFFF);
  Move(crate, V(0, 0, 0));
  Advance(kPastRepush);
  glue.Sync(crate);
  EXPECT_EQ(Obstacles(), 0) << "active is 0";
  glue.active = 1;
  // Starts a fresh rest-check period. Otherwise the 61 ticks already gone by would let the next
  // Sync place the obstacle at once.
  glue.restCheckTime = Now();
  Advance(10.0);
  glue.Sync(crate);
  EXPECT_EQ(Obstacles(), 0) << "within the rest-check period";
  // Now 10 + 6 = 16 ticks since the period began, just past 15.
  Advance(6.0);
  glue.Sync(crate);
  EXPECT_EQ(Obstacles(), 1);
}

TEST_F(AgentGlueTest, TheHullFootprintIsTheRectangleAroundTheTurnedBox) {
  zyn::Instance& crate = Crate(V(1000, 1000, 50));
  zyn::Quaternion turned;
  turned.FromEuler({0.0f, 0.0f, 0.5f, zyn::kEulerOrderDefault});
  Body(crate).orientation = turned;
  NavAgentGlue glue;
  // The glue's active field is left alone here: it holds back Sync, not the set-up, which places a
  // resting object's obstacle right away.
  ASSERT_TRUE(glue.SetupObstacle(crate, 1, nullptr, 0xFFFF));
  EXPECT_EQ(glue.flags & NavAgentGlue::kHullFootprint, NavAgentGlue::kHullFootprint);
  ASSERT_EQ(Obstacles(), 1);
  // Turned by 0.5 radians, the 100 by 60 box spans about 87.8 + 28.8 = 116.5 in x and 47.9 + 52.7
  // = 100.6 in y.
  const bfx::Box box = Bounds(glue);
  // The rectangle around the turned box is the box itself, turned by the same yaw.
  EXPECT_NEAR(box.max.x - box.min.x, 100.0f * std::cos(0.5f) + 60.0f * std::sin(0.5f), 0.05f);
  EXPECT_NEAR(box.max.y - box.min.y, 100.0f * std::sin(0.5f) + 60.0f * std::cos(0.5f), 0.05f);
  // From 300 below the lowest corner to the highest, placed about the footprint's centre.
  EXPECT_NEAR(box.max.z - box.min.z, 40.0f + 300.0f, 0.05f);
  // The height of 340 is spread evenly about the crate's centre at 50, so the obstacle runs from
  // -120 to 220.
  EXPECT_NEAR((box.max.z + box.min.z) / 2.0f, 50.0f, 0.05f);
}

// A footprint seen from above as a single point has no outline edge to rest a rectangle on:
// the plain footprint box serves.
TEST_F(AgentGlueTest, AHullFootprintWithoutAnOutlineEdgeIsThePlainBox) {
  // Without length or width, all corners of the box fall on one point when seen from above.
  zyn::Instance& post = Crate(V(1000, 1000, 50), V(0, 0, 40));
  NavAgentGlue glue;
  ASSERT_TRUE(glue.SetupObstacle(post, 1, nullptr, 0xFFFF));
  ASSERT_EQ(Obstacles(), 1);
  const bfx::Box box = Bounds(glue);
  EXPECT_NEAR(box.max.z - box.min.z, 40.0f, 0.05f) << "not reaching 300 below";
  glue.ReleaseNavObjects();
}

TEST_F(AgentGlueTest, ARepulsorFollowsItsObjectEveryFrame) {
  zyn::Instance& crate = Crate(V(1000, 1000, 50));
  NavAgentGlue glue;
  glue.active = 1;
  bfx::RepulsorImpl* repulsor = glue.SetupRepulsor(crate, 5.0f, 2.0f, 3.0f, 0x0F);
  ASSERT_NE(repulsor, nullptr);
  // A repulsor carries the obstacle bit as well, so code that wants to know whether a glue holds a
  // repulsor must test the repulsor bit.
  EXPECT_EQ(glue.flags & NavAgentGlue::kModeBits, NavAgentGlue::kObstacleMode | NavAgentGlue::kRepulsorMode);
  // Half the footprint's diagonal plus the first argument: about 61.6 + 5 = 66.6.
  EXPECT_FLOAT_EQ(glue.repulsorShape[0], kCrateDiagonal / 2.0f + 5.0f);
  EXPECT_EQ(glue.repulsorShape[1], 3.0f) << "the third argument comes second";
  EXPECT_EQ(glue.repulsorShape[2], 2.0f);
  EXPECT_EQ(glue.repulsorMask, 0x0Fu);
  // Moves the body but not the instance, and the clock stays put. The repulsor must therefore
  // follow the body's position, and do so on a Sync with no period to wait for.
  Body(crate).position = V(1200, 1100, 50);
  glue.Sync(crate);
  const bfx::Vec3 at = repulsor->GetPosition();
  EXPECT_NEAR(at.x, 1200.0f, 1e-3f);
  EXPECT_NEAR(at.y, 1100.0f, 1e-3f);
  EXPECT_EQ(Obstacles(), 0);
  glue.ReleaseNavObjects();
  EXPECT_EQ(glue.repulsor, nullptr);
}

TEST_F(AgentGlueTest, WithoutAFootprintARepulsorKeepsThePreviousSize) {
  zyn::Instance& bare = Bare(V(500, 500, 0));
  NavAgentGlue glue;
  // Stands for the size left by an earlier set-up. With no body to measure, neither call below may
  // overwrite it.
  glue.footprintSize = 8.0f;
  EXPECT_FALSE(glue.SetupObstacle(bare, 0, nullptr, 0xFFFF));
  EXPECT_EQ(glue.footprintSize, 8.0f);
  EXPECT_NE(glue.SetupRepulsor(bare, 1.0f, 0.0f, 0.0f, 0xFFFF), nullptr);
  EXPECT_EQ(glue.footprintSize, 8.0f);
  // Half the kept size plus the first argument: 8 / 2 + 1 = 5.
  EXPECT_EQ(glue.repulsorShape[0], 5.0f);
  glue.ReleaseNavObjects();
}

TEST_F(AgentGlueTest, BoxObstaclesAndRepulsorsOfNoObject) {
  NavAgentGlue glue;
  // Moves the clock off zero, so that the time checks below cannot pass on stamps that were left
  // at zero.
  Advance(3.0);
  const int32_t layers[] = {0};
  const zyn::NavObstacleSetup setup{30, 1, layers};
  glue.CreateBoxObstacle(V(800, 800, 10), {0.0f, 0.0f, 0.0f, zyn::kEulerOrderDefault}, V(1, 2, 2), &setup, 0x3);
  // The sizes given are half extents: (1, 2, 2) has length 3, so the full diagonal is 6.
  EXPECT_EQ(glue.footprintSize, 6.0f);
  EXPECT_EQ(glue.flags & NavAgentGlue::kModeBits, NavAgentGlue::kObstacleMode | NavAgentGlue::kHullFootprint);
  EXPECT_EQ(glue.pushTime, Now());
  EXPECT_EQ(glue.restCheckTime, Now());
  // A listed layer has its bit cleared in the mask: layer 0 turns all ones into 0xFFFFFFFE.
  EXPECT_EQ(glue.obstacleDat.m_layers, 0xFFFFFFFEu);
  EXPECT_EQ(glue.obstacleDat.m_penaltyMult, 30.0f);
  EXPECT_EQ(Obstacles(), 1);
  bfx::RepulsorImpl* post = glue.CreateBoxRepulsor(V(900, 900, 0), V(0, 0, 0), V(3, 4, 0), V(1, 0, 0), 1.0f, 0.5f,
                                                   0.25f, 0xFFFF);
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(Obstacles(), 0) << "a new set-up drops the obstacle";
  EXPECT_EQ(glue.footprintSize, 10.0f);
  // Half extents of 3, 4 and 0 give a diagonal of 10, and the radius is half of that plus the 1
  // passed in.
  EXPECT_EQ(glue.repulsorShape[0], 6.0f);
  glue.ReleaseNavObjects();
}

// The engine's box lanes are side, negated forward and up; each extent stays on its own axis
// whichever way the box is turned about the up axis.
TEST_F(AgentGlueTest, ABoxObstacleKeepsEachExtentOnItsOwnAxis) {
  struct Case {
    float yaw;
    float x, y, z;  // full extents along the world axes
  };
  // Half extents of 10, 20 and 30 make full sizes of 20, 40 and 60. A quarter turn swaps the first
  // two and leaves the height alone.
  const Case cases[] = {{0.0f, 20.0f, 40.0f, 60.0f}, {1.5707964f, 40.0f, 20.0f, 60.0f}};
  for (const Case& c : cases) {
    NavAgentGlue glue;
    glue.CreateBoxObstacle(V(1000, 1000, 100), {0.0f, 0.0f, c.yaw, zyn::kEulerOrderDefault}, V(10, 20, 30), nullptr,
                           0xFFFF);
    const bfx::Box box = Bounds(glue);
    EXPECT_NEAR(box.max.x - box.min.x, c.x, 0.01f) << c.yaw;
    EXPECT_NEAR(box.max.y - box.min.y, c.y, 0.01f) << c.yaw;
    EXPECT_NEAR(box.max.z - box.min.z, c.z, 0.01f) << c.yaw;
    glue.ReleaseNavObjects();
  }
}

TEST_F(AgentGlueTest, TheCollideComponentsGlueIsActiveOnceItHasAMode) {
  zyn::Instance& crate = Crate(V(1000, 1000, 50));
  zyn::GluePlannerObstacles planner;
  packer::CollideSettingsSource source;
  source.obstacleMode = zyn::CollideSettings::kShapeObstacle;
  source.obstaclePenalty[0] = 25;
  source.layerBits[0] = {3};
  const PlacedLayout settings(packer::WriteCollideSettings(source));
  // Points into the packed settings, which must stay alive as long as the description is read.
  const zyn::CollideObstacleDesc& desc = settings.As<zyn::CollideSettings>(0)->obstacles[0];
  NavAgentGlue* glue = planner.CreateGlue(crate);
  ASSERT_NE(glue, nullptr);
  // A glue is created idle; registering an obstacle with it is what turns it active.
  EXPECT_EQ(glue->active, 0);
  planner.RegisterObstacle(*glue, crate, desc, 0x1234);
  EXPECT_EQ(glue->active, 1);
  EXPECT_EQ(glue->obstacleDat.m_penaltyMult, 25.0f);
  // Bit 3 stands for layer 3, so listing that layer clears 0x8.
  EXPECT_EQ(glue->obstacleDat.m_layers, ~0x8u);
  EXPECT_EQ(glue->obstacleDat.m_mask, 0x1234u);
  EXPECT_EQ(Obstacles(), 1);
  planner.UpdateObstacle(*glue, crate);
  // Registers on the glue that still holds the obstacle: the new mode replaces the old one, so the
  // planner's count falls to zero.
  planner.RegisterRepulsor(*glue, crate, zyn::CollideObstacleDesc{{4.0f, 1.0f, 2.0f}, 0, {}}, 0xFFFF);
  EXPECT_EQ(Obstacles(), 0);
  EXPECT_NE(glue->repulsor, nullptr);
  // The planner object handed this glue out, so it goes back there, unlike the local glues above,
  // which just release their navigation objects.
  planner.ReleaseGlue(glue);
}

}  // namespace
}  // namespace test
