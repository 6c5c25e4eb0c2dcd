/*
 * Checks the conditions that ask about one control of the player: whether it is down, how long it
 * has been held, how recently it changed, and its analog value and rate. One test compares the
 * bound handlers with the expected rows; the others write control records, clock times and
 * thresholds into a ConditionRig and read the answer through Check, often with the negate flag as
 * well. Times are set in milliseconds and compared as frames of 1000/30 ms. The last test calls
 * two handlers directly with an entry they do not know.
 */
#include <gtest/gtest.h>

#include "game/player/conditions/ButtonConditions.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/player/conditions/ConditionRig.h"

namespace {

using test_conditions::ConditionRig;
using test_conditions::kNegated;
using namespace zyn;

constexpr int32_t kButton = 17;

TEST(ButtonConditions, EachEntryIsBoundInTheControllersOfItsRow) {
  test_conditions::ExpectBound({
      {31, 5, &Condition_ButtonDown, {0, 1, 2, 3}},
      {50, 5, &Condition_ButtonDown, {0}},
      {51, 5, &Condition_ButtonDown, {0}},
      {32, 5, &Condition_ButtonHeld, {0, 1}},
      {33, 5, &Condition_ButtonHeld, {0, 1}},
      {34, 5, &Condition_ButtonChangedWithin, {0}},
      {35, 5, &Condition_ButtonChangedWithin, {0}},
      {36, 5, &Condition_ButtonChangedWithin, {0, 1}},
      {37, 5, &Condition_ButtonChangedWithin, {0, 1}},
      {38, 5, &Condition_ButtonChangedWithin, {0, 1}},
      {39, 5, &Condition_ButtonChangedWithin, {0, 1}},
      {40, 5, &Condition_ButtonDownAlt, {0, 1}},
      {41, 5, &Condition_AnalogRate, {0, 1}},
      {42, 5, &Condition_AnalogRate, {0, 1}},
      {43, 5, &Condition_AnalogRate, {0, 1}},
      {44, 5, &Condition_AnalogRate, {0, 1}},
      {45, 5, &Condition_AnalogValue, {0, 1}},
      {46, 5, &Condition_AnalogValue, {0, 1}},
      {47, 5, &Condition_AnalogValue, {0, 1}},
      {48, 5, &Condition_AnalogValue, {0, 1}},
      {49, 5, &Condition_AnalogValue, {0, 1}},
  });
}

TEST(ButtonConditions, DownTestsTheOperandsControlAndEntries50And51AlwaysHold) {
  ConditionRig rig;
  EXPECT_FALSE(rig.Check(31, kButton));  // no record: up
  EXPECT_FALSE(rig.Check(40, kButton));
  rig.Press(kButton, true, 0);
  EXPECT_TRUE(rig.Check(31, kButton));
  EXPECT_FALSE(rig.Check(31, kButton, kNegated));
  EXPECT_TRUE(rig.Check(40, kButton));
  EXPECT_FALSE(rig.Check(31, kButton + 1));
  rig.Press(kButton, false, 0);
  // The control was released just above, so these two hold on an up control; the negate flag still
  // turns the answer round.
  EXPECT_TRUE(rig.Check(50, kButton));
  EXPECT_TRUE(rig.Check(51, kButton));
  EXPECT_FALSE(rig.Check(50, kButton, kNegated));
}

TEST(ButtonConditions, HeldCountsFramesSinceThePressPlusOne) {
  ConditionRig rig;
  rig.controls.now = 5000;
  rig.SetFloat(386, 10.0f);
  // Up: held is 0, so only a negative threshold lets it hold.
  rig.Press(kButton, false, 4000, 3000);
  EXPECT_FALSE(rig.Check(33, kButton));
  rig.SetFloat(386, -1.0f);
  EXPECT_TRUE(rig.Check(33, kButton));
  rig.SetFloat(386, 10.0f);
  // 300 ms * 30 / 1000 = 9 frames, plus 1 makes 10, which is not above the threshold of 10: the
  // comparison is strict. At 334 ms the count is 11.02 and the condition holds.
  rig.Press(kButton, true, 5000 - 300);  // 9 frames + 1
  EXPECT_FALSE(rig.Check(33, kButton));
  rig.Press(kButton, true, 5000 - 334);  // 10.02 frames + 1
  EXPECT_TRUE(rig.Check(33, kButton));
  EXPECT_FALSE(rig.Check(33, kButton, kNegated));
  // Entry 32's threshold is the object data's hold threshold.
  rig.Press(kButton, true, 5000 - static_cast<uint32_t>(kButtonHoldThresholdFrames * 1000.0f / 30.0f) + 40);
  // Pressed 40 ms, or 1.2 frames, later than the threshold's own time, the count is the threshold
  // - 1.2 + 1, just short of it. Without the 40 ms it is the threshold + 1.
  EXPECT_FALSE(rig.Check(32, kButton));
  rig.Press(kButton, true, 5000 - static_cast<uint32_t>(kButtonHoldThresholdFrames * 1000.0f / 30.0f));
  EXPECT_TRUE(rig.Check(32, kButton));
}

TEST(ButtonConditions, ChangedWithinComparesFramesSinceTheChangeWithEachEntrysLimit) {
  ConditionRig rig;
  rig.controls.now = 9000;
  rig.SetFloat(403, 5.0f);
  rig.SetFloat(404, 5.0f);
  rig.SetFloat(405, 2.0f);
  rig.SetFloat(406, 2.0f);
  // Pressed 3 frames ago, released 6 frames before that.
  rig.Press(kButton, true, 9000 - 100, 9000 - 300);
  struct Row {
    int16_t entry;
    bool holds;
  };
  // The press is 3 frames old, under a limit of 5 but not under 2. The release, 300 ms back, lies
  // 9 frames behind and fails both limits.
  for (const Row& row : {Row{36, true}, Row{38, false}, Row{37, false}, Row{39, false}}) {
    EXPECT_EQ(rig.Check(row.entry, kButton), row.holds) << row.entry;
    EXPECT_EQ(rig.Check(row.entry, kButton, kNegated), !row.holds) << row.entry;
  }
  rig.SetFloat(404, 10.5f);  // released 10 frames ago
  EXPECT_TRUE(rig.Check(37, kButton));
  // Entry 34 at the state's first frame: nothing lies below 0 frames.
  rig.Press(kButton, true, 9000);
  rig.sc->timeInState = 0.0f;
  EXPECT_FALSE(rig.Check(34, kButton));
  rig.sc->timeInState = 1.0f;
  EXPECT_TRUE(rig.Check(34, kButton));
  // Entry 35: frames since the timing stamp on the play clock.
  rig.sc->work.slowMotionStart = rig.clock.playMs;
  // The stamp equals the play clock, so the limit is 0 frames; it grows only as the clock
  // advances.
  EXPECT_FALSE(rig.Check(35, kButton));
  rig.Advance(100);
  EXPECT_TRUE(rig.Check(35, kButton));
}

TEST(ButtonConditions, AnalogRateOfAStillControlNeverHolds) {
  ConditionRig rig;
  rig.controls.now = 1000;
  rig.SetFloat(408, 0.001f);
  rig.SetFloat(409, 0.001f);
  // A reference to the live record, so each assignment below changes what the next Check reads.
  PlayerControlRecord& r = rig.controls.records[kButton];
  r.value = 0.5f;
  r.previousValue = 0.5f;
  r.valueTime = 900;
  for (int16_t entry : {41, 42, 43, 44}) {
    EXPECT_FALSE(rig.Check(entry, kButton)) << entry;
    // No movement answers false before the negate flag is applied, so both forms fail.
    EXPECT_FALSE(rig.Check(entry, kButton, kNegated)) << entry;
  }
  r.value = 0.8f;  // 0.003 per ms, rising
  struct Row {
    int16_t entry;
    bool holds;
  };
  for (const Row& row : {Row{41, true}, Row{42, false}, Row{43, false}, Row{44, true}}) {
    EXPECT_EQ(rig.Check(row.entry, kButton), row.holds) << row.entry;
    EXPECT_EQ(rig.Check(row.entry, kButton, kNegated), !row.holds) << row.entry;
  }
  r.value = 0.2f;  // falling
  EXPECT_TRUE(rig.Check(43, kButton));
  EXPECT_FALSE(rig.Check(41, kButton));
  // No time passed since the sample: the plain change.
  r.valueTime = 1000;
  rig.SetFloat(409, -0.2f);
  // The change is 0.2 - 0.5 = -0.3, below the limit of -0.2. With 0 ms elapsed there is nothing to
  // divide by.
  EXPECT_TRUE(rig.Check(42, kButton));
}

TEST(ButtonConditions, AnalogValueThresholdsInSinglePrecision) {
  ConditionRig rig;
  // Entries 45 and 46 compare strictly with these two: 0.5 is not above 0.5, and 0.3 is not below
  // 0.3. Entries 47 to 49 include their bounds of 0.9 and 0.05.
  rig.SetFloat(411, 0.5f);
  rig.SetFloat(410, 0.3f);
  PlayerControlRecord& r = rig.controls.records[kButton];
  struct Row {
    float v;
    int16_t entry;
    bool holds;
  };
  const Row rows[] = {
      {0.05f, 48, true},  {0.05f, 49, true},  {0.0500001f, 48, false}, {0.0499999f, 49, false},
      {0.9f, 47, true},   {0.8999f, 47, false}, {0.6f, 45, true},       {0.5f, 45, false},
      {0.2f, 46, true},   {0.3f, 46, false},
  };
  // 0.9f is slightly less than 0.9 in double precision and 0.05f slightly more than 0.05, so
  // widening either comparison would fail the rows that sit exactly on a bound.
  for (const Row& row : rows) {
    r.value = row.v;
    EXPECT_EQ(rig.Check(row.entry, kButton), row.holds) << row.entry << " " << row.v;
    EXPECT_EQ(rig.Check(row.entry, kButton, kNegated), !row.holds) << row.entry << " " << row.v;
  }
}

TEST(ButtonConditions, UnknownEntriesOfTheHandlersAnswerNo) {
  ConditionRig rig;
  rig.controls.records[kButton].value = 0.7f;
  const StateControlCondition value = test_conditions::Condition(99, kButton);
  EXPECT_FALSE(Condition_AnalogValue(rig.sc, &rig.sc->Entry(99).cache, &value));
  // The value now differs from the previous one, so the false below cannot come from the
  // still-control answer.
  rig.controls.records[kButton].previousValue = 0.1f;
  EXPECT_FALSE(Condition_AnalogRate(rig.sc, &rig.sc->Entry(99).cache, &value));
  const StateControlCondition negated = test_conditions::Condition(99, kButton, kNegated);
  EXPECT_TRUE(Condition_AnalogValue(rig.sc, &rig.sc->Entry(99).cache, &negated));
}

}  // namespace
