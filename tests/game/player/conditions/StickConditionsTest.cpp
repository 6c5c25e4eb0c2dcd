#include <gtest/gtest.h>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/world/markup/Markup.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/conditions/StickConditions.h"
#include "game/player/services/world/PlayerConditionWorld.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/player/conditions/ConditionRig.h"
#include "tests/game/player/traversal/ScriptedTraversalHost.h"
#include "tests/support/MarkupFixtures.h"

namespace {

using test_conditions::ConditionRig;
using test_conditions::kNegated;
using test_conditions::Selector;
using namespace zyn;

// Heading sector selectors.
constexpr int32_t kFront = 410, kBack = 411, kLeft = 412, kRight = 413;
constexpr int32_t kLeftOfTarget = 416, kRightOfTarget = 417;

// A rig whose heading sectors are the usual quarters: front within 45 degrees, left to 135.
class StickRig : public ConditionRig {
 public:
  StickRig() {
    SetFloat(173, 45.0f);
    SetFloat(174, 135.0f);
    SetFloat(175, -135.0f);
    SetFloat(176, -45.0f);
    hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
    hero->rotation.z = 0.0f;
  }
  bool Is(int16_t entry, int32_t selector, bool negate = false) { return Check(Selector(entry, selector, negate)); }
};

TEST(StickConditions, EachEntryIsBoundInTheControllersOfItsRow) {
  test_conditions::ExpectBound({
      {79, 10, &Condition_StickSpeedBand, {0}},
      {79, 10, &Condition_StickSpeedBandLeader, {1}},
      {101, 10, &Condition_CapturedSpeedBand, {0}},
      {97, 10, &Condition_CapturedHeading, {0}},
      {87, 10, &Condition_BalanceHeading, {0}},
      {114, 10, &Condition_FacingToTarget, {0}},
      {81, 10, &Condition_StickToTargetPoint, {0}},
      {102, 10, &Condition_CapturedToTargetPoint, {0}},
      {88, 10, &Condition_TargetPointFromFacing, {0}},
      {91, 10, &Condition_CameraFromFacing, {0, 3}},
      {108, 10, &Condition_RelativeStickAngle, {0}},
      {109, 10, &Condition_RelativeStickAngle, {0}},
      {110, 10, &Condition_RelativeStickAngle, {0}},
      {683, 10, &Condition_StickVectorSector, {0}},
      {119, 10, &Condition_FacingRequestToStick, {0}},
      {121, 10, &Condition_FacingRequestToYaw, {0}},
      {122, 10, &Condition_FacingRequestYawApart, {0}},
      {115, 10, &Condition_MoveSpeed, {0}},
      {116, 10, &Condition_MoveSpeed, {0}},
      {117, 10, &Condition_MoveSpeed, {0}},
      {83, 10, &Condition_SideOfStick, {0}},
      {89, 10, &Condition_FacingToGrabLink, {0}},
      {90, 10, &Condition_FacingToCoverLink, {0}},
      {92, 10, &Condition_StickToGrabLink, {0}},
      {95, 10, &Condition_StickToCoverLink, {0}},
      {93, 10, &Condition_HeadingToSegment, {0}},
      {94, 10, &Condition_HeadingToSegment, {0}},
      {103, 10, &Condition_HeadingToSegment, {0}},
      {112, 10, &Condition_HeadingToSegment, {0}},
      {106, 10, &Condition_HeadingToNearerSegmentEnd, {0}},
      {107, 10, &Condition_HeadingToNearerSegmentEnd, {0}},
      {113, 10, &Condition_CameraToMarkupDirection, {0}},
      {82, 10, &Condition_StickToTargetPointFromView, {0}},
      {84, 10, &Condition_TargetMarkupCount, {0}},
      {100, 10, &Condition_StickFromTravel, {0}},
      {104, 10, &Condition_StickToProbeHit, {0}},
      {105, 10, &Condition_StickToProbeHit, {0}},
      {118, 10, &Condition_MoveSpeed, {0}},
      {98, 10, &Condition_TravelToLinkDirection, {0}},
      {99, 10, &Condition_TravelToLinkDirection, {0}},
      {96, 10, &Condition_GrabLinkApproach, {0}},
      {123, 10, &Condition_StickAgainstProbes, {0}},
  });
}

TEST(StickConditions, BalanceAngleOfExactlyZeroLeansRight) {
  StickRig rig;
  EXPECT_TRUE(rig.Is(87, kRight));
  EXPECT_FALSE(rig.Is(87, kLeft));
  EXPECT_TRUE(rig.Is(87, kFront));  // -0.01 lies in the front quarter
  rig.sc->work.marks.balance.angle = 0.3f;
  EXPECT_TRUE(rig.Is(87, kLeft));
  EXPECT_FALSE(rig.Is(87, 414));  // other selectors: no
  EXPECT_FALSE(rig.Is(87, 414, kNegated));
}

TEST(StickConditions, MissingReferencesAreNotApplicable) {
  StickRig rig;
  struct Row {
    int16_t entry;
    const char* what;
  };
  // No target, no live links, no camera, no segment.
  for (const Row& row : {Row{114, "target"}, Row{89, "grab link"}, Row{90, "cover link"}, Row{92, "grab link"},
                         Row{95, "cover link"}, Row{91, "camera"}, Row{93, "grab segment"}, Row{112, "target segment"},
                         Row{113, "camera"}}) {
    EXPECT_FALSE(rig.Is(row.entry, kFront)) << row.entry << " without a " << row.what;
    EXPECT_TRUE(rig.Is(row.entry, kFront, kNegated)) << row.entry << " without a " << row.what;
  }
}

TEST(StickConditions, SegmentHeadingsFoldExceptForEntry94) {
  StickRig rig;
  test::MarkupDataBlock block({{0, 0, 0}, {100, 0, 0}});
  Markup ledge = test::MarkupOver(block, 0x10);
  rig.player->locomotion.grabLink.markup = &ledge;
  // The segment runs along +x (heading pi/2); the stick points along -x.
  rig.player->stickHeading = 1.5f * kPi;
  EXPECT_TRUE(rig.Is(94, kBack));
  EXPECT_TRUE(rig.Is(93, kFront));
  EXPECT_FALSE(rig.Is(93, kBack));
  // Her yaw 0.3 is 1.27 from the segment's line, folded to the left.
  rig.hero->rotation.z = 0.3f;
  EXPECT_TRUE(rig.Is(103, kLeft));
}

TEST(StickConditions, LinkSectorsMeasureFromHerToTheLinkPoint) {
  StickRig rig;
  Markup cover{};
  rig.player->locomotion.coverLink.markup = &cover;
  rig.player->locomotion.coverLink.point = DirectionFromHeading(kPi / 2.0f);  // on her left
  EXPECT_TRUE(rig.Is(90, kRight));  // her yaw less the heading toward it
  rig.player->stickHeading = kPi / 2.0f;
  EXPECT_TRUE(rig.Is(95, kFront));
  // The recorded sector follows the last test that records.
  EXPECT_EQ(rig.sc->work.sectorFlags, 1u);
}

TEST(StickConditions, SideOfStickTakesTheRelativeAngleUnlessEntry182BindsAStick) {
  StickRig rig;
  rig.player->stickHeadingOffset = 0.5f;
  rig.player->targetPoint = DirectionFromHeading(0.0f);
  rig.Stick(1.0f, DirectionFromHeading(-1.0f));
  EXPECT_TRUE(rig.Is(83, kLeftOfTarget));  // no value in 182: the relative angle, whatever the selector
  rig.SetInt(182, kControlMoveDirection);
  EXPECT_TRUE(rig.Is(83, kRightOfTarget));
  EXPECT_FALSE(rig.Is(83, kLeftOfTarget));
}

TEST(StickConditions, SpeedBandsOfTheStickAndOfTheLeader) {
  StickRig rig;
  rig.SetFloat(207, 0.3f);
  rig.SetFloat(208, 0.6f);
  rig.SetFloat(209, 0.9f);
  rig.Stick(0.5f, DirectionFromHeading(0.0f));
  EXPECT_TRUE(rig.Is(79, 402));
  EXPECT_FALSE(rig.Is(79, 401));
  // Without a leader the leader's band is no band at all.
  const StateControlCondition band = Selector(79, 402);
  EXPECT_FALSE(Condition_StickSpeedBandLeader(rig.sc, &rig.sc->Entry(79).cache, &band));
  rig.sc->leader = rig.sc;
  ++rig.sc->checkStamp;
  EXPECT_TRUE(Condition_StickSpeedBandLeader(rig.sc, &rig.sc->Entry(79).cache, &band));
  rig.sc->leader = nullptr;
  // The captured magnitude reads 0 until entry 215 captures one.
  EXPECT_TRUE(rig.Is(101, 401));
}

TEST(StickConditions, FacingRequestYawApartComparesWholeDegrees) {
  StickRig rig;
  rig.player->facing.FaceHeading(1.0f);  // 57.3 degrees from her yaw
  EXPECT_TRUE(rig.Check(122, 57));
  EXPECT_FALSE(rig.Check(122, 58));
  EXPECT_TRUE(rig.Check(122, 58, kNegated));
  EXPECT_TRUE(rig.Is(121, kLeft));
}

TEST(StickConditions, RelativeStickAngleInDegrees) {
  StickRig rig;
  rig.player->stickHeadingOffset = -0.5f - 2.0f * kPi;  // -28.6 degrees once wrapped
  EXPECT_TRUE(rig.Check(109, -28));
  EXPECT_FALSE(rig.Check(108, -28));
  EXPECT_TRUE(rig.Check(108, -29));
  EXPECT_FALSE(rig.Check(110, -28));
}

TEST(StickConditions, TravelWithoutALiveGrabLinkIsStraightAhead) {
  StickRig rig;
  EXPECT_TRUE(rig.Is(98, kFront));
  EXPECT_FALSE(rig.Is(99, kRight));  // the side split puts 0 on the left
  EXPECT_TRUE(rig.Is(99, kRight, kNegated));
}

TEST(StickConditions, TargetMarkupCountCountsFlaggedTargetsOnly) {
  StickRig rig;
  EXPECT_TRUE(rig.Is(84, 454));  // no target: 0
  test::MarkupDataBlock block({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
  Markup ledge = test::MarkupOver(block, 0x10);
  rig.player->markup = &ledge;
  EXPECT_TRUE(rig.Is(84, 454));  // neither flag bit 24 nor near level
  ledge.flags |= 1u << 24;
  EXPECT_TRUE(rig.Is(84, 451));
  EXPECT_FALSE(rig.Is(84, 451, kNegated));
  EXPECT_FALSE(rig.Is(84, 454));
  EXPECT_FALSE(rig.Is(84, 420));  // not a count selector
}

TEST(StickConditions, TargetSectorsFollowTheTargetPoint) {
  StickRig rig;
  Markup target{};
  rig.player->markup = &target;
  rig.player->targetPoint = activity::Scale(DirectionFromHeading(1.0f), 100.0f);  // 57 degrees left
  EXPECT_TRUE(rig.Is(114, kRight));  // her yaw less the heading to it
  EXPECT_TRUE(rig.Is(88, kLeft));
  rig.player->stickHeading = 1.0f;
  EXPECT_TRUE(rig.Is(81, kFront));
  EXPECT_TRUE(rig.Is(82, kFront));  // no melee opponent: the target point
  // With the aim-target mode the camera's position is the origin.
  rig.player->combat->flags |= PlayerCombat::kAimTargetMode;
  rig.camera.present = true;
  rig.camera.state.position = activity::Scale(DirectionFromHeading(1.0f + kPi), 100.0f);
  EXPECT_TRUE(rig.Is(82, kFront));
  rig.camera.state.position = activity::Scale(DirectionFromHeading(1.0f - kPi / 2.0f), 300.0f);
  EXPECT_FALSE(rig.Is(82, kFront));
}

TEST(StickConditions, TravelWallAndMotionComeFromTheConditionWorld) {
  StickRig rig;
  test_conditions::FakeConditionWorld world;
  ScopedService<PlayerConditionWorld> use(PlayerConditionWorldSlot(), world);
  for (int16_t entry : {100, 104, 105}) {
    EXPECT_FALSE(rig.Is(entry, kFront)) << entry << " without its reference";
    EXPECT_TRUE(rig.Is(entry, kFront, kNegated)) << entry << " without its reference";
  }
  rig.Stick(1.0f, DirectionFromHeading(0.0f));
  world.hasTravel = true;
  world.travel = DirectionFromHeading(1.0f);
  EXPECT_TRUE(rig.Is(100, kLeft));
  world.hasWall = true;
  world.wall = {activity::Scale(DirectionFromHeading(-1.0f), 50.0f), DirectionFromHeading(kPi)};
  EXPECT_TRUE(rig.Is(104, kLeft));   // the hit lies to the right of the stick
  EXPECT_TRUE(rig.Is(105, kFront));  // the stick pushes into the wall
  EXPECT_FALSE(rig.Check(118, 1));
  world.motion = {3.0f, 4.0f, 0.0f, 0.0f};
  EXPECT_TRUE(rig.Check(118, 5));
  EXPECT_FALSE(rig.Check(118, 6));
}

TEST(StickConditions, ProbesAgainstTheStickSortAheadBehindAndBeside) {
  StickRig rig;
  rig.Stick(1.0f, DirectionFromHeading(0.0f));  // along -y
  // An empty list sets no bit; selectors outside the sectors and 424 are false, negated or not.
  EXPECT_FALSE(rig.Is(123, kFront));
  EXPECT_TRUE(rig.Is(123, kFront, kNegated));
  EXPECT_FALSE(rig.Is(123, 424, kNegated));
  EXPECT_FALSE(rig.Is(123, 409, kNegated));
  PlayerProbeList& list = rig.player->probeList;
  list.count = 4;
  list.records[0] = {DirectionFromHeading(kPi), {}, 1, 0};   // behind the stick
  list.records[1] = {DirectionFromHeading(0.0f), {}, 0, 0};  // ahead, but not marked
  // Across the stick, with her on its +x side: the stick's left.
  list.records[2] = {{1.0f, 0.0f, 0.0f, 0.0f}, {-50.0f, 0.0f, 0.0f, 0.0f}, 1, 0};
  list.records[3] = {{0.99f, 0.05f, 0.0f, 0.0f}, {}, 1, 0};  // within 0.1 of across, at her feet: no side
  struct Case {
    int32_t selector;
    bool holds;
  };
  for (const Case& c : {Case{kBack, true}, Case{434, true}, Case{kFront, false}, Case{418, false},
                        Case{kLeft, true}, Case{431, true}, Case{kRight, false}, Case{432, false}}) {
    EXPECT_EQ(rig.Is(123, c.selector), c.holds) << c.selector;
    EXPECT_EQ(rig.Is(123, c.selector, kNegated), !c.holds) << c.selector;
  }
  // The set is kept for the check: a marked record ahead joins only at the next one.
  list.records[1].marked = 1;
  EXPECT_FALSE(rig.Again(Selector(123, kFront)));
  EXPECT_TRUE(rig.Is(123, kFront));
  // With the stick at rest her own x axis is the side axis and nothing lies ahead or behind.
  rig.Stick(0.0f, {});
  list.records[2].point = {50.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_FALSE(rig.Is(123, kBack));
  EXPECT_TRUE(rig.Is(123, kRight));
  EXPECT_FALSE(rig.Is(123, kLeft));
}

TEST(StickConditions, GrabLinkApproachMeasuresToTheLinkPointInHerFrame) {
  StickRig rig;
  test_traversal::ScriptedTraversalHost host;
  ScopedService<TraversalHost> use(TraversalHostSlot(), host);
  EXPECT_FALSE(rig.Is(96, kLeft));  // no live grab link: not applicable
  EXPECT_TRUE(rig.Is(96, kLeft, kNegated));
  test::MarkupDataBlock block({{0, 0, 0}, {100, 0, 0}});
  Markup ledge = test::MarkupOver(block, 0x10);
  MarkupLink& grab = rig.player->locomotion.grabLink;
  grab.markup = &ledge;
  grab.position = 0.5f;
  grab.point = {0.0f, -100.0f, 0.0f, 0.0f};
  // Her attach point at the middle of the ledge, met from the ledge's direction turned round.
  EXPECT_TRUE(rig.Is(96, kLeft));
  ASSERT_FALSE(host.linkDirections.empty());
  EXPECT_NEAR(host.linkDirections.back().x, -1.0f, 1e-5f);
  EXPECT_NEAR(host.linkDirections.back().y, 0.0f, 1e-5f);
  // Turned with her: from a yaw of a quarter turn left the point lies ahead.
  rig.hero->rotation.z = kPi / 2.0f;
  EXPECT_TRUE(rig.Is(96, kFront));
  // With a target: from its point to the grab link's stored point, which lies behind her now.
  Markup target{};
  rig.player->markup = &target;
  const size_t asked = host.linkDirections.size();
  EXPECT_TRUE(rig.Is(96, kRight));
  EXPECT_EQ(host.linkDirections.size(), asked);
  rig.player->markup = nullptr;
  grab.markup = nullptr;
}

}  // namespace
