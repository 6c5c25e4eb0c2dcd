// The senses' part of the target choice: the nearest hostile instance the NPC remembers seeing,
// with the held target kept unless another beats it by the definition's hysteresis.
#include <gtest/gtest.h>

#include <string>

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/SenseSystem.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

// Feeds an NPC's sense memory by hand and checks which remembered instance becomes its target.
// Entries are written straight through Sense, without a sweep, so sight lines and facing play no
// part and the choice rests on kind of sense, hostility, distance and the target already held.
// ChooseSensedTarget is asked directly for the ranking, while the last test goes through
// SelectTarget and SetTarget.
const std::string kChooserLines = std::string(kSentryLines) + "npc target-hysteresis 5000\n";

class NpcSensedTargetChoiceTest : public ::testing::Test {
 protected:
  // Returns void because ASSERT_NE needs it; a failure leaves this helper but not the test that
  // called it.
  void Saw(zyn::Instance& seen) {
    ASSERT_NE(npc->senses.Sense(&seen, SenSys::kSenseSeen, 10.0f, nullptr, 0, false, true, 0), nullptr);
  }

  NpcWorld world{kChooserLines};
  // Must stay declared after world, since members are initialised in declaration order and this
  // one spawns from it.
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
};

TEST_F(NpcSensedTargetChoiceTest, TheNearestSeenHostileIsChosen) {
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(npc->ChooseSensedTarget(), nullptr) << "nothing seen";
  zyn::Instance& far = world.SpawnHostile(20, {900, 0, 0, 0});
  zyn::Instance& near = world.SpawnHostile(21, {300, 0, 0, 0});
  zyn::Instance& friendNearer = *world.Spawn(22, {100, 0, 0, 0})->instance;
  // The sound at 50 and the friend at 100 are both nearer than the expected 300, so a choice by
  // distance alone would fail.
  zyn::Instance& heardNearest = world.SpawnHostile(23, {50, 0, 0, 0});
  Saw(far);
  Saw(near);
  Saw(friendNearer);
  ASSERT_NE(npc->senses.Sense(&heardNearest, SenSys::kSenseHeard, 10.0f, nullptr, 0, false, false, 0), nullptr);
  EXPECT_EQ(npc->ChooseSensedTarget(), &near) << "seen, hostile and nearest; a friend or a sound does not count";
}

TEST_F(NpcSensedTargetChoiceTest, TheHeldTargetStaysUnlessANewOneIsClearlyBetter) {
  ASSERT_NE(npc, nullptr);
  zyn::Instance& held = world.SpawnHostile(20, {100, 0, 0, 0});
  zyn::Instance& slightlyNearer = world.SpawnHostile(21, {90, 0, 0, 0});
  Saw(held);
  Saw(slightlyNearer);
  // Set by hand so that the hysteresis applies: the rival is better by 1900, less than 5000, and
  // the held target stays. With the flag true the same 1900 is enough to switch.
  npc->reevaluateTarget = false;
  npc->SetTarget(&held);
  // Scores are squared distances: 10000 against 8100 is within the hysteresis of 5000.
  EXPECT_EQ(npc->ChooseSensedTarget(), &held);
  npc->reevaluateTarget = true;
  EXPECT_EQ(npc->ChooseSensedTarget(), &slightlyNearer) << "a re-evaluation takes the best";
  npc->reevaluateTarget = false;
  // Moving the held target to 200 raises its score to 40000, which puts the rival 31900 ahead.
  held.position = {200, 0, 0, 0};
  EXPECT_EQ(npc->ChooseSensedTarget(), &slightlyNearer) << "40000 against 8100 is beyond the hysteresis";
}

TEST_F(NpcSensedTargetChoiceTest, ASeenTargetOutlivesTheNextSelection) {
  ASSERT_NE(npc, nullptr);
  zyn::Instance& enemy = world.SpawnHostile(20, {400, 0, 0, 0});
  Saw(enemy);
  npc->SetTarget(npc->SelectTarget(false));
  EXPECT_EQ(npc->GetTarget(), &enemy);
  // The first selection started with no target, this one starts with the enemy held; the entry in
  // memory must carry him through both.
  npc->SetTarget(npc->SelectTarget(false));
  EXPECT_EQ(npc->GetTarget(), &enemy) << "still remembered as seen, so still the target";
}

}  // namespace
}  // namespace test
