// The markup probes: the jump-reach blend with its ends, the segment frame at a corner, the
// top-ahead probe over a wall, the grab-surface probe's raised retry, and the side walls of a
// markup square to her facing.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/physics/PhysicsBody.h"
#include "engine/world/markup/Markup.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/player/Player.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/MarkupProbes.h"
#include "game/player/services/world/PlayerCollisionQuery.h"
#include "game/player/services/world/PlayerLedgeSettings.h"
#include "game/player/services/reads/PlayerStatusReads.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/RayWorld.h"

namespace markup_probes_test {

using test_activities::ActivityRig;
using test_activities::Near;
namespace mp = zyn::MarkupProbes;

TEST(MarkupProbes, JumpReachBlendEnds) {
  // Up 100, centre 20, down 60, horizontal 200: E = 20.
  ActivityRig rig({{4324, 100.0f}, {4328, 20.0f}, {4332, 60.0f}, {4336, 200.0f}});
  struct Case {
    zyn::Vector3 offset;
    float vertical, distance;
  };
  const Case cases[] = {
      {{0, 0, 20, 0}, 0.0f, 0.0f},   {{0, 0, 100, 0}, 1.0f, 0.0f},  {{0, 0, -60, 0}, -1.0f, 0.0f},
      {{0, 0, 60, 0}, 0.5f, 0.0f},   {{0, 0, 500, 0}, 1.0f, 0.0f},  {{120, 160, 20, 0}, 0.0f, 1.0f},
      {{60, 80, -20, 0}, -0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    float v = 9.0f, d = 9.0f;
    mp::JumpReachBlend(*rig.player, &v, &d, c.offset, nullptr);
    EXPECT_NEAR(v, c.vertical, 1e-5f) << c.offset.z;
    EXPECT_NEAR(d, c.distance, 1e-5f) << c.offset.x;
  }
  // A jump's reaches: centre 50 lies inside (-60, 100); up 50 makes E = D, so anything above
  // E is at the top end, and a centre down at -A gives the bottom end below it.
  mp::JumpReach jump;
  jump.up = 50.0f;
  jump.centre = 40.0f;
  float v = 0.0f, d = 0.0f;
  mp::JumpReachBlend(*rig.player, &v, &d, {0, 0, 45, 0}, &jump);
  EXPECT_NEAR(v, 0.5f, 1e-5f);  // E = 40, (45 - 40) / (50 - 40)
  jump.centre = 60.0f;          // outside the reaches: the tuning centre 20 stays
  mp::JumpReachBlend(*rig.player, &v, &d, {0, 0, 35, 0}, &jump);
  EXPECT_NEAR(v, 0.5f, 1e-5f);
  ActivityRig flat({{4324, 20.0f}, {4328, 20.0f}, {4332, 60.0f}, {4336, 200.0f}});
  mp::JumpReachBlend(*flat.player, &v, &d, {0, 0, 30, 0}, nullptr);
  EXPECT_FLOAT_EQ(v, 1.0f);  // E equals D: the top end, no division by zero
  ActivityRig low({{4324, 100.0f}, {4328, -60.0f}, {4332, 60.0f}, {4336, 200.0f}});
  mp::JumpReachBlend(*low.player, &v, &d, {0, 0, -80, 0}, nullptr);
  EXPECT_FLOAT_EQ(v, -1.0f);  // E equals -A: the bottom end
  mp::JumpReachBlend(*low.player, &v, &d, {0, 0, -60, 0}, nullptr);
  EXPECT_FLOAT_EQ(v, 0.0f);
}

TEST(MarkupProbes, SegmentFrameBendsAtAPassableCorner) {
  ActivityRig rig;
  test::MarkupDataBlock block({{0, 0, 100, 0}, {100, 0, 100, 0}, {100, 100, 100, 0}});
  const zyn::Markup ledge = test::MarkupOver(block, 0);
  zyn::Matrix frame;
  const zyn::Vector3 point = {50, 0, 100, 0};
  mp::GetSegmentFrame(*rig.player, &frame, ledge, 0.5f, point, false);  // mid-segment: no corner
  EXPECT_TRUE(Near({frame.m[0][0], frame.m[0][1], frame.m[0][2], 0}, {-1, 0, 0, 0}));
  EXPECT_TRUE(Near({frame.m[1][0], frame.m[1][1], frame.m[1][2], 0}, {0, -1, 0, 0}));
  EXPECT_TRUE(Near({frame.m[3][0], frame.m[3][1], frame.m[3][2], 0}, point));
  mp::GetSegmentFrame(*rig.player, &frame, ledge, 0.9f, point, false);  // within the corner's reach
  const float h = 0.70710677f;
  EXPECT_TRUE(Near({frame.m[0][0], frame.m[0][1], frame.m[0][2], 0}, {-h, -h, 0, 0}));
  mp::GetSegmentFrame(*rig.player, &frame, ledge, 0.9f, point, true);
  EXPECT_TRUE(Near({frame.m[0][0], frame.m[0][1], frame.m[0][2], 0}, {-1, 0, 0, 0}));
}

// Facing -y from the origin: the low ray at 50 meets a wall 50 ahead whose top is at 100.
class TopAhead : public ::testing::Test {
 protected:
  TopAhead() {
    rays.AddBox({0, -80, 50, 0}, {50, 30, 50, 0}, nullptr);
  }
  test::RayWorld rays;
  ActivityRig rig{{{5172, 30.0f}, {5184, 100.0f}, {5188, 50.0f}, {5192, 150.0f}, {5196, 30.0f}, {5200, Flags(3)}}};
  static float Flags(int32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
};

TEST_F(TopAhead, FindsTheTopAndItsApproach) {
  rays.Settle();
  ASSERT_TRUE(mp::ProbeTopAhead(rig.sc));
  const zyn::LedgeActivityState& ledge = *zyn::GetLedgeState(rig.sc);
  EXPECT_TRUE(Near(ledge.ledgeTopPoint, {0, -80, 100, 0}, 1e-3f));
  EXPECT_TRUE(Near(ledge.ledgeApproachPoint, {0, -50, 100, 0}, 1e-3f));
}

TEST_F(TopAhead, FailsWhenTheSpaceAboveIsBlockedOrTheTopRefused) {
  rays.AddBox({0, -60, 150, 0}, {10, 10, 10, 0}, nullptr);
  rays.Settle();
  EXPECT_FALSE(mp::ProbeTopAhead(rig.sc));
}

TEST_F(TopAhead, DynamicTopsNeedTheirFlag) {
  rays.Settle();
  ActivityRig staticOnly{{{5172, 30.0f}, {5184, 100.0f}, {5188, 50.0f}, {5192, 150.0f}, {5196, 30.0f}, {5200, Flags(1)}}};
  EXPECT_FALSE(mp::ProbeTopAhead(staticOnly.sc));  // the wall is a shape, not the static world
}

// Condition 163's probe ahead is this probe on her controller 0.
TEST_F(TopAhead, IsTheProbeAheadOfHerStatus) {
  zyn::LeastPlayerStatusReads reads;
  rays.Settle();
  EXPECT_TRUE(reads.ProbeAhead(*rig.hero));
  EXPECT_TRUE(Near(zyn::GetLedgeState(rig.sc)->ledgeTopPoint, {0, -80, 100, 0}, 1e-3f));
  zyn::Instance stranger;
  EXPECT_FALSE(reads.ProbeAhead(stranger));
}

// With only static tops accepted, a top on a body still counts while the body is all but
// still; a body that moves or spins, a shape without a body, and an object whose data refuses
// tops do not.
TEST_F(TopAhead, AStillBodyHoldsATopWithoutTheDynamicFlag) {
  zyn::ConstructRigidbodyComponentArray();
  ActivityRig staticOnly{{{5172, 30.0f}, {5184, 100.0f}, {5188, 50.0f}, {5192, 150.0f}, {5196, 30.0f}, {5200, Flags(1)}}};
  zyn::Instance& crate = staticOnly.p.rig.world.Add(5380);
  zyn::ObjectData data;
  crate.objectData = &data;
  test::RayWorld world;
  world.AddBox({0, -80, 50, 0}, {50, 30, 50, 0}, &crate);
  world.Settle();
  EXPECT_FALSE(mp::ProbeTopAhead(staticOnly.sc));  // no body
  zyn::PhysicsBody body{};
  body.linearVelocity = {0.9f, 0.0f, 0.0f, 0.0f};
  body.angularVelocity = {0.0f, 0.0f, 0.9f, 0.0f};
  zyn::CreateRigidbodyComponent(crate, nullptr)->body = &body;
  EXPECT_TRUE(mp::ProbeTopAhead(staticOnly.sc));
  struct Case {
    zyn::Vector3 linear, angular;
  };
  for (const Case& c : {Case{{1, 0, 0, 0}, {}}, Case{{}, {0, 0.8f, 0.8f, 0}}}) {
    body.linearVelocity = c.linear;
    body.angularVelocity = c.angular;
    EXPECT_FALSE(mp::ProbeTopAhead(staticOnly.sc)) << c.linear.x << " " << c.angular.y;
  }
  body.linearVelocity = body.angularVelocity = {};
  data.flagWord = 0x20000000;
  EXPECT_FALSE(mp::ProbeTopAhead(staticOnly.sc));
  zyn::RemoveRigidbodyComponent(crate);
  crate.objectData = nullptr;
}

TEST_F(TopAhead, AnObjectRefusingTopsRefusesEvenWhereDynamicTopsCount) {
  zyn::Instance& crate = rig.p.rig.world.Add(5381);
  zyn::ObjectData data;
  data.flagWord = 0x20000000;
  crate.objectData = &data;
  test::RayWorld world;
  world.AddBox({0, -80, 50, 0}, {50, 30, 50, 0}, &crate);
  world.Settle();
  EXPECT_FALSE(mp::ProbeTopAhead(rig.sc));
  data.flagWord = 0;
  EXPECT_TRUE(mp::ProbeTopAhead(rig.sc));
  crate.objectData = nullptr;
}

// Inside her own collision query the probe casts with the traversal mask.
TEST_F(TopAhead, HerOwnQueryCastsWithTheTraversalMask) {
  static uint32_t lastMask;
  rays.world().SetDynamicFilter([](const zyn::CollisionGeomEntry&, uint32_t flags) {
    lastMask = flags;
    return true;
  });
  rays.Settle();
  lastMask = 0;
  ASSERT_TRUE(mp::ProbeTopAhead(rig.sc));
  const uint32_t outside = lastMask;
  {
    zyn::ScopedPlayerCollisionQuery inQuery;
    ASSERT_TRUE(mp::ProbeTopAhead(rig.sc));
  }
  EXPECT_EQ(zyn::PlayerCollisionQueryFlag(), 0);
  EXPECT_EQ(outside, 0x442411C3u);
  EXPECT_EQ(lastMask, 0x2418C7u);
}

TEST(MarkupProbes, GrabSurfaceAnswersTheFirstRayAndStoresTheRetry) {
  test::RayWorld rays;
  rays.AddBox({0, 0, 70, 0}, {10, 10, 10, 0}, nullptr);  // only the raised ray meets it
  rays.Settle();
  ActivityRig rig;
  zyn::Matrix frame;
  frame.SetIdentity();
  frame.m[3][2] = 20.0f;
  zyn::LedgeActivityState& ledge = *zyn::GetLedgeState(rig.sc);
  ledge.wallNormalZ = 5.0f;
  EXPECT_FALSE(mp::ProbeGrabSurface(*rig.hero, frame, 0.0f, 100.0f, 0.0f, true));
  EXPECT_FLOAT_EQ(ledge.wallNormalZ, 0.0f);  // the retry's vertical face
  frame.m[3][2] = 70.0f;
  ledge.wallNormalZ = 5.0f;
  EXPECT_TRUE(mp::ProbeGrabSurface(*rig.hero, frame, 0.0f, 100.0f, 0.0f, false));
  EXPECT_FLOAT_EQ(ledge.wallNormalZ, 5.0f);  // not stored
}

TEST(MarkupProbes, SideWalls) {
  // She faces -y; the side rays run 40 to either side along her facing, 10 below the point,
  // from 20 behind it to 90 ahead; a wall within 50 of a ray's start is near.
  test::RayWorld rays;
  rays.AddBox({40, -30, 50, 0}, {5, 5, 5, 0}, nullptr);  // on side A, 45 along the ray
  rays.Settle();
  ActivityRig rig({{2280, 10.0f}, {2284, 20.0f}, {2288, 40.0f}, {2292, 50.0f}});
  zyn::LedgeActivityState& ledge = *zyn::GetLedgeState(rig.sc);
  const zyn::Vector3 point = {0, 0, 60, 0};
  test::MarkupDataBlock acrossBlock({{-100, 0, 60}, {100, 0, 60}});
  const zyn::Markup across = test::MarkupOver(acrossBlock, 0x2000000);
  EXPECT_TRUE(mp::ProbeSideWalls(ledge, *rig.hero, across, point));  // square to her: either side counts
  EXPECT_EQ(ledge.sideWallMarks[0] + ledge.sideWallMarks[1], 0);   // ... without a mark
  test::MarkupDataBlock alongBlock({{0, 100, 60}, {0, -100, 60}});
  const zyn::Markup along = test::MarkupOver(alongBlock, 0x2000000);
  EXPECT_TRUE(mp::ProbeSideWalls(ledge, *rig.hero, along, point));   // along her: side A alone
  EXPECT_EQ(ledge.sideWallMarks[1], 1);
  rays.AddBox({-40, -80, 50, 0}, {5, 5, 5, 0}, nullptr);  // a far wall on side B
  rays.Settle();
  ledge.sideWallMarks[1] = 0;
  EXPECT_FALSE(mp::ProbeSideWalls(ledge, *rig.hero, along, point));  // B is hit at all: no lone side
  const zyn::Markup steep = test::MarkupOver(alongBlock, 0);
  EXPECT_FALSE(mp::ProbeSideWalls(ledge, *rig.hero, steep, point));  // not a flat kind
  EXPECT_FALSE(mp::ClassifySideWalls(ledge, *rig.hero, steep, point));
  EXPECT_EQ(rig.player->traversalResult, 0u);
  EXPECT_TRUE(mp::ClassifySideWalls(ledge, *rig.hero, across, point));
  EXPECT_EQ(rig.player->traversalResult, mp::kResultSideWalls);
}

}  // namespace markup_probes_test
