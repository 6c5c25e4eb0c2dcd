// The climb-out probes at a ledge and round its corners, the markup points a distance along a
// segment, the markup query at a parameter and the look-ahead of entry 87.
#include <gtest/gtest.h>

#include "engine/core/math/Scalar.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/surfaces/LedgeQuery.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/ClimbOutProbes.h"
#include "game/player/handlers/markup/MarkupProbes.h"
#include "game/player/handlers/markup/SharedTraversal.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "game/player/traversal/TraversalHost.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/handlers/RecordingTargeting.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/RayWorld.h"

namespace climb_out_probes_test {

using test_activities::ActivityRig;
using test_activities::Bits;
using test_activities::Halves;
using test_activities::Near;

TEST(ClimbOutGeometry, PointsAlongASegment) {
  // Segment 0: 100 along +x; segment 1: 20 along +y.
  test::MarkupDataBlock block({{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 20, 0, 0}});
  const zyn::Markup m = test::MarkupOver(block, 0);
  struct Case {
    const char* what;
    int32_t segment;
    bool fromEnd;
    float distance;
    zyn::Vector3 point;
    float parameter;
  };
  const Case cases[] = {
      {"from the start", 0, false, 43.0f, {43, 0, 0, 0}, 0.43f},
      {"from the end", 0, true, 43.0f, {57, 0, 0, 0}, 0.57f},
      {"short segment: 0.1 short of its far end", 1, false, 43.0f, {100, 19.9f, 0, 0}, 1.995f},
      {"short segment from its end", 1, true, 43.0f, {100, 0.1f, 0, 0}, 1.005f},
  };
  for (const Case& c : cases) {
    zyn::Vector3 p;
    const float t = zyn::MarkupGeometry::PointAtDistanceOnSegment(m, c.segment, &p, c.fromEnd, c.distance);
    EXPECT_TRUE(Near(p, c.point, 1e-3f)) << c.what;
    EXPECT_NEAR(t, c.parameter, 1e-5f) << c.what;
  }
  // A segment without length answers its start.
  zyn::Vector3 p;
  EXPECT_FLOAT_EQ(zyn::MarkupGeometry::OffsetAlongSegment({}, {5, 5, 5, 0}, {5, 5, 5, 0}, &p, 3, 10.0f, false), 3.0f);
  EXPECT_TRUE(Near(p, {5, 5, 5, 0}));
}

TEST(ClimbOutGeometry, WholeNumbersAndTheMarkupQuery) {
  struct Case {
    float x;
    bool near;
  };
  const Case cases[] = {{0.0f, true}, {0.04f, true}, {0.96f, true}, {2.05f, true}, {0.5f, false}, {1.9f, false}};
  for (const Case& c : cases) EXPECT_EQ(zyn::Ledge::IsNearWholeNumber(c.x), c.near) << c.x;
  test::MarkupDataBlock block({{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 20, 0, 0}});
  zyn::Markup m = test::MarkupOver(block, 0);
  zyn::LedgeContext query;
  query.subject = reinterpret_cast<zyn::Instance*>(&m);  // cleared by the fill
  zyn::MarkupQueryFromParameter(&query, &m, 1.5f);
  EXPECT_EQ(query.markup, &m);
  EXPECT_EQ(query.subject, nullptr);
  EXPECT_FLOAT_EQ(query.parameter, 1.5f);
  EXPECT_TRUE(Near(query.position, {100, 10, 0, 0}));
}

// A ledge at z = 0 running (0, 0) -> (100, 0) -> (100, 100): its top lies inside the turn.
// The probes: 100 out, then 30 out, 10 above the ledge, no rise.
class ClimbOut : public ::testing::Test {
 protected:
  ClimbOut()
      : rig({{2162, Halves(0, 100)}, {2166, Halves(0, 0)}, {2172, Halves(10, 0)}, {2228, 30.0f}}),
        block({{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 100, 0, 0}}),
        ledge(test::MarkupOver(block, 0)) {}
  zyn::Matrix FrameAt(float x, const zyn::Vector3& point) {
    zyn::Matrix frame;
    zyn::MarkupProbes::GetSegmentFrame(*rig.player, &frame, ledge, x, point, true);
    return frame;
  }
  test::RayWorld rays;
  ActivityRig rig;
  test::MarkupDataBlock block;
  zyn::Markup ledge;
};

TEST_F(ClimbOut, ProbeFindsATopBlockedSpaceOrNoGround) {
  // Out from (57, 0) the probes run toward +y.
  const zyn::Matrix frame = FrameAt(0.57f, {57, 0, 0, 0});
  EXPECT_EQ(zyn::Ledge::ClimbOutProbe(frame, rig.sc), zyn::Ledge::kClimbOutNone);  // nothing to climb onto
  rays.AddBox({40, 60, 10, 0}, {20, 20, 10, 0}, nullptr);  // the far probe meets it at y = 40
  rays.Settle();
  EXPECT_EQ(zyn::Ledge::ClimbOutProbe(frame, rig.sc), zyn::Ledge::kClimbOutClear);
  // Raised above the floor's reach the ground beyond is missing.
  zyn::Matrix high = frame;
  high.m[3][2] = 300.0f;
  rays.AddBox({57, 70, 310, 0}, {5, 5, 5, 0}, nullptr);
  rays.Settle();
  EXPECT_EQ(zyn::Ledge::ClimbOutProbe(high, rig.sc), zyn::Ledge::kClimbOutBlocked);
  // Something within the near reach blocks.
  rays.AddBox({57, 20, 10, 0}, {3, 3, 3, 0}, nullptr);
  rays.Settle();
  EXPECT_EQ(zyn::Ledge::ClimbOutProbe(frame, rig.sc), zyn::Ledge::kClimbOutBlocked);
}

TEST_F(ClimbOut, GroundProbeRange) {
  float d = 0.0f;
  EXPECT_TRUE(zyn::Ledge::GroundProbeInRange(rig.sc, {50, 50, 5, 0}, &d));
  EXPECT_FLOAT_EQ(d, -5.0f);
  EXPECT_FALSE(zyn::Ledge::GroundProbeInRange(rig.sc, {50, 50, 100, 0}, &d));
  EXPECT_FLOAT_EQ(d, -60.0f);  // no hit reads as the lower limit, which is out of range
}

TEST_F(ClimbOut, CornerProbesBothSidesOfTheJoint) {
  // The top is clear on both sides until a box blocks the near probe out of segment 1 at (100, 43).
  rays.AddBox({40, 60, 10, 0}, {20, 20, 10, 0}, nullptr);
  rays.Settle();
  const zyn::Matrix frame = FrameAt(0.98f, {98, 0, 0, 0});
  float pa = 0.0f, pb = 0.0f;
  zyn::Vector3 a, b;
  zyn::Ledge::CornerProbeParameters(ledge, &pa, &pb, &a, &b, 0.98f, 1);
  EXPECT_TRUE(Near(a, {57, 0, 0, 0}));
  EXPECT_TRUE(Near(b, {100, 43, 0, 0}));
  EXPECT_NEAR(pa, 0.57f, 1e-5f);
  EXPECT_NEAR(pb, 1.43f, 1e-5f);
  EXPECT_EQ(zyn::Ledge::CornerClimbOutProbe(rig.sc, frame, ledge, 0.98f), zyn::Ledge::kClimbOutClear);
  rays.AddBox({80, 43, 10, 0}, {3, 3, 3, 0}, nullptr);
  rays.Settle();
  struct Case {
    const char* what;
    int32_t direction;
    float heading;
    int32_t want;
  };
  // Sides disagree (segment 0's side clear, segment 1's blocked): the side she moves to decides.
  const Case cases[] = {
      {"450 still", 450, 0.0f, zyn::Ledge::kClimbOutBlocked},
      {"452 back toward segment 0", 452, 0.0f, zyn::Ledge::kClimbOutClear},
      {"453 on toward segment 1", 453, 0.0f, zyn::Ledge::kClimbOutBlocked},
      {"454 facing +x, along the segment", 454, zyn::kHalfPi, zyn::Ledge::kClimbOutBlocked},
      {"454 facing -x", 454, -zyn::kHalfPi, zyn::Ledge::kClimbOutClear},
  };
  for (const Case& c : cases) {
    rig.SetValue(172, zyn::StateControlValue::kEnum, static_cast<uint32_t>(c.direction));
    rig.hero->rotation.z = c.heading;
    EXPECT_EQ(zyn::Ledge::CornerClimbOutProbe(rig.sc, frame, ledge, 0.98f), c.want) << c.what;
  }
  // Away from a joint only the frame's own probe runs: clear at segment 0's middle.
  EXPECT_EQ(zyn::Ledge::CornerClimbOutProbe(rig.sc, FrameAt(0.57f, {57, 0, 0, 0}), ledge, 0.57f),
            zyn::Ledge::kClimbOutClear);
  // The traversal search's ledge classification is this probe on her first controller.
  zyn::PlayerTraversalHost host;
  EXPECT_EQ(host.ClassifyLedgeFrame(*rig.hero, frame, ledge, 0.98f), zyn::Ledge::kClimbOutClear);
  rig.SetValue(172, zyn::StateControlValue::kEnum, 453);
  EXPECT_EQ(host.ClassifyLedgeFrame(*rig.hero, frame, ledge, 0.98f), zyn::Ledge::kClimbOutBlocked);
}

TEST_F(ClimbOut, CornerParametersAtTheStartOfALoop) {
  // A closed square: near parameter 0 the joint is 0 and its before-side wraps to the last segment.
  test::MarkupDataBlock square({{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 100, 0, 0}, {0, 100, 0, 0}, {0, 0, 0, 0}});
  const zyn::Markup loop = test::MarkupOver(square, zyn::Markup::kClosedLoop);
  float pa = 0.0f, pb = 0.0f;
  zyn::Vector3 a, b;
  zyn::Ledge::CornerProbeParameters(loop, &pa, &pb, &a, &b, 0.04f, 3);
  EXPECT_TRUE(Near(a, {0, 43, 0, 0}));
  EXPECT_TRUE(Near(b, {43, 0, 0, 0}));
  EXPECT_NEAR(pa, 3.57f, 1e-5f);
  EXPECT_NEAR(pb, 0.43f, 1e-5f);
}

// Entry 87: she hangs at (0, 0, 100) facing -y; the wall probes look along -y from her target
// point, the headroom ray rises 20 ahead of her attach point.
class ProbeAhead : public ::testing::Test {
 protected:
  ProbeAhead()
      : rig({{1720, Bits(20)}, {1724, Bits(100)}, {1732, Bits(10)}, {1736, Bits(100)}, {1752, 50.0f},
             {1756, 10.0f}, {1760, 20.0f}, {1764, 50.0f}, {1768, 10.0f}, {1772, 40.0f}, {1776, 0.0f}}),
        block({{-50, -100, 100, 0}, {50, -100, 100, 0}}, 1),
        ledge(test::MarkupOver(block, 0)) {
    rig.hero->rotation.z = 0.0f;
    rig.player->attachPoint = {0, 0, 100, 0};
    rig.player->targetPoint = {0, 0, 0, 0};
    rig.player->candidateTarget.targetKind = 6;
    targeting.found.markup = &ledge;
    targeting.found.point = {0, -100, 100, 0};
    targeting.found.targetKind = 2;
  }
  test::RayWorld rays;
  ActivityRig rig;
  test_handlers::RecordingTargeting targeting;
  test::MarkupDataBlock block;
  zyn::Markup ledge;
};

TEST_F(ProbeAhead, FindsATargetAndKeepsTheCandidatesKind) {
  zyn::Traverse_ProbeAhead(rig.sc);
  EXPECT_EQ(rig.player->wallProbeMark, 2);
  EXPECT_EQ(targeting.kinds, std::vector<int32_t>{89});
  EXPECT_EQ(targeting.seenKind, 0);  // searched on a cleared record
  EXPECT_EQ(rig.player->candidateTarget.markup, &ledge);
  EXPECT_EQ(rig.player->candidateTarget.targetKind, 6);
  // Entry 220's kind, when it names one.
  rig.SetValue(220, 48, 95);
  zyn::Traverse_ProbeAhead(rig.sc);
  rig.SetValue(220, 48, 0);
  zyn::Traverse_ProbeAhead(rig.sc);
  rig.SetValue(220, zyn::StateControlValue::kInt, 96);
  zyn::Traverse_ProbeAhead(rig.sc);
  EXPECT_EQ(targeting.kinds, (std::vector<int32_t>{89, 95, 89, 89}));
}

TEST_F(ProbeAhead, ALedgeAtHerAttachPointProbesStraightUp) {
  // No direction from her attach point to the ledge: the headroom ray rises from the ledge itself.
  targeting.found.point = rig.player->attachPoint;
  rays.AddBox({0, 0, 150, 0}, {4, 4, 4, 0}, nullptr);
  rays.Settle();
  zyn::Traverse_ProbeAhead(rig.sc);
  EXPECT_EQ(rig.player->wallProbeMark, 0);
  EXPECT_EQ(rig.player->candidateTarget.markup, nullptr);
}

TEST_F(ProbeAhead, MarksWallsHeadroomAndNothingFound) {
  struct Case {
    const char* what;
    zyn::Vector3 box;
    bool search;
    bool found;
    int8_t mark;
  };
  const Case cases[] = {
      {"a wall beyond the near limit", {0, -40, 40, 0}, false, true, zyn::kWallProbeFar},
      {"no headroom ahead", {0, -20, 150, 0}, false, true, 1},
      {"nothing found", {500, 500, 500, 0}, true, false, 0},
      {"no headroom above the ledge found", {0, -110, 150, 0}, true, true, 0},
  };
  for (const Case& c : cases) {
    test::RayWorld world;
    world.AddBox(c.box, {4, 4, 4, 0}, nullptr);
    world.Settle();
    targeting.kinds.clear();
    targeting.found.markup = c.found ? &ledge : nullptr;
    rig.player->candidateTarget = zyn::TraversalTargetRecord{};
    rig.player->candidateTarget.targetKind = 6;
    zyn::Traverse_ProbeAhead(rig.sc);
    EXPECT_EQ(rig.player->wallProbeMark, c.mark) << c.what;
    EXPECT_EQ(targeting.kinds.empty(), !c.search) << c.what;
    EXPECT_EQ(rig.player->candidateTarget.markup, nullptr) << c.what;  // nothing taken
    EXPECT_EQ(rig.player->candidateTarget.targetKind, 6) << c.what;
  }
}

}  // namespace climb_out_probes_test
