// The sprint budget's two steps: the drain of a sprinting frame and the refill since the
// sprint ended.
#include <gtest/gtest.h>

#include "game/player/handlers/SprintStamina.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace sprint_stamina_test {

// A budget of 90 frames that starts refilling 30 frames after a sprint and refills in 60.
const test_activities::Tuning kBudget = {{1700, 90.0f}, {1708, 30.0f}, {1712, 60.0f}};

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

TEST(SprintStamina, AnOwnerWithoutAPlayerHasNoBudget) {
  zyn::SprintStamina record;
  record.remaining = 5.0f;
  zyn::SprintStamina::Drain(&record);
  EXPECT_EQ(record.remaining, 0.0f);
  EXPECT_EQ(zyn::SprintStamina::RefillAmount(&record, 0.0f, 0.0f), 0.0f);
}

}  // namespace sprint_stamina_test
