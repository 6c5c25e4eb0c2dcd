// The sprint budget: the drain of a sprinting frame, the refill since the sprint ended, entry
// 86's enter and update, and whether she may sprint (condition 164 and "player_cansprint").
#include <gtest/gtest.h>

#include "game/player/handlers/PlayerHelpers.h"
#include "game/player/handlers/locomotion/SprintStamina.h"
#include "game/player/statecontrol/PlayerAnimationVariables.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"

namespace sprint_stamina_test {

// A budget of 90 frames that starts refilling 30 frames after a sprint and refills in 60.
const test_activities::Tuning kBudget = {{1700, 90.0f}, {1708, 30.0f}, {1712, 60.0f}};

// Drain takes the clock's step off what is left, then holds the result between 0 and the budget of
// 90. Both ends matter: 0.5 - 1 ends at 0 rather than -0.5, and 200 - 1 = 199 is cut to 90.
TEST(SprintStamina, DrainSpendsAFrameAndStaysWithinTheBudget) {
  struct Case {
    float remaining, step, after;
  };
  const Case cases[] = {{10.0f, 1.0f, 9.0f}, {0.5f, 1.0f, 0.0f}, {200.0f, 1.0f, 90.0f}, {10.0f, 2.5f, 7.5f},
                        {0.0f, 1.0f, 0.0f}};
  for (const Case& c : cases) {
    test_activities::ActivityRig rig(kBudget);
    rig.clock.step = c.step;
    zyn::SprintStamina record;
    record.owner = rig.hero;
    record.remaining = c.remaining;
    zyn::SprintStamina::Drain(&record);
    EXPECT_FLOAT_EQ(record.remaining, c.after) << c.remaining << " " << c.step;
  }
}

// The rate is the budget over the refill time, 90 / 60 = 1.5 a frame. An exit at frame 250 starts
// refilling at 280, so frame 300 gives 20 * 1.5 = 30. An exit frame of 0 yields far more than fits
// and is cut to 90 - 20 = 70. A record above the budget gets 0, not a negative amount.
TEST(SprintStamina, RefillStartsAfterTheDelayAndFillsAtMostTheBudget) {
  struct Case {
    const char* name;
    float exitFrame, remaining, amount;
  };
  // The game clock stands at 10000 ms: frame 300.
  const Case cases[] = {
      {"never sprinted: refilling since frame 0, up to the budget", 0.0f, 20.0f, 70.0f},
      {"20 frames of refill after the delay", 250.0f, 20.0f, 30.0f},
      {"still within the delay", 290.0f, 20.0f, 0.0f},
      {"already above the budget", 0.0f, 100.0f, 0.0f},
  };
  for (const Case& c : cases) {
    test_activities::ActivityRig rig(kBudget);
    rig.clock.playMs = 10000;
    zyn::SprintStamina record;
    record.owner = rig.hero;
    EXPECT_NEAR(zyn::SprintStamina::RefillAmount(&record, c.exitFrame, c.remaining), c.amount, 1e-3f) << c.name;
  }
}

// With no owner set there is no tuning to read, so the budget counts as 0: the 5 frames left are
// cut to 0 and nothing refills.
TEST(SprintStamina, AnOwnerWithoutAPlayerHasNoBudget) {
  zyn::SprintStamina record;
  record.remaining = 5.0f;
  zyn::SprintStamina::Drain(&record);
  EXPECT_EQ(record.remaining, 0.0f);
  EXPECT_EQ(zyn::SprintStamina::RefillAmount(&record, 0.0f, 0.0f), 0.0f);
}

// With 90 frames of budget, 60 needed to start again, a 30-frame refill delay and 60 frames
// for a full refill.
const test_activities::Tuning kRestartable = {{1700, 90.0f}, {1704, 60.0f}, {1708, 30.0f}, {1712, 60.0f}};

TEST(SprintStamina, EntryEightySixIsBoundWithConditionOneSixtyFour) {
  using test_activities::BoundHandler;
  using test_activities::Role;
  EXPECT_EQ(BoundHandler(0, 86, Role::kEnter), &zyn::SprintStamina::Begin);
  EXPECT_EQ(BoundHandler(0, 86, Role::kUpdate), &zyn::SprintStamina::Update);
  // The exit is the frame clock's shared one; the exhaustion test below calls it to end a sprint
  // and start the refill delay.
  EXPECT_EQ(BoundHandler(0, 86, Role::kExit), &zyn::Timer_StartFrameClock_Exit);
}

TEST(SprintStamina, ANeverUsedBudgetStartsFullAndAllowsTheSprint) {
  test_activities::ActivityRig rig(kRestartable);
  rig.clock.playMs = 1000;
  zyn::SprintStamina* record = zyn::GetSprintStamina(rig.sc);
  ASSERT_NE(record, nullptr);
  EXPECT_FALSE(zyn::SprintStamina::CanSprint(nullptr));
  zyn::SprintStamina::Begin(rig.sc);
  // The first Begin grants the whole 90, although at frame 30 a refill from the game's start would
  // have reached only 45.
  EXPECT_FLOAT_EQ(record->remaining, 90.0f);
  EXPECT_FLOAT_EQ(record->enterFrame, 30.0f);
  EXPECT_TRUE(zyn::SprintStamina::CanSprint(record));
  zyn::SprintStamina::Update(rig.sc);
  EXPECT_FLOAT_EQ(record->remaining, 89.0f);
}

TEST(SprintStamina, AnExhaustedBudgetRefusesUntilTheRefillPassesTheRestartMinimum) {
  test_activities::ActivityRig rig(kRestartable);
  zyn::SprintStamina* record = zyn::GetSprintStamina(rig.sc);
  rig.clock.playMs = 1000;  // frame 30
  zyn::SprintStamina::Begin(rig.sc);
  // One update with a step of 100 overdraws the budget of 90, which empties it without looping
  // over frames.
  rig.clock.step = 100.0f;
  zyn::SprintStamina::Update(rig.sc);
  EXPECT_FLOAT_EQ(record->remaining, 0.0f);
  EXPECT_FALSE(zyn::SprintStamina::CanSprint(record)) << "sprinting with nothing left";
  rig.clock.playMs = 5000;  // frame 150: she stops
  zyn::Timer_StartFrameClock_Exit(rig.sc);
  struct Case {
    uint32_t ms;
    bool can;
  };
  // Refilling starts at frame 180 at 1.5 a frame: 60 is passed after frame 220.
  const Case cases[] = {{6000, false}, {7000, false}, {7300, false}, {7400, true}, {20000, true}};
  // Asking does not store the refill: each answer is worked out from the exit frame and the 0 left
  // at the exit. 7300 ms is frame 219, 39 * 1.5 = 58.5 and too little; 7400 ms is frame 222, 42 *
  // 1.5 = 63 and enough.
  for (const Case& c : cases) {
    rig.clock.playMs = c.ms;
    EXPECT_EQ(zyn::SprintStamina::CanSprint(record), c.can) << c.ms;
  }
  rig.clock.playMs = 7000;  // frame 210: 45 refilled
  // Begin is what adds the refill to the record. The clock may go back from 20000 ms to 7000
  // because the questions above left the record as it was.
  zyn::SprintStamina::Begin(rig.sc);
  EXPECT_FLOAT_EQ(record->remaining, 45.0f);
  // The restart minimum of 60 applies only between sprints; once she is sprinting, 45 is enough to
  // go on.
  EXPECT_TRUE(zyn::SprintStamina::CanSprint(record)) << "sprinting again with 45 left";
}

TEST(SprintStamina, ConditionOneSixtyFourTestsTheAnswerUnlessBlocked) {
  test_activities::ActivityRig rig(kRestartable);
  zyn::SprintStamina* record = zyn::GetSprintStamina(rig.sc);
  zyn::SprintStamina::Begin(rig.sc);  // full, sprinting: she may
  struct Case {
    uint32_t test;
    bool negate, blocked, answer;
  };
  // The answer, here 1, is compared with the test value as a number, so 2 does not match. Negation
  // flips that comparison, but a block refuses after it: test 0 negated holds when free and fails
  // when blocked.
  const Case cases[] = {{1, false, false, true}, {0, false, false, false}, {0, true, false, true},
                        {2, false, false, false}, {1, false, true, false},  {0, true, true, false}};
  for (const Case& c : cases) {
    record->blocked = c.blocked ? 1 : 0;
    const zyn::StateControlCondition cond = test::ConditionRecord(164, c.test, c.negate);
    EXPECT_EQ(zyn::Sprint_CanSprint(rig.sc, nullptr, &cond), c.answer) << c.test << c.negate << c.blocked;
  }
}

TEST(SprintStamina, TheAnimationGetterAnswersForTheContextsController) {
  test_activities::ActivityRig rig(kRestartable);
  zyn::PlayerVariableContext context = {rig.hero, 0, rig.sc};
  // A budget never entered refills from the game's start at 1.5 a frame.
  rig.clock.playMs = 1000;  // frame 30: 45
  EXPECT_EQ(zyn::CanSprintGetter(&context), 0u);
  rig.clock.playMs = 2000;  // frame 60: 90
  // No sprint has ended yet, so the refill delay does not apply. With it, frame 60 would give only
  // 30 * 1.5 = 45, below the minimum of 60.
  EXPECT_EQ(zyn::CanSprintGetter(&context), 1u);
  context.control = nullptr;
  // The context still names her instance, but without a controller the getter finds no record and
  // answers 0.
  EXPECT_EQ(zyn::CanSprintGetter(&context), 0u);
  EXPECT_EQ(zyn::CanSprintGetter(nullptr), 0u);
}

}  // namespace sprint_stamina_test
