// The hang side and ledge heading from her heading, the heading classes, the hang-limit flag
// and the vertical probe samples.
#include <gtest/gtest.h>

#include "engine/core/math/Scalar.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/LedgeFacing.h"
#include "game/player/stick/PlayerStickInput.h"
#include "game/player/traversal/targets/LedgeTraversalTargets.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/RayWorld.h"
#include "tests/game/player/traversal/ScriptedTraversalHost.h"

namespace ledge_facing_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;

// Her movement input's frame rows and pivot.
::testing::AssertionResult FrameIs(const zyn::Player& player, const zyn::Vector3& r0, const zyn::Vector3& r1,
                                   const zyn::Vector3& pivot) {
  const zyn::PlayerStickInput& stick = *player.stickInput;
  if (!Near(stick.frameRows[0], r0) || !Near(stick.frameRows[1], r1) || !Near(stick.frameRows[2], {0, 0, 1, 0}) ||
      !Near(stick.framePivot, pivot)) {
    return ::testing::AssertionFailure() << "rows (" << stick.frameRows[0].x << ", " << stick.frameRows[0].y << ") ("
                                         << stick.frameRows[1].x << ", " << stick.frameRows[1].y << ")";
  }
  return ::testing::AssertionSuccess();
}

TEST(LedgeFacing, MovementInputFollowsTheTangentOrTheSegmentAgainstTheNormal) {
  ActivityRig rig;
  ASSERT_NE(rig.player->stickInput, nullptr);
  rig.hero->position = {5, 6, 7, 0};
  rig.player->locomotion.targetAxis = {1, 0, 0, 0};
  rig.player->locomotion.attachedSide = 1;
  zyn::Ledge::FaceAlongTangent(rig.sc);
  EXPECT_TRUE(FrameIs(*rig.player, {0, -1, 0, 0}, {1, 0, 0, 0}, {5, 6, 7, 0}));
  rig.player->locomotion.attachedSide = 2;  // against the tangent
  zyn::Ledge::FaceAlongTangent(rig.sc);
  EXPECT_TRUE(FrameIs(*rig.player, {0, 1, 0, 0}, {-1, 0, 0, 0}, {5, 6, 7, 0}));
  rig.player->locomotion.targetAxis = {0.00005f, 0, 0, 0};  // a near-zero tangent: nothing
  rig.hero->position = {0, 0, 0, 0};
  zyn::Ledge::FaceAlongTangent(rig.sc);
  EXPECT_TRUE(FrameIs(*rig.player, {0, 1, 0, 0}, {-1, 0, 0, 0}, {5, 6, 7, 0}));
  // The turn rate: entry 407 in degrees, 15 when unset or not positive.
  struct Case {
    bool set;
    float degrees, expected;
  };
  for (const Case& c : {Case{false, 0.0f, 15.0f}, Case{true, -3.0f, 15.0f}, Case{true, 30.0f, 30.0f}}) {
    if (c.set) rig.SetFloat(407, c.degrees);
    zyn::Ledge::FaceAlongTangentWithTurnRate(rig.sc);
    EXPECT_NEAR(rig.player->moveTurnRate, c.expected * zyn::kRadiansPerDegree, 1e-6f) << c.degrees;
  }
  // Against the normal: the parameter is kept below the count, the rows are the segment and -N.
  test::MarkupDataBlock block({{0, 0, 100, 0}, {0, 100, 100, 0}});
  zyn::Markup ledge = test::MarkupOver(block, 0);
  rig.player->candidateTarget.markup = &ledge;
  rig.player->attachParameter = 1.0f;
  rig.player->locomotion.attachNormal = {1, 0, 0, 0};
  rig.hero->position = {1, 2, 3, 0};
  zyn::Ledge::FaceSegmentAgainstNormal(*rig.hero);
  EXPECT_FLOAT_EQ(rig.player->attachParameter, 0.9999f);
  EXPECT_TRUE(FrameIs(*rig.player, {0, 1, 0, 0}, {-1, 0, 0, 0}, {1, 2, 3, 0}));
}

TEST(LedgeFacing, LedgeControlOfEntry104FollowsTheTangentAndFramesTheStick) {
  ActivityRig rig;
  zyn::LedgeTraversalTargets targets;
  rig.controls.device = 0;
  rig.player->locomotion.targetAxis = {0, 1, 0, 0};
  rig.player->locomotion.attachedSide = 1;
  targets.StartLedgeControl(rig.sc);
  EXPECT_TRUE(FrameIs(*rig.player, {1, 0, 0, 0}, {0, 1, 0, 0}, rig.hero->position));
  // The stick frame's turn rate is the one she keeps: 45 degrees without entry 407.
  EXPECT_NEAR(rig.player->moveTurnRate, 45.0f * zyn::kRadiansPerDegree, 1e-6f);
  EXPECT_EQ(rig.controls.frames.size(), 1u);
  rig.player->locomotion.attachedSide = 2;
  targets.UpdateLedgeControl(rig.sc);
  EXPECT_TRUE(FrameIs(*rig.player, {-1, 0, 0, 0}, {0, -1, 0, 0}, rig.hero->position));
  targets.EndLedgeControl(rig.sc);
  EXPECT_EQ(rig.controls.frames.size(), 3u);
}

TEST(LedgeFacing, AnimTargetOfEntries103And104FacesTheSegmentAgainstTheNormal) {
  // The ledge's targets are what the movement-input frame and entry 103 reach by default.
  EXPECT_NE(dynamic_cast<zyn::LedgeTraversalTargets*>(&zyn::GetPlayerTraversalTargets()), nullptr);
  ActivityRig rig({{2272, 20.0f}});
  zyn::LedgeTraversalTargets targets;
  rig.player->moveTurnRate = 1.0f;
  targets.StartAnimTarget(rig.sc);  // no target: nothing
  EXPECT_FLOAT_EQ(rig.player->moveTurnRate, 1.0f);
  test::MarkupDataBlock block({{0, 0, 100, 0}, {0, 100, 100, 0}});
  zyn::Markup ledge = test::MarkupOver(block, 0);
  rig.player->candidateTarget.markup = &ledge;
  rig.player->markup = &ledge;
  rig.player->attachParameter = 0.5f;
  rig.player->locomotion.attachNormal = {1, 0, 0, 0};
  rig.hero->position = {1, 2, 3, 0};
  targets.StartAnimTarget(rig.sc);  // entry 407 unset: the tuning's rate
  EXPECT_NEAR(rig.player->moveTurnRate, 20.0f * zyn::kRadiansPerDegree, 1e-6f);
  EXPECT_TRUE(FrameIs(*rig.player, {0, 1, 0, 0}, {-1, 0, 0, 0}, {1, 2, 3, 0}));
  rig.hero->position = {4, 5, 6, 0};
  targets.UpdateAnimTarget(rig.sc);
  EXPECT_TRUE(FrameIs(*rig.player, {0, 1, 0, 0}, {-1, 0, 0, 0}, {4, 5, 6, 0}));
}

TEST(LedgeFacing, HangSideByHeadingBands) {
  struct Case {
    float headingDegrees;  // her heading; the tangent runs along +x (heading 90 degrees)
    int32_t side;
    float ledgeHeading;
  };
  const Case cases[] = {
      {90.0f, 1, 0.0f},            // along the tangent
      {80.0f, 1, 0.0f},            // within 20 degrees
      {-90.0f, 2, zyn::kPi},       // against it
      {0.0f, 0, -zyn::kHalfPi},    // across, facing -y, the side T x up
      {180.0f, 0, zyn::kHalfPi},   // across the other way
      {45.0f, 7, 0.25f},           // 45 degrees off: unchanged
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    rig.player->locomotion.targetAxis = {1, 0, 0, 0};
    rig.player->locomotion.attachedSide = 7;
    rig.player->locomotion.facingOffset = 0.25f;
    rig.hero->rotation.z = c.headingDegrees * zyn::kRadiansPerDegree;
    zyn::Ledge::SetHangSideFromHeading(rig.sc);
    EXPECT_EQ(rig.player->locomotion.attachedSide, c.side) << c.headingDegrees;
    EXPECT_NEAR(rig.player->locomotion.facingOffset, c.ledgeHeading, 1e-5f) << c.headingDegrees;
  }
}

TEST(LedgeFacing, HeadingClassesAgainstTheSegment) {
  ActivityRig rig;
  test::MarkupDataBlock block({{0, 0, 100, 0}, {100, 0, 100, 0}});
  zyn::Markup ledge = test::MarkupOver(block, 0);
  EXPECT_EQ(zyn::Ledge::ClassifyHeading(*rig.hero), 0);  // no target
  rig.player->candidateTarget.markup = &ledge;
  rig.player->attachParameter = 1.0f;  // at the count: held just below it
  rig.player->locomotion.attachNormal = {0, 1, 0, 0};
  struct Case {
    float degrees;
    int32_t expected;
  };
  // Heading h faces (sin h, -cos h): 180 faces +y (along the normal), 0 faces -y (the wall).
  const Case cases[] = {{0.0f, 1}, {180.0f, 2}, {90.0f, 4}, {-90.0f, 3}};
  for (const Case& c : cases) {
    rig.hero->rotation.z = c.degrees * zyn::kRadiansPerDegree;
    EXPECT_EQ(zyn::Ledge::ClassifyHeading(*rig.hero), c.expected) << c.degrees;
  }
  EXPECT_LT(rig.player->attachParameter, 1.0f);
}

TEST(LedgeFacing, HangLimitFlag) {
  test::MarkupDataBlock plain({{0, 0, 100, 0}, {100, 0, 100, 0}});
  test::MarkupDataBlock forcing({{0, 0, 100, 0}, {100, 0, 100, 0}});
  forcing.Data().frameBits = 1u << 3;  // markup flag 3
  test::MarkupDataBlock skipping({{0, 0, 100, 0}, {100, 0, 100, 0}});
  skipping.Data().frameBits = 1u << 4;  // markup flag 4
  struct Case {
    test::MarkupDataBlock* block;  // null: no target
    zyn::Vector3 measures;         // limits 100, 10, 5
    int32_t entry136;              // -1: no value
    bool force152;
    uint32_t flag;
  };
  const Case cases[] = {
      {&plain, {100, 10, 5, 0}, -1, false, 0},    // exactly at the limits
      {&plain, {101, 0, 0, 0}, -1, false, 1},
      {&plain, {0, 0, 5.5f, 0}, -1, false, 1},
      {&plain, {0, 0, 0, 0}, 1, false, 1},        // entry 136 decides
      {&plain, {500, 0, 0, 0}, 0, false, 0},
      {&forcing, {0, 0, 0, 0}, -1, false, 1},
      {&skipping, {500, 0, 0, 0}, -1, false, 0},  // flag 4 skips the check ...
      {&skipping, {500, 0, 0, 0}, -1, true, 1},   // ... unless entry 152 forces it
      {nullptr, {500, 0, 0, 0}, -1, false, 0},
      {nullptr, {500, 0, 0, 0}, -1, true, 1},
  };
  for (const Case& c : cases) {
    ActivityRig rig({{4284, 100.0f}, {4288, 10.0f}, {4292, 5.0f}});
    zyn::Markup m;
    if (c.block != nullptr) {
      m = test::MarkupOver(*c.block, 0);
      rig.player->candidateTarget.markup = &m;
    }
    if (c.entry136 >= 0) rig.SetBool(136, c.entry136 != 0);
    if (c.force152) rig.SetBool(152, true);
    rig.player->hangLimitFlag = 7;
    zyn::Ledge::UpdateHangLimitFlag(rig.sc, c.measures);
    EXPECT_EQ(rig.player->hangLimitFlag, c.flag) << c.measures.x << " " << c.entry136 << " " << c.force152;
  }
}

// Entry 54's PreEnter measures the drop below her reference height, the frames since the
// measure start and her fall speed against the limits (100, 10, 5).
TEST(LedgeFacing, HangLimitMeasuresOfEntry54) {
  EXPECT_EQ(BoundHandler(0, 54, Role::kPreEnter), &zyn::Ledge_HangLimit_PreEnter);
  test::MarkupDataBlock plain({{0, 0, 100, 0}, {100, 0, 100, 0}});
  zyn::Markup m = test::MarkupOver(plain, 0);
  struct Case {
    float reference;
    uint32_t elapsedMs;
    uint32_t slowMs;  // of that, lost to slow motion
    bool authority;
    uint32_t flag;
  };
  const Case cases[] = {
      {100.0f, 300, 0, true, 0},    // a drop of 100 over 9 frames: within the limits
      {101.0f, 300, 0, true, 1},    // a drop just past 100
      {50.0f, 400, 0, true, 1},     // 12 frames
      {50.0f, 400, 100, true, 0},   // 12 frames, 3 of them slow motion: 9
      {101.0f, 300, 0, false, 7},   // a network copy measures nothing
  };
  for (const Case& c : cases) {
    ActivityRig rig({{4284, 100.0f}, {4288, 10.0f}, {4292, 5.0f}});
    test_traversal::ScriptedTraversalHost host;
    host.authority = c.authority;
    zyn::ScopedService<zyn::TraversalHost> useHost(zyn::TraversalHostSlot(), host);
    rig.player->candidateTarget.markup = &m;
    rig.hero->position = {0, 0, 0, 0};
    rig.hero->previousPosition = {0, 0, 0, 0};
    rig.player->heightMarks[1] = c.reference;
    rig.clock.playMs = 10000;
    rig.sc->work.slowMotionStart = 10000 - c.elapsedMs;
    rig.sc->work.slowMotionAccumulator = c.slowMs;
    rig.player->hangLimitFlag = 7;
    zyn::Ledge_HangLimit_PreEnter(rig.sc);
    EXPECT_EQ(rig.player->hangLimitFlag, c.flag) << c.reference << " " << c.elapsedMs << " " << c.slowMs;
  }
}

// The same PreEnter tells her animations how far her grab point lies above her; a network
// copy leaves the value as it was.
TEST(LedgeFacing, HangLimitPreEnterPublishesTheGrabPointAboveHer) {
  for (const bool authority : {true, false}) {
    ActivityRig rig;
    test_traversal::ScriptedTraversalHost host;
    host.authority = authority;
    zyn::ScopedService<zyn::TraversalHost> useHost(zyn::TraversalHostSlot(), host);
    rig.hero->position = {0, 0, 40, 0};
    rig.hero->previousPosition = rig.hero->position;
    rig.player->ledgeGrabPoint = {5, 0, 125, 0};
    zyn::activity::SetOwnerFloat(*rig.hero, "markup_to_tnode_deltaz", -1.0f);
    zyn::Ledge_HangLimit_PreEnter(rig.sc);
    EXPECT_FLOAT_EQ(zyn::activity::OwnerFloat(*rig.hero, "markup_to_tnode_deltaz"), authority ? 85.0f : -1.0f);
  }
}

TEST(LedgeFacing, VerticalSamplesStopAtTheFirstMiss) {
  test::RayWorld rays(50.0f);  // a floor 100 units across round the origin
  ActivityRig rig;
  rig.hero->position = {0, 0, 10, 0};
  const zyn::Vector3 ahead = {1, 0, 0, 0};
  EXPECT_FALSE(zyn::Ledge::SamplesAllPass(rig.sc, ahead));  // entries 241 and 242 unset
  rig.SetFloat(241, 5.0f);
  rig.SetFloat(242, 20.0f);
  EXPECT_TRUE(zyn::Ledge::SamplesAllPass(rig.sc, ahead));  // 5 .. 45 all over the floor
  rig.SetFloat(119, 15.0f);                               // 5 .. 65: the last runs off it
  EXPECT_FALSE(zyn::Ledge::SamplesAllPass(rig.sc, ahead));
  rig.SetInt(155, 3);                                      // 5, 20, 35
  EXPECT_TRUE(zyn::Ledge::SamplesAllPass(rig.sc, ahead));
}

}  // namespace ledge_facing_test
