/*
 * Exercises the player conditions that weigh a time, height, angle or distance against an operand,
 * by setting fields on a fresh ConditionRig and asking an entry for its answer. Check opens a new
 * check, so values are measured again, while Again stays in the current one and can meet a value
 * or result kept there. Many tests bracket the measured number with two neighbouring operands, one
 * that holds and one that fails, which pins the rounding as well as the direction of the
 * comparison. With kNegated the answer is normally flipped, but some handlers say no both ways
 * when there is nothing to measure.
 */
#include <gtest/gtest.h>

#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/conditions/TimingConditions.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/player/conditions/ConditionRig.h"

namespace {

using test_conditions::Condition;
using test_conditions::ConditionRig;
using test_conditions::kNegated;
using namespace zyn;

constexpr uint32_t kOneSecondMs = 1000;  // 30 frames

// Entries 346 and 347 share a handler, as do 383 to 386, so those handlers have to tell their
// entries apart by the condition they are given.
TEST(TimingConditions, EachEntryIsBoundInTheControllersOfItsRow) {
  test_conditions::ExpectBound({
      {2, 1, &Condition_GrabLinkContact, {0}},
      {5, 2, &Condition_TimeSinceMark, {0, 1}, 40},
      {4, 2, &Condition_BalanceValue, {0}},
      {7, 2, &Condition_SlopeSpeedFrames, {0}},
      {10, 2, &Condition_TimingStampFrames, {0}},
      {16, 2, &Condition_Condition150Frames, {0}},
      {346, 2, &Condition_Entry346347Frames, {0}},
      {347, 2, &Condition_Entry346347Frames, {0}},
      {348, 2, &Condition_PreEnter25Frames, {0}},
      {20, 2, &Condition_Exit349Frames, {0}},
      {332, 2, &Condition_PlayerStampFrames, {0}},
      {22, 2, &Condition_HeightAboveMark, {0, 1}},
      {21, 2, &Condition_FallHeight, {0, 1}},
      {23, 2, &Condition_HeightRise, {0, 1}},
      {25, 2, &Condition_MeleeTargetDistance, {0, 1}},
      {111, 2, &Condition_TurnDeltaDegrees, {0}},
      {6, 2, &Condition_TimeToContact, {0}},
      {383, 2, &Condition_AimTargetElevation, {0}},
      {384, 2, &Condition_AimTargetElevation, {0}},
      {385, 2, &Condition_AimTargetElevation, {0}},
      {386, 2, &Condition_AimTargetElevation, {0}},
      {460, 2, &Condition_SenseTargetQuery, {0}},
      {24, 2, &Condition_ClearHeadroom, {0}},
  });
}

// The pointer comparison comes first so that the two negative answers below can be credited to
// this handler and not to an empty slot.
TEST(TimingConditions, TheControllerEvaluatesThroughTheBoundHandler) {
  ConditionRig rig;
  EXPECT_EQ(rig.sc->Handlers(20).condition, &Condition_Exit349Frames);
  // Nothing was ever left: no answer, negated or not.
  EXPECT_FALSE(rig.Check(20, 0));
  EXPECT_FALSE(rig.Check(20, 0, kNegated));
}

// Frames since a stamp: a stamp never set reads 0 frames for entries 7 and 16; the others
// count from 0 like any stamp.
TEST(TimingConditions, FramesSinceStampsCountWholeFramesAtLeastTheOperand) {
  struct Row {
    // A getter instead of a pointer, because the loop builds a new rig for each row and the
    // stamp's address differs in each.
    int16_t entry;
    uint32_t* (*field)(ConditionRig&);
  };
  const Row rows[] = {
      {7, [](ConditionRig& r) { return &r.sc->work.activity.slopeStartTime; }},
      {16, [](ConditionRig& r) { return &r.sc->work.status.condition150Stamp; }},
      {346, [](ConditionRig& r) { return &r.sc->work.marks.stamp346; }},
      {347, [](ConditionRig& r) { return &r.sc->work.marks.stamp347; }},
      {348, [](ConditionRig& r) { return &r.sc->work.activity.attachPreEnterStamp; }},
      {20, [](ConditionRig& r) { return &r.sc->work.activity.exitStamp349; }},
      {332, [](ConditionRig& r) { return &r.player->conditionStamp; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.entry);
    ConditionRig rig;
    *row.field(rig) = rig.clock.playMs;
    // 1020 ms is 30.6 frames at 30 per second: operand 30 holds and 31 fails, so the count is cut
    // down, not rounded up to 31.
    rig.Advance(kOneSecondMs + 20);
    EXPECT_TRUE(rig.Check(row.entry, 30));
    EXPECT_FALSE(rig.Check(row.entry, 31));
    EXPECT_TRUE(rig.Check(row.entry, 31, kNegated));
  }
  for (int16_t entry : {7, 16}) {
    ConditionRig rig;
    EXPECT_TRUE(rig.Check(entry, 0)) << entry;
    EXPECT_FALSE(rig.Check(entry, 1)) << entry;
  }
}

TEST(TimingConditions, StampOfEntry346IsReadByEveryOtherEntryOfTheHandler) {
  ConditionRig rig;
  rig.sc->work.marks.stamp346 = rig.clock.playMs;
  rig.sc->work.marks.stamp347 = rig.clock.playMs - kOneSecondMs;
  // No row binds 999 to this handler, so it is called directly. stamp346 is 0 frames old and
  // stamp347 is 30, so a no at operand 30 shows that the unknown entry fell back to stamp346.
  const StateControlCondition other = Condition(999, 30);
  EXPECT_FALSE(Condition_Entry346347Frames(rig.sc, &rig.sc->Entry(346).cache, &other));
  const StateControlCondition of347 = Condition(347, 30);
  EXPECT_TRUE(Condition_Entry346347Frames(rig.sc, &rig.sc->Entry(347).cache, &of347));
}

TEST(TimingConditions, TimingStampLeavesOutTimeThatRanSlowed) {
  ConditionRig rig;
  rig.sc->work.slowMotionStart = rig.clock.playMs;
  rig.Advance(2 * kOneSecondMs);
  // 2000 ms have passed since the start and 1000 ms of them are booked as slowed, which leaves
  // 1000 ms, or 30 frames.
  rig.sc->work.slowMotionAccumulator = kOneSecondMs;
  EXPECT_TRUE(rig.Check(10, 30));
  EXPECT_FALSE(rig.Check(10, 31));
}

// The value is running time minus the mark, in whole frames: 12.7 gives 12, and later 40 - 30
// gives 10. Moving the running time between two calls of Again shows that the second one does not
// measure anew.
TEST(TimingConditions, TimeMarkValueIsKeptForTheCheckAndSharedByItsConditions) {
  ConditionRig rig;
  rig.sc->runningTime = 12.7f;  // mark 0: the running time in whole frames
  EXPECT_TRUE(rig.Check(5, 12));
  EXPECT_FALSE(rig.Again(5, 13));
  rig.sc->runningTime = 40.0f;  // the same check keeps the value it measured
  EXPECT_FALSE(rig.Again(5, 13));
  EXPECT_TRUE(rig.Check(5, 13));
  rig.sc->work.marks.timeMark = 30.0f;
  EXPECT_TRUE(rig.Check(5, 10));
  EXPECT_FALSE(rig.Check(5, 11));
}

// Truncation goes towards zero, so -2.9 becomes -2 and reaches operand -2. Rounding down would
// give -3 and fail it.
TEST(TimingConditions, BalanceValueIsTruncated) {
  ConditionRig rig;
  rig.sc->work.marks.balance.value = -2.9f;
  EXPECT_TRUE(rig.Check(4, -2));
  EXPECT_FALSE(rig.Check(4, -1));
}

// Entry 22 measures 100 - 60 = 40 above the mark, entry 21 measures 250 - 100 = 150 fallen, and
// entry 23 measures 100 - 96 = 4 risen since the previous position. An equal operand still holds.
TEST(TimingConditions, HeightsRiseAndFallAgainstTheOperand) {
  ConditionRig rig;
  rig.hero->position = {0.0f, 0.0f, 100.0f, 0.0f};
  rig.hero->previousPosition = {0.0f, 0.0f, 96.0f, 0.0f};
  rig.sc->work.marks.heightMark = 60.0f;
  rig.player->fallHeights[0] = 250.0f;
  struct Row {
    int16_t entry;
    int32_t operand;
    bool holds;
  };
  for (const Row& row : {Row{22, 40, true}, Row{22, 41, false}, Row{21, 150, true}, Row{21, 151, false},
                         Row{23, 4, true}, Row{23, 5, false}}) {
    EXPECT_EQ(rig.Check(row.entry, row.operand), row.holds) << row.entry << " " << row.operand;
    EXPECT_EQ(rig.Check(row.entry, row.operand, kNegated), !row.holds) << row.entry << " " << row.operand;
  }
}

TEST(TimingConditions, MeleeDistanceWithoutAMeleeTargetNeverHolds) {
  ConditionRig rig;
  // The target point lies on the hero, so a distance could be computed here. Any plain comparison
  // would say yes to one of the two checks; two refusals mean the missing target is settled before
  // negation.
  rig.player->targetPoint = rig.hero->position;
  EXPECT_FALSE(rig.Check(25, 100));
  EXPECT_FALSE(rig.Check(25, 100, kNegated));
}

TEST(TimingConditions, TurnDeltaIsTheWrappedAbsoluteAngleInDegrees) {
  ConditionRig rig;
  // The raw angle is -450 degrees. Left unwrapped, its size of 450 would pass operand 91; left
  // signed, -90 would fail operand 89.
  rig.sc->work.activity.turn.lastDelta = -0.5f * 3.1415927f - 2.0f * 3.1415927f;  // wraps to -90 degrees
  EXPECT_TRUE(rig.Check(111, 89));
  EXPECT_FALSE(rig.Check(111, 91));
}

// With a markup, an in-air time of 9.5 wins and counts as 9; at -1 the link's contact value of 4
// takes over. Without a markup, or once the owner no longer resolves, the result is 0 whatever the
// two times say.
TEST(TimingConditions, TimeToContactPrefersTheInAirTimeAndNeedsALiveGrabLink) {
  ConditionRig rig;
  Markup markup{};
  rig.player->inAirTimeToTarget = 9.5f;
  EXPECT_TRUE(rig.Check(6, 0));  // no markup: 0
  EXPECT_FALSE(rig.Check(6, 1));
  rig.player->locomotion.grabLink.markup = &markup;
  rig.player->locomotion.grabLink.contactValue = 4.0f;
  EXPECT_TRUE(rig.Check(6, 9));
  EXPECT_FALSE(rig.Check(6, 10));
  rig.player->inAirTimeToTarget = -1.0f;
  EXPECT_TRUE(rig.Check(6, 4));
  EXPECT_FALSE(rig.Check(6, 5));
  rig.player->locomotion.grabLink.owner = {1234, 5678};  // an owner that is gone
  EXPECT_TRUE(rig.Check(6, 0));
  EXPECT_FALSE(rig.Check(6, 1));
}

// The test is for equality: with result 2, operand 1 fails, where an at-least comparison would
// have let it hold.
TEST(TimingConditions, GrabLinkContactEqualsTheResultCode) {
  ConditionRig rig;
  rig.player->contactResult = 2;
  EXPECT_TRUE(rig.Check(2, 2));
  EXPECT_FALSE(rig.Check(2, 1));
  EXPECT_TRUE(rig.Check(2, 1, kNegated));
}

TEST(TimingConditions, AimElevationComparesDegreesAndCachesTheResult) {
  ConditionRig rig;
  ASSERT_NE(rig.player->combat, nullptr);
  // No elevation lies below -90 degrees, so this operand would hold for any target that could be
  // measured.
  EXPECT_FALSE(rig.Check(383, -90));  // no aim target: no, also negated
  EXPECT_FALSE(rig.Check(383, -90, kNegated));
  Instance& target = rig.p.rig.world.Add(4242);
  rig.hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
  target.position = {100.0f, 0.0f, -100.0f, 0.0f};  // z of the unit direction: -0.7071
  rig.player->combat->aimTarget.aimedInstance = HandleOf(&target);
  // e = 57.295776 x -0.7071 = -40.51
  EXPECT_TRUE(rig.Check(384, -40));
  EXPECT_FALSE(rig.Check(384, -41));
  EXPECT_TRUE(rig.Check(383, -41));
  EXPECT_FALSE(rig.Check(383, -40));
  EXPECT_TRUE(rig.Check(385, 40));
  EXPECT_FALSE(rig.Check(386, 40));
  EXPECT_TRUE(rig.Check(386, 41));
  // A second condition on 384 in the same check takes the first one's result.
  EXPECT_TRUE(rig.Check(384, -40));
  // What is kept is the yes or no and not the angle, so -41 inherits the answer given for -40.
  // Entry 5 differs: it keeps the number and compares it with each operand.
  EXPECT_TRUE(rig.Again(384, -41));
  EXPECT_FALSE(rig.Check(384, -41));
}

// Here the missing target counts as an ordinary no that negation turns into yes, unlike the melee
// distance and the aim elevation.
TEST(TimingConditions, SenseTargetQueryWithoutATargetIsNo) {
  ConditionRig rig;
  EXPECT_FALSE(rig.Check(460, 3));
  EXPECT_TRUE(rig.Check(460, 3, kNegated));
}

TEST(TimingConditions, HeadroomCastsTheLiftUpFromTheBodyAndHoldsWithoutAHit) {
  ConditionRig rig;
  rig.hero->position = {10.0f, 20.0f, 30.0f, 0.0f};
  EXPECT_TRUE(rig.Check(24, 80));
  ASSERT_EQ(rig.world.rays.size(), 1u);
  EXPECT_TRUE(test_activities::Near(rig.world.rays[0].first, {10.0f, 20.0f, 30.0f, 0.0f}));
  EXPECT_TRUE(test_activities::Near(rig.world.rays[0].second, {10.0f, 20.0f, 110.0f, 0.0f}));
  EXPECT_EQ(rig.world.masks[0], 2365639u);
  rig.world.rayHit = true;
  EXPECT_FALSE(rig.Check(24, 80));
  EXPECT_TRUE(rig.Check(24, 80, kNegated));
  // Another operand kind lifts by 0: a ray of no length hits nothing.
  EXPECT_TRUE(rig.Check(test_conditions::Condition(24, 80, false, StateControlCondition::kVariable)));
  // One ray comes from the first check and two from the checks with a hit. The zero lift adds
  // none, which is why it holds although rayHit is still set.
  EXPECT_EQ(rig.world.rays.size(), 3u);
}

}  // namespace
