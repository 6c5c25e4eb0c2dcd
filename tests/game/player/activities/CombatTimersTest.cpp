// Her combat timers: arming (entries 166, 167 and 169) with its hard-game gate, the arm time
// and the timer channel it starts, the duration of entry 495, and the bindings.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/weapon/CombatTimers.h"
#include "game/player/combat/PlayerCombat.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/conditions/StatusConditionRig.h"

namespace combat_timers_test {

using test_activities::BoundHandler;
using test_activities::Role;
using Timers = std::vector<std::pair<float, float>>;

constexpr uint8_t kArmedBit = 1u << 5;

TEST(CombatTimers, EntriesAreBound) {
  for (uint32_t controller : {0u, 1u}) {
    EXPECT_EQ(BoundHandler(controller, 166, Role::kExit), &zyn::CombatTimer_Arm_Exit) << controller;
    EXPECT_EQ(BoundHandler(controller, 167, Role::kContinue), &zyn::CombatTimer_ArmOnFirstFrame) << controller;
    EXPECT_EQ(BoundHandler(controller, 167, Role::kUpdate), &zyn::CombatTimer_ArmOnFirstFrame) << controller;
  }
  EXPECT_EQ(BoundHandler(0, 169, Role::kEnter), &zyn::CombatTimer_ArmOnce_Reset);
  EXPECT_EQ(BoundHandler(0, 169, Role::kContinue), &zyn::CombatTimer_ArmOnce_Reset);
  EXPECT_EQ(BoundHandler(0, 169, Role::kUpdate), &zyn::CombatTimer_ArmOnce_Update);
  EXPECT_EQ(BoundHandler(0, 170, Role::kEnter), &zyn::CombatTimer_StartChannel_Enter);
}

// Entry 170 starts the channel entry 494 names, open-ended; a value of another type or the
// channel -1 starts nothing.
TEST(CombatTimers, Entry170StartsTheChannelEntry494Names) {
  struct Case {
    const char* what;
    uint16_t type;
    uint32_t payload;
    Timers timers;
  };
  const Case cases[] = {
      {"channel 3", zyn::activity::kChannelValueType, 3u, {{3.0f, -1.0f}}},
      {"no channel", zyn::activity::kChannelValueType, 0xFFFFFFFFu, {}},
      {"an integer", zyn::StateControlValue::kInt, 3u, {}},
  };
  for (const Case& c : cases) {
    test_conditions::HookRig rig;
    rig.SetValue(494, c.type, c.payload);
    rig.SetFloat(495, 40.0f);  // an open duration is not replaced
    zyn::CombatTimer_StartChannel_Enter(rig.sc);
    EXPECT_EQ(rig.hooks.combatTimers, c.timers) << c.what;
  }
  test_conditions::HookRig rig;
  zyn::CombatTimer_StartChannel_Enter(rig.sc);
  EXPECT_TRUE(rig.hooks.combatTimers.empty());
}

// Arming sets the armed bit, takes entry 491 as the arm time when the state has it and starts
// channel 0 open-ended unless entry 493 is false; entry 417 keeps a hard game from arming.
TEST(CombatTimers, ArmingByTheStatesEntries) {
  struct Case {
    const char* what;
    bool keepOnHard;
    int32_t difficulty;
    bool hasArmTime;
    bool startsChannel;
    bool armed;
    float armTime;
    Timers timers;
  };
  const Case cases[] = {
      {"plain", false, 2, false, true, true, 7.0f, {{0.0f, -1.0f}}},
      {"arm time given", false, 1, true, true, true, 12.5f, {{0.0f, -1.0f}}},
      {"no channel", false, 1, false, false, true, 7.0f, {}},
      {"kept on hard", true, 2, true, true, false, 7.0f, {}},
      {"kept only on hard", true, 1, false, true, true, 7.0f, {{0.0f, -1.0f}}},
  };
  for (const Case& c : cases) {
    test_conditions::HookRig rig;
    test::FakeDamageServices damage;
    damage.difficulty = c.difficulty;
    if (c.keepOnHard) rig.SetBool(417, true);
    if (c.hasArmTime) rig.SetFloat(491, 12.5f);
    if (!c.startsChannel) rig.SetBool(493, false);
    rig.SetFloat(495, 40.0f);  // an open duration is not replaced
    rig.player->combat->armTime = 7.0f;
    zyn::PlayerCombatTimer::Arm(rig.sc);
    EXPECT_EQ((rig.player->combat->activityFlags & kArmedBit) != 0, c.armed) << c.what;
    EXPECT_EQ(rig.player->combat->armTime, c.armTime) << c.what;
    EXPECT_EQ(rig.hooks.combatTimers, c.timers) << c.what;
  }
}

TEST(CombatTimers, AGivenDurationGivesWayToEntry495) {
  test_conditions::HookRig rig;
  zyn::PlayerCombatTimer::Start(rig.sc, 2, 30.0f);  // no entry 495: kept
  rig.SetFloat(495, 45.0f);
  zyn::PlayerCombatTimer::Start(rig.sc, 2, 30.0f);
  zyn::PlayerCombatTimer::Start(rig.sc, 1, 0.0f);  // not above 0: kept
  EXPECT_EQ(rig.hooks.combatTimers, (Timers{{2.0f, 30.0f}, {2.0f, 45.0f}, {1.0f, 0.0f}}));
}

// Entry 167 arms on the first frame in its state only; entry 169 once a visit, when the time
// in the state reaches entry 492.
TEST(CombatTimers, FirstFrameAndOnceAfterTheDelay) {
  test_conditions::HookRig rig;
  test::FakeDamageServices damage;
  for (int32_t frames : {0, 1, 2}) {
    rig.sc->framesInState = frames;
    zyn::CombatTimer_ArmOnFirstFrame(rig.sc);
  }
  EXPECT_EQ(rig.hooks.combatTimers.size(), 1u);

  rig.hooks.combatTimers.clear();
  rig.SetFloat(492, 10.0f);
  zyn::CombatTimer_ArmOnce_Reset(rig.sc);
  for (float t : {9.5f, 10.0f, 11.0f}) {
    rig.sc->timeInState = t;
    zyn::CombatTimer_ArmOnce_Update(rig.sc);
  }
  EXPECT_EQ(rig.hooks.combatTimers.size(), 1u);
  zyn::CombatTimer_ArmOnce_Reset(rig.sc);  // a new visit arms again
  zyn::CombatTimer_ArmOnce_Update(rig.sc);
  EXPECT_EQ(rig.hooks.combatTimers.size(), 2u);
}

}  // namespace combat_timers_test
