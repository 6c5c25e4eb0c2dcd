// The player's markup conditions on how she approaches and holds her target and her cover:
// the target's segment fraction, the approach phases and corner tests, the sector of her
// stored move, the steps up to a stepped markup, the point features, the cover run and the
// cover stick cone, and the grab point measured from her body bone.

#include <gtest/gtest.h>

#include "engine/core/math/Angles.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/conditions/MarkupConditions.h"
#include "tests/game/player/conditions/ConditionRig.h"
#include "tests/game/player/conditions/StatusConditionRig.h"
#include "tests/game/player/traversal/ScriptedTraversalHost.h"
#include "tests/support/MarkupFixtures.h"

namespace markup_traversal_conditions_test {

using test_conditions::Cond;
using test_conditions::StatusConditionRig;
using namespace zyn;

constexpr bool kNegated = true;
constexpr uint32_t kLiteral = StateControlCondition::kLiteral;

/// The status rig with a condition world the test sets.
class TraversalRig : public StatusConditionRig {
 public:
  TraversalRig() : useWorld_(PlayerConditionWorldSlot(), world) {}
  test_conditions::FakeConditionWorld world;

 private:
  ScopedService<PlayerConditionWorld> useWorld_;
};

TEST(MarkupTraversalConditions, TargetSegmentFractionNeedsAFlaggedTarget) {
  TraversalRig rig;
  test::MarkupDataBlock block({{0, 0, 0}, {100, 0, 0}});
  Markup ledge = test::MarkupOver(block, 0x10);
  rig.sc->work.markup.contactDistances[1] = 60.4f;
  EXPECT_FALSE(rig.Check(&Condition_TargetSegmentFraction, Cond(237, 0, kNegated)));  // no target
  rig.player->markup = &ledge;
  rig.player->attachParameter = 0.5f;
  EXPECT_FALSE(rig.Check(&Condition_TargetSegmentFraction, Cond(237, 0, kNegated)));  // none of 0x0B018000
  ledge.flags |= 0x8000;
  struct Case {
    uint32_t operand;
    uint32_t kind;
    bool holds;
  };
  // Literals compare the distance (60); selectors compare the segment's length or a part of it.
  for (const Case& c : {Case{60, kLiteral, true}, Case{61, kLiteral, false}, Case{0, 0, false}, Case{637, 0, true},
                        Case{638, 0, true}, Case{639, 0, true}}) {
    rig.NextCheck();
    EXPECT_EQ(rig.Check(&Condition_TargetSegmentFraction, Cond(237, c.operand, false, c.kind)), c.holds)
        << c.operand << " kind " << c.kind;
    EXPECT_EQ(rig.Check(&Condition_TargetSegmentFraction, Cond(237, c.operand, kNegated, c.kind)), !c.holds);
  }
  // The distance is kept for the check.
  rig.sc->work.markup.contactDistances[1] = 10.0f;
  EXPECT_TRUE(rig.Check(&Condition_TargetSegmentFraction, Cond(237, 60, false, kLiteral)));
  rig.NextCheck();
  EXPECT_FALSE(rig.Check(&Condition_TargetSegmentFraction, Cond(237, 60, false, kLiteral)));
  rig.player->markup = nullptr;
}

TEST(MarkupTraversalConditions, ApproachPhasesKindWordsAndCorners) {
  TraversalRig rig;
  rig.sc->work.markup.approachPhase = 2;
  rig.sc->work.markup.previousApproachPhase = 1;
  rig.player->locomotion.grabLink.markupKindWord = 4;
  struct Case {
    int16_t entry;
    uint32_t operand;
    uint32_t kind;
    bool holds;
  };
  const Case cases[] = {
      {239, 662, 0, true},  {239, 660, 0, false}, {240, 661, 0, true},  {240, 663, 0, false},
      {239, 675, 0, true},  {240, 675, 0, true},  {239, 673, 0, false}, {239, 674, 0, false},
      {239, 4, 25, true},   {239, 2, 25, false},  {240, 1, 25, true},   {240, 4, 25, false},
      {239, 670, 0, false}, {239, 671, 0, false}, {239, 672, 0, false}, {239, 676, 0, false},  // no markup
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rig.Check(&Condition_ApproachPhase, Cond(c.entry, c.operand, false, c.kind)), c.holds)
        << c.entry << " " << c.operand;
    EXPECT_EQ(rig.Check(&Condition_ApproachPhase, Cond(c.entry, c.operand, kNegated, c.kind)), !c.holds)
        << c.entry << " " << c.operand;
  }
  EXPECT_FALSE(rig.Check(&Condition_ApproachPhase, Cond(239, 699, kNegated)));  // other selectors: false
}

TEST(MarkupTraversalConditions, StoredMoveSectorNeedsAFramedTargetAndAMove) {
  TraversalRig rig;
  rig.SetFloat(173, 45.0f);
  rig.SetFloat(174, 135.0f);
  rig.SetFloat(175, -135.0f);
  rig.SetFloat(176, -45.0f);
  rig.hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
  rig.hero->rotation.z = 0.0f;
  Markup target{};
  rig.player->storedMoveDirection = DirectionFromHeading(1.0f);  // 57 degrees left of her facing
  // Without a target, a target without a frame or a move: the negate flag alone.
  for (int pass = 0; pass < 3; ++pass) {
    if (pass == 1) rig.player->markup = &target;
    if (pass == 2) {
      target.attached = 1;
      rig.player->storedMoveDirection = {0.00001f, 0.0f, 0.0f, 0.0f};
    }
    rig.NextCheck();
    EXPECT_FALSE(rig.Check(&Condition_MoveDirectionSector, Cond(264, 412))) << pass;
    EXPECT_TRUE(rig.Check(&Condition_MoveDirectionSector, Cond(264, 412, kNegated))) << pass;
  }
  rig.player->storedMoveDirection = DirectionFromHeading(1.0f);
  rig.player->targetPoint = activity::Scale(DirectionFromHeading(1.0f), 100.0f);
  struct Case {
    uint32_t selector;
    bool holds;
  };
  // 410-413: against her facing; 414-417: against the way to the target point; others: angle 0.
  for (const Case& c : {Case{412, true}, Case{410, false}, Case{414, true}, Case{416, false}, Case{418, true},
                        Case{420, false}}) {
    rig.NextCheck();
    EXPECT_EQ(rig.Check(&Condition_MoveDirectionSector, Cond(264, c.selector)), c.holds) << c.selector;
  }
  rig.player->markup = nullptr;
}

TEST(MarkupTraversalConditions, StepsToASteppedTargetFollowTheAnimationsWay) {
  TraversalRig rig;
  rig.hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
  test::MarkupDataBlock block({{0, 0, 100}, {0, 0, 200}});
  Markup stairs = test::MarkupOver(block, 0);
  rig.player->markup = &stairs;
  EXPECT_TRUE(rig.Check(&Condition_StepsToTarget, Cond(269, 0, false, kLiteral)));  // not stepped: 0
  stairs.flags = 0x400000;
  rig.NextCheck();
  // (100 - (0 + 12.5)) / 25 + 0.5 = 4 steps; at most the operand.
  EXPECT_TRUE(rig.Check(&Condition_StepsToTarget, Cond(269, 4, false, kLiteral)));
  EXPECT_FALSE(rig.Check(&Condition_StepsToTarget, Cond(269, 3, false, kLiteral)));
  EXPECT_TRUE(rig.Check(&Condition_StepsToTarget, Cond(269, 3, kNegated, kLiteral)));
  // An animation that carries her down measures from half a step lower.
  rig.world.verticalMotion = -2.0f;
  EXPECT_TRUE(rig.Check(&Condition_StepsToTarget, Cond(269, 4, false, kLiteral)));  // kept for the check
  rig.NextCheck();
  EXPECT_FALSE(rig.Check(&Condition_StepsToTarget, Cond(269, 4, false, kLiteral)));
  EXPECT_TRUE(rig.Check(&Condition_StepsToTarget, Cond(269, 5, false, kLiteral)));
  rig.player->markup = nullptr;
}

TEST(MarkupTraversalConditions, PointFeaturesOfEntries272And273) {
  TraversalRig rig;
  rig.world.features = {30};
  EXPECT_TRUE(rig.Check(&Condition_TargetPointFeature, Cond(272, 0)));
  EXPECT_FALSE(rig.Check(&Condition_TargetPointFeature, Cond(273, 0)));
  EXPECT_TRUE(rig.Check(&Condition_TargetPointFeature, Cond(273, 0, kNegated)));
  rig.world.features = {29};
  EXPECT_FALSE(rig.Check(&Condition_TargetPointFeature, Cond(273, 0)));  // kept for the check
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_TargetPointFeature, Cond(273, 0)));
  EXPECT_FALSE(rig.Check(&Condition_TargetPointFeature, Cond(272, 0)));
}

TEST(MarkupTraversalConditions, CoverRunFromWhereSheStands) {
  TraversalRig rig;
  MarkupLink& cover = rig.player->locomotion.coverLink;
  EXPECT_FALSE(rig.Check(&Condition_CoverRun, Cond(472, 0)));  // no cover link: the negate flag alone
  EXPECT_TRUE(rig.Check(&Condition_CoverRun, Cond(472, 0, kNegated)));
  test::MarkupDataBlock block({{0, 0, 0}, {100, 0, 0}, {250, 0, 0}, {250, 100, 0}});
  Markup wall = test::MarkupOver(block, 0);
  cover.markup = &wall;
  struct Case {
    float position;
    Vector3 point;
    bool holds;
  };
  // Segments 0 and 1 run straight for 250 units; segment 2 turns a quarter and stands alone.
  for (const Case& c : {Case{0.5f, {50, 0, 0, 0}, true}, Case{1.5f, {50, 0, 0, 0}, true},
                        Case{1.5f, {150, 0, 0, 0}, false}, Case{2.5f, {250, 10, 0, 0}, false}}) {
    cover.position = c.position;
    cover.point = c.point;
    EXPECT_EQ(rig.Check(&Condition_CoverRun, Cond(472, 0)), c.holds) << c.position;
    EXPECT_EQ(rig.Check(&Condition_CoverRun, Cond(472, 0, kNegated)), !c.holds) << c.position;
  }
  cover.owner = {2999, 12345};  // its instance is gone
  EXPECT_TRUE(rig.Check(&Condition_CoverRun, Cond(472, 0, kNegated)));
  cover.markup = nullptr;
}

TEST(MarkupTraversalConditions, CoverStickConeOutOfTheCornerJustTurned) {
  TraversalRig rig;
  test_traversal::ScriptedTraversalHost host;
  ScopedService<TraversalHost> useHost(TraversalHostSlot(), host);
  host.frameZ = {0.0f, 1.0f, 0.0f, 0.0f};
  test::MarkupDataBlock block({{0, 0, 0}, {100, 0, 0}});
  Markup wall = test::MarkupOver(block, 0);
  rig.player->cornerVectors[0] = {1.0f, 0.0f, 0.0f, 0.0f};
  rig.player->cornerVectors[1] = {0.0f, 1.0f, 0.0f, 0.0f};
  rig.Stick(1.0f, DirectionFromHeading(0.0f));  // along -y: out of both corners and the wall
  rig.clock.playMs = 500;
  rig.player->directionChangeMs = 500;
  EXPECT_FALSE(rig.Check(&Condition_CoverStickCone, Cond(198, 1, kNegated)));  // no cover markup
  rig.player->locomotion.coverLink.markup = &wall;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_CoverStickCone, Cond(198, 1)));
  EXPECT_FALSE(rig.Check(&Condition_CoverStickCone, Cond(198, 1, kNegated)));
  EXPECT_TRUE(rig.Check(&Condition_CoverStickCone, Cond(199, 1)));
  // A stick along +x pushes into the first corner.
  rig.Stick(1.0f, {1.0f, 0.0f, 0.0f, 0.0f});
  rig.NextCheck();
  EXPECT_FALSE(rig.Check(&Condition_CoverStickCone, Cond(198, 1)));
  EXPECT_TRUE(rig.Check(&Condition_CoverStickCone, Cond(198, 1, kNegated)));
  // A turn of an earlier frame still serves entry 199, not entry 198.
  rig.Stick(1.0f, DirectionFromHeading(0.0f));
  rig.player->directionChangeMs = 400;
  rig.NextCheck();
  EXPECT_FALSE(rig.Check(&Condition_CoverStickCone, Cond(198, 1, kNegated)));
  EXPECT_TRUE(rig.Check(&Condition_CoverStickCone, Cond(199, 1)));
  rig.player->locomotion.coverLink.markup = nullptr;
}

TEST(MarkupTraversalConditions, GrabPointFromTheBodyBoneWhileEntry106Holds) {
  TraversalRig rig;
  rig.hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
  rig.player->locomotion.grabLink.point = {30.0f, 40.0f, -20.0f, 0.0f};
  rig.world.hasBodyBone = true;
  rig.world.bodyBone = {30.0f, 40.0f, 0.0f, 0.0f};
  EXPECT_TRUE(rig.Check(&Condition_GrabPointOffset, Cond(243, 53, false, kLiteral)));  // from her position
  rig.SetBool(106, true);
  EXPECT_FALSE(rig.Check(&Condition_GrabPointOffset, Cond(243, 21, false, kLiteral)));
  EXPECT_TRUE(rig.Check(&Condition_GrabPointOffset, Cond(243, 20, false, kLiteral)));
  EXPECT_TRUE(rig.Check(&Condition_GrabPointOffset, Cond(244, 0, false, kLiteral)));
  rig.world.hasBodyBone = false;  // no bone: her position again
  EXPECT_TRUE(rig.Check(&Condition_GrabPointOffset, Cond(243, 53, false, kLiteral)));
}

}  // namespace markup_traversal_conditions_test
