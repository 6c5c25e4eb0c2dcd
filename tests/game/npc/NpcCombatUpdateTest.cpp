#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/variables/VariableRef.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponentArray.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

zyn::Vector3 Spot(float x, float y) { return {x, y, 0.0f, 0.0f}; }

class NpcCombatUpdateTest : public ::testing::Test {
 protected:
  explicit NpcCombatUpdateTest(const std::string& extra = "npc suppression-flags 1\nnpc suppression-seconds 2\n")
      : world(test::kSentryLines + extra) {}
  void SetUp() override {
    npc = world.Spawn(10, Spot(0, 0));
    ASSERT_NE(npc, nullptr);
    started = std::make_unique<test::MessageCounter>("evActionSuppressedStarted", *npc->instance);
    ended = std::make_unique<test::MessageCounter>("evActionSuppressedEnded", *npc->instance);
  }
  // Runs the check at the NPC's next due time, `ms` after it.
  void CheckAfter(uint32_t ms) {
    world.clock.now = npc->nextSuppressionCheck + ms;
    npc->UpdateSuppressionAndAssault(world.clock.now);
  }

  test::StepLog log;
  test::RecordingPerception perception{log};
  zyn::ScopedService<NpcPerceptionSteps> usePerception{NpcPerceptionStepsSlot(), perception};
  test::NpcWorld world;
  NpcComponent* npc = nullptr;
  std::unique_ptr<test::MessageCounter> started, ended;
};

TEST_F(NpcCombatUpdateTest, ASensedShooterSuppressesOnceAndSuppressionEndsAfterItsTime) {
  zyn::Instance& shooter = world.AddInstance(20, Spot(500, 0));
  perception.shooter = shooter.handle;
  CheckAfter(0);
  EXPECT_TRUE(npc->suppressed);
  EXPECT_EQ(npc->suppressorHandle, shooter.handle);
  EXPECT_EQ(started->count, 1);
  EXPECT_EQ(started->words[0], 5u);
  EXPECT_EQ(started->words[1], shooter.handle.uniqueId);
  const uint32_t gap = npc->nextSuppressionCheck - world.clock.now;
  EXPECT_GE(gap, 200u);
  EXPECT_LT(gap, 300u);

  CheckAfter(0);
  EXPECT_EQ(started->count, 1) << "the same shooter starts no second suppression";

  perception.shooter = {0, 0};
  const uint32_t since = npc->suppressionStart;
  world.clock.now = since + 2000;
  npc->nextSuppressionCheck = 0;
  npc->UpdateSuppressionAndAssault(world.clock.now);
  EXPECT_TRUE(npc->suppressed) << "2 s have not yet passed";
  world.clock.now = since + 2001;
  npc->nextSuppressionCheck = 0;
  npc->UpdateSuppressionAndAssault(world.clock.now);
  EXPECT_FALSE(npc->suppressed);
  EXPECT_FALSE(npc->suppressorHandle.IsSet());
  EXPECT_EQ(ended->count, 1);
  EXPECT_EQ(ended->words[1], shooter.handle.uniqueId);
}

TEST_F(NpcCombatUpdateTest, AShooterWhoFiredUponTheNpcOrItsTargetThreatensIt) {
  zyn::Instance& shooter = world.AddInstance(20, Spot(500, 0));
  npc->shooterHandle = shooter.handle;
  npc->firedUponUntil = npc->nextSuppressionCheck + 100;
  CheckAfter(0);
  EXPECT_EQ(perception.takingFire, (std::vector<zyn::InstanceHandle>{shooter.handle}));
  EXPECT_EQ(npc->suppressorHandle, shooter.handle);
  EXPECT_EQ(std::count(log.begin(), log.end(), "FindShooter"), 0) << "a threatened NPC does not look for one";

  zyn::Instance& target = world.AddInstance(21, Spot(0, 500));
  npc->firedUponUntil = 0;
  npc->SetTarget(&target);
  CheckAfter(0);
  EXPECT_EQ(npc->suppressorHandle, target.handle) << "after the fire, the target threatens";
  EXPECT_EQ(started->count, 2);
}

TEST_F(NpcCombatUpdateTest, ImmuneOrDisarmedSuppressionEndsAtTheNextCheck) {
  zyn::Instance& shooter = world.AddInstance(20, Spot(500, 0));
  perception.shooter = shooter.handle;
  CheckAfter(0);
  ASSERT_TRUE(npc->suppressed);
  perception.shooter = {0, 0};
  perception.disarmed = true;
  CheckAfter(1);
  EXPECT_FALSE(npc->suppressed) << "a disarmed suppressor holds for no time";
}

class NpcUnsuppressibleTest : public NpcCombatUpdateTest {
 protected:
  NpcUnsuppressibleTest() : NpcCombatUpdateTest("npc suppression-flags 0\n") {}
};

TEST_F(NpcUnsuppressibleTest, WithoutTheFlagNoShooterIsLookedFor) {
  perception.shooter = world.AddInstance(20, Spot(500, 0)).handle;
  CheckAfter(0);
  EXPECT_FALSE(npc->suppressed);
  EXPECT_EQ(std::count(log.begin(), log.end(), "FindShooter"), 0);
}

TEST_F(NpcCombatUpdateTest, AssaultModeStartsByRequestOrTestAndEndsWithACooldown) {
  struct Case {
    int32_t request;
    bool canAssault;
    uint32_t conductorDelay;
    bool starts;
  };
  const Case cases[] = {
      {NpcComponent::kAssaultStart, false, 0, true},
      {NpcComponent::kAssaultNever, true, 0, false},
      {NpcComponent::kAssaultAsDecided, true, 0, true},
      {NpcComponent::kAssaultAsDecided, false, 0, false},
      {NpcComponent::kAssaultAsDecided, true, 1000, false},
  };
  for (const Case& c : cases) {
    npc->assaultMode = false;
    npc->assaultAllowedFrom = 0;
    npc->assaultRequest = c.request;
    perception.canAssault = c.canAssault;
    BattleConductor::Get().nextAssaultTime = npc->nextSuppressionCheck + c.conductorDelay;
    CheckAfter(0);
    EXPECT_EQ(npc->assaultMode, c.starts) << c.request << " " << c.canAssault << " " << c.conductorDelay;
  }
  BattleConductor::Get().nextAssaultTime = 0;
  npc->assaultRequest = NpcComponent::kAssaultAsDecided;
  perception.canAssault = false;
  npc->assaultMode = true;
  CheckAfter(0);
  EXPECT_FALSE(npc->assaultMode) << "a failed test ends it";
  perception.canAssault = true;
  CheckAfter(0);
  EXPECT_FALSE(npc->assaultMode) << "not within 2.5 s";
  world.clock.now = npc->assaultAllowedFrom;
  npc->nextSuppressionCheck = 0;
  npc->UpdateSuppressionAndAssault(world.clock.now);
  EXPECT_TRUE(npc->assaultMode);

  npc->assaultRequest = NpcComponent::kAssaultStart;
  npc->ShutDown(false);
  EXPECT_FALSE(npc->assaultMode);
  EXPECT_EQ(npc->assaultRequest, NpcComponent::kAssaultAsDecided) << "shutting down drops the request";
}

class NpcAllyBlockingTest : public NpcCombatUpdateTest {
 protected:
  test::RecordingMovement movement{log};
  zyn::ScopedService<NpcMovementSteps> useMovement{NpcMovementStepsSlot(), movement};
  bool Blocked(NpcComponent& who) { return zyn::VariableRef(who.instance->handle, "npc_ally_blocking_me").GetBool(); }
  float Sideways(NpcComponent& who) { return zyn::VariableRef(who.instance->handle, "npc_sideways_velocity").GetFloat(); }
};

TEST_F(NpcAllyBlockingTest, AnAllyAheadAtItsGoalBlocksAndOnlyThen) {
  // Without a transform the walker's yaw difference to any point reads 0: straight ahead.
  NpcComponentArray().Remove(npc->instance->handle.slotIndex);
  npc = nullptr;
  NpcComponent* walker = world.Spawn(30, Spot(0, 0));
  walker->moverState = 0;
  struct Case {
    float x, y;
    bool hasMover, atGoal, dead;
    bool blocks;
  };
  const Case cases[] = {
      {0, 200, true, true, false, true},
      {0, 301, true, true, false, false},
      {0, 200, false, true, false, false},
      {0, 200, true, false, false, false},
      {0, 200, true, true, true, false},
  };
  uint32_t id = 40;
  for (const Case& c : cases) {
    NpcComponent* ally = world.Spawn(id++, Spot(c.x, c.y));
    ally->hasMover = c.hasMover;
    ally->dead = c.dead;
    movement.atGoal = {};
    if (c.atGoal) movement.atGoal.push_back(ally->instance->handle);
    walker->UpdateAllyBlocking(world.clock.now);
    EXPECT_EQ(Blocked(*walker), c.blocks) << c.y << " " << c.hasMover << c.atGoal << c.dead;
    EXPECT_EQ(Sideways(*walker), 0.0f) << "straight ahead needs no sideways step";
    NpcComponentArray().Remove(ally->instance->handle.slotIndex);
  }
}

}  // namespace
