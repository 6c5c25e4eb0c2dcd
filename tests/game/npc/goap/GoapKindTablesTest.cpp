// The fixed native-kind tables the planner starts from, the argument-block forms, and the
// goal checks that read the NPC alone.
#include <gtest/gtest.h>

#include <memory>

#include "game/npc/NpcComponent.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/goap/GoapKindTables.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace test {
namespace {

// Compares function pointers row by row, so a registry entry that differs from its fixed table row
// fails with its kind printed. A test that fills a row must restore it, or this comparison breaks.
TEST(GoapKindTablesTest, TheRegistryStartsFromTheTablesAndKindsOutsideThemAreAbsent) {
  for (int32_t kind = 0; kind < static_cast<int32_t>(kGoapActionKinds); ++kind) {
    EXPECT_EQ(GoapActionKindAt(kind).precondition, GOAP::ActionKindTable[kind].precondition) << kind;
    EXPECT_EQ(GoapActionKindAt(kind).create, GOAP::ActionKindTable[kind].create) << kind;
  }
  for (int32_t kind = 0; kind < static_cast<int32_t>(kGoapGoalKinds); ++kind)
    EXPECT_EQ(GoapGoalKindAt(kind).check, GOAP::GoalCheckTable[kind].check) << kind;
  EXPECT_EQ(GoapActionKindAt(-1).precondition, nullptr) << "kind -1 runs through its script";
  EXPECT_EQ(GoapActionKindAt(32).precondition, nullptr);
  EXPECT_EQ(GoapGoalKindAt(-1).check, nullptr);
  EXPECT_EQ(GoapGoalKindAt(24).check, nullptr);
}

TEST(GoapKindTablesTest, IdleInputActionAndCoverEnterAndExitNeverRefuseInTheNativeTest) {
  // The agent has no owner here, so these four preconditions must pass without an NPC to look at.
  auto agent = GoapAgent::Create(0.0f);
  GoapActionParams wanted{}, step{};
  // A marker value, neither 0 nor 1, that shows whether a precondition wrote to the cost.
  float cost = 3.0f;
  for (int32_t kind : {GOAP::kActionIdle, GOAP::kActionPlayInputAction, GOAP::kActionCoverEnter,
                       GOAP::kActionCoverExit}) {
    ASSERT_NE(GOAP::ActionKindTable[kind].precondition, nullptr) << kind;
    EXPECT_TRUE(GOAP::ActionKindTable[kind].precondition(*agent, wanted, step, cost)) << kind;
  }
  EXPECT_FLOAT_EQ(cost, 3.0f) << "the cost stays the action's own";
}

TEST(GoapArgumentFormsTest, TheMoveRequirementResetWritesTheDefaultsAndKeepsOnlyBitSevenOfTheThirdFlags) {
  GoapActionParams params{};
  params.key = 7;
  GOAP::MoveRequirement& move = GOAP::MoveRequirementOf(params);
  // Every bit is set beforehand to show which ones Reset keeps. The result 0x8A is 1000 1010 in
  // binary: bit 7 survives, bits 1 and 3 are defaults, and the rest are cleared. Starting with bit
  // 7 clear would give 0x0A.
  move.flags3 = 0xFF;
  move.maxDistance = 9.0f;
  move.Reset();
  EXPECT_EQ(move.flags3, 0x8A);
  EXPECT_EQ(move.flags, 0x03);
  EXPECT_EQ(move.flags2, 0x00);
  EXPECT_FLOAT_EQ(move.maxDistance, 0.0f);
  EXPECT_FLOAT_EQ(move.giveUpDistance, -1.0f);
  EXPECT_FLOAT_EQ(move.stuckSeconds, 2.5f);
  EXPECT_FLOAT_EQ(move.chargeRadiusScale, 0.75f);
  EXPECT_FLOAT_EQ(move.facingTolerance, 3.1415927f);
  EXPECT_FLOAT_EQ(move.slowDownOuter, 650.0f);
  EXPECT_FLOAT_EQ(move.slowDownInner, 150.0f);
  EXPECT_EQ(move.markupUnit, -1);
  EXPECT_EQ(move.markupIndex, -1);
  EXPECT_EQ(params.key, 7) << "the form lies within the argument block";
  // A second reset must change nothing, since bit 7 is kept and the defaults are the same.
  move.Reset();
  EXPECT_EQ(move.flags3, 0x8A);
}

TEST(GoapArgumentFormsTest, AnInstanceGoalClearsTheBlockButNotTheWorldStateCell) {
  GoapActionParams params{};
  // Key and value form the world state cell, which the fill has to leave alone while it rewrites
  // the arguments around it.
  params.key = 4;
  params.value.integer = 12;
  params.arrivalRadius = 5.0f;
  GOAP::FillInstanceGoal(params, {3, 30}, {4, 40});
  const GOAP::InstanceGoal& goal = GOAP::InstanceGoalOf(params);
  EXPECT_EQ(goal.subject.slotIndex, 3);
  // Subject and target are two names for the same storage, so the id 30 written through the goal
  // form is read back through the plain block.
  EXPECT_EQ(params.target.uniqueId, 30u) << "the subject is the block's leading handle";
  EXPECT_EQ(goal.second.uniqueId, 40u);
  EXPECT_FLOAT_EQ(goal.distance, -1.0f);
  EXPECT_EQ(goal.index, -1);
  EXPECT_EQ(params.key, 4);
  EXPECT_EQ(params.value.integer, 12);
  // Reads the same block in another form. Reset writes into the storage that goal also refers to,
  // so goal is not used after this point.
  GOAP::InstanceRequirement& need = GOAP::InstanceRequirementOf(params);
  need.Reset();
  EXPECT_EQ(need.count, 20);
  EXPECT_EQ(need.named, 0);
  EXPECT_EQ(need.index, -1);
}

// Checks goals that read the NPC, with the agent linked to it through the controller. The goal
// block lives in the fixture and keeps its contents between checks, so a test can see whether a
// refusal wrote to it.
class GoapGoalChecksTest : public ::testing::Test {
 protected:
  GoapGoalChecksTest() {
    npc = world.Spawn(10, {0.0f, 0.0f, 0.0f, 0.0f});
    controller.npc = npc;
    agent->SetOwner(&controller);
  }
  bool Check(int32_t kind) { return GOAP::GoalCheckTable[kind].check(*agent, goal); }

  NpcWorld world;
  NpcComponent* npc = nullptr;
  AiControllerComponent controller;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  GoapActionParams goal{};
};

// Either kind of flight alone makes the NPC airborne, and the four cases cover all combinations of
// the two flags.
TEST_F(GoapGoalChecksTest, GroundedAndAirborneAreExactComplements) {
  ASSERT_NE(npc, nullptr);
  struct Case {
    bool flying, flight2D, airborne;
  };
  for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}, Case{true, true, true}}) {
    npc->locomotion.flying = c.flying;
    npc->flight2D = c.flight2D;
    EXPECT_EQ(Check(GOAP::kGoalAirborne), c.airborne) << c.flying << c.flight2D;
    EXPECT_NE(Check(GOAP::kGoalGrounded), Check(GOAP::kGoalAirborne)) << c.flying << c.flight2D;
  }
  // The complement holds just while there is an NPC: with a controller that has none, the grounded
  // goal is refused too.
  AiControllerComponent lonely;
  agent->SetOwner(&lonely);
  EXPECT_FALSE(Check(GOAP::kGoalGrounded)) << "no NPC, no goal";
}

TEST_F(GoapGoalChecksTest, AHostileTargetMakesAnInstanceGoalAndAFriendlyOneLeavesTheRecord) {
  zyn::Instance& enemy = world.SpawnHostile(20, {300.0f, 0.0f, 0.0f, 0.0f});
  NpcComponent* friendNpc = world.Spawn(30, {100.0f, 0.0f, 0.0f, 0.0f});
  // A marker value. The friendly target is tried first, while the block still holds it, because a
  // successful check rewrites the block.
  goal.arrivalRadius = 9.0f;
  npc->SetTarget(friendNpc->instance, true);
  EXPECT_FALSE(Check(GOAP::kGoalHostileTarget));
  EXPECT_FLOAT_EQ(goal.arrivalRadius, 9.0f) << "a refusal writes nothing";
  npc->SetTarget(&enemy, true);
  ASSERT_TRUE(Check(GOAP::kGoalHostileTarget));
  EXPECT_EQ(GOAP::InstanceGoalOf(goal).subject, enemy.handle);
  EXPECT_FLOAT_EQ(GOAP::InstanceGoalOf(goal).distance, -1.0f);
  // The target is still hostile here, so the refusal comes from the NPC's own state.
  npc->combatFlags.incapacitated = true;
  EXPECT_FALSE(Check(GOAP::kGoalHostileTarget));
}

TEST_F(GoapGoalChecksTest, TheDefensiveStanceGoalNeedsALiveSuppressor) {
  zyn::Instance& shooter = world.AddInstance(40, {500.0f, 0.0f, 0.0f, 0.0f});
  npc->suppressorHandle = shooter.handle;
  EXPECT_FALSE(Check(GOAP::kGoalDefensiveStance)) << "not suppressed";
  npc->suppressed = true;
  EXPECT_TRUE(Check(GOAP::kGoalDefensiveStance));
  // Same slot but another unique id, as if the slot had been given to a new instance. The lookup
  // has to compare the id and not just the slot.
  npc->suppressorHandle = {shooter.handle.slotIndex, shooter.handle.uniqueId + 1};
  EXPECT_FALSE(Check(GOAP::kGoalDefensiveStance)) << "a stale handle names nothing";
}

TEST_F(GoapGoalChecksTest, TheBoostRequirementHoldsUnlessAnExclusiveRequestOrAMissingBoostStopsIt) {
  const NpcData* packed = npc->npcData;
  // Works on a copy, so the flag does not change the definition the world holds. The copy is
  // local, which is why npcData must point back at the packed one before the test returns.
  NpcData wantsBoost = *packed;
  EXPECT_TRUE(Check(GOAP::kGoalBoostRequirementMet)) << "the definition asks for no boost";
  wantsBoost.boostFlags = NpcData::kBoostRequired;
  npc->npcData = &wantsBoost;
  EXPECT_FALSE(Check(GOAP::kGoalBoostRequirementMet));
  npc->commands.speedBoost = true;
  EXPECT_TRUE(Check(GOAP::kGoalBoostRequirementMet));
  npc->usedObjects.count = 1;
  npc->usedObjects.entries[0].flags = NpcUsedObject::kKeepBusy;
  EXPECT_FALSE(Check(GOAP::kGoalBoostRequirementMet)) << "an exclusive request";
  // The entry count is still 1, so it is the kKeepBusy flag and not the mere use of an object that
  // blocks the goal.
  npc->usedObjects.entries[0].flags = NpcUsedObject::kPrimary;
  EXPECT_TRUE(Check(GOAP::kGoalBoostRequirementMet));
  npc->usedObjects.count = 0;
  npc->npcData = packed;  // the copy ends with the test
}

// Adds what an approach needs: a mover, navigation that puts all points in one area, and a private
// copy of the definition with a running approach band from 200 to 600.
class ApproachGoalTest : public GoapGoalChecksTest {
 protected:
  ApproachGoalTest() {
    navigation.areaAt = [](const zyn::Vector3&) { return 3u; };
    npc->locomotion.mover = std::make_unique<FakeMover>();
    packed = npc->npcData;
    approaching = *packed;
    approaching.approachBand = {NpcData::ApproachBand::kRun, 200.0f, 600.0f, 2.0f, 0.0f};
    npc->npcData = &approaching;
  }
  // The copied definition is a member of this class and is destroyed before the base's world and
  // NPC, so the NPC must be given its packed definition back first.
  ~ApproachGoalTest() override { npc->npcData = packed; }

  ScopedMiddlewareSystem middleware{bfx::SystemParams{}};
  FakeNavigation navigation;
  UseFakeNavigation useNavigation{navigation};
  const NpcData* packed = nullptr;
  NpcData approaching{};
};

TEST_F(ApproachGoalTest, AHostileTargetOutsideTheBandGetsAMoveGoalIntoItAndOneInsideNone) {
  zyn::Instance& enemy = world.SpawnHostile(20, {1000.0f, 0.0f, 0.0f, 0.0f});
  npc->SetTarget(&enemy, true);
  ASSERT_TRUE(Check(GOAP::kGoalApproachTarget));
  const GOAP::MoveRequirement& move = GOAP::MoveRequirementOf(goal);
  EXPECT_EQ(move.targetInstance, enemy.handle);
  EXPECT_FALSE(move.Has(GOAP::MoveRequirement::kFixedPosition)) << "the move follows the target";
  EXPECT_FLOAT_EQ(move.minDistance, 200.0f);
  EXPECT_FLOAT_EQ(move.maxDistance, 600.0f);
  // The band's factor 2.0 times the starting distance of 1000 gives 2000.
  EXPECT_FLOAT_EQ(move.giveUpDistance, 2000.0f) << "twice the distance at the start";
  EXPECT_TRUE(move.Has2(GOAP::MoveRequirement::kRun));
  EXPECT_FLOAT_EQ(move.hurryDistance, 500.0f);

  enemy.position = {400.0f, 0.0f, 0.0f, 0.0f};
  world.clock.now += 100;  // a new frame: the known distance is measured again
  // The block is emptied first, so a maximum distance of 0 after the check proves that the refusal
  // wrote nothing.
  GoapActionParams untouched{};
  goal = untouched;
  EXPECT_FALSE(Check(GOAP::kGoalApproachTarget)) << "already within the band";
  EXPECT_FLOAT_EQ(GOAP::MoveRequirementOf(goal).maxDistance, 0.0f);
  // At 100 the enemy is nearer than the band's minimum of 200, so the same goal now serves to move
  // away.
  enemy.position = {100.0f, 0.0f, 0.0f, 0.0f};
  world.clock.now += 100;
  EXPECT_TRUE(Check(GOAP::kGoalApproachTarget)) << "too close: the goal opens the distance";
  npc->coverCheckArmed = true;
  EXPECT_FALSE(Check(GOAP::kGoalApproachTarget)) << "not free to move";
}

}  // namespace
}  // namespace test
