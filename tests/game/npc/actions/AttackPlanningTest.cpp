// A close attack planned end to end: the goal's check names the target, the search runs the
// attack's precondition, and the plan it returns carries what the precondition chose (the
// target, the band, the approach) into the running attack.
#include <gtest/gtest.h>

#include <memory>

#include "game/npc/actions/ActionAttackMelee.h"
#include "game/npc/controller/GoapPlannerSteps.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/goap/WorldState.h"
#include "tests/game/npc/actions/AttackFixture.h"
#include "tests/game/npc/goap/GoapSampleDomain.h"

namespace test {
namespace {

using Move = GOAP::MoveRequirement;

constexpr float kBandFar = 150.0f;

// Keys: 0 struck, 1 closed in. The engage goal (kind 1) names the NPC's target; the melee
// attack (kind 3) strikes once it is closed in, which a plain action brings about.
const std::vector<std::string> kDomain = {
    "goap-keys 0 truth truth",
    "goap-action 0 1 pre 1 1 kind 3",
    "goap-action 1 1",
    "goap-goal 0 1 kind 1",
    "goap-use-goal 0 10",
    "goap-use-action 0 1.0",
    "goap-use-action 1 1.0",
};

NpcMeleeMove gMove;

class AttackPlanningTest : public AttackFixture {
 protected:
  AttackPlanningTest() {
    gMove = NpcMeleeMove{};
    gMove.request = 500;
    gMove.minDistance = 50.0f;
    gMove.maxDistance = kBandFar;
    gMove.maxFacing = 45.0f;
    gMove.minElevation = -60.0f;
    gMove.maxElevation = 60.0f;
    gMove.maxSideAngle = 180.0f;
    gMove.rushReach = 1.0f;
    NpcMeleeBlock& melee = Data().meleeAttack;
    melee = NpcMeleeBlock{};
    melee.meleeMoveCount = 1;
    melee.meleeMoves = &gMove;
    melee.meleeComboLimit = 1;
    melee.meleeBudgetExtra = -1.0f;
    melee.meleePointSearchRange = 1000.0f;
    agent->SetDefinition(0, &sample.Definition());
    agent->SetSettings(&sample.Settings());
    npc->SetTarget(target, true);
  }

  /// The goal's check, then the search from a start where nothing holds, as the controller's
  /// planning step asks them.
  std::unique_ptr<GoapPlan> PlanStrike() {
    GoapPlannerSteps& planner = GetGoapPlannerSteps();
    int32_t priority = 0;
    if (!planner.CheckGoal(*agent, 0, priority)) return nullptr;
    return planner.FindPlan(*agent, 0, -1.0f, start);
  }

  GoapSample sample{kDomain};
  WorldState start{};
};

TEST_F(AttackPlanningTest, ThePlanCarriesTheTargetAndApproachThePreconditionChose) {
  ASSERT_TRUE(sample.Accepted()) << sample.Problem();
  std::unique_ptr<GoapPlan> plan = PlanStrike();
  ASSERT_NE(plan, nullptr);
  ASSERT_EQ(plan->StepCount(), 2);
  const GOAP::AttackEffect& effect = GOAP::AttackEffectOf(plan->DefaultParams());
  EXPECT_EQ(effect.subject, target->handle) << "what the goal's check filled";
  EXPECT_EQ(effect.chosenTarget, target->handle) << "what the precondition chose";
  EXPECT_FLOAT_EQ(effect.range, kBandFar);
  // The attack is the last step; its requirement record holds the approach the closing step
  // reads as its wanted effect.
  const GoapPlanStep* attack = plan->StepAt(1);
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->actionType, 0);
  const Move& approach = GOAP::MoveRequirementOf(attack->childParams[0]);
  EXPECT_EQ(approach.targetInstance, target->handle);
  EXPECT_FLOAT_EQ(approach.maxDistance, kBandFar);

  // The running attack finds its target in the plan's record.
  Action_Attack_Melee melee(*plan, 1, 0);
  EXPECT_EQ(melee.OnEvent(0), Action_Attack_Base::kRunning);
}

TEST_F(AttackPlanningTest, ARefusedAttackLeavesNoPlanAndNoChoiceBehind) {
  fake.holds = true;  // an NPC holding an object makes no close attack
  EXPECT_EQ(PlanStrike(), nullptr);
  fake.holds = false;
  std::unique_ptr<GoapPlan> plan = PlanStrike();
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(GOAP::AttackEffectOf(plan->DefaultParams()).chosenTarget, target->handle);
}

}  // namespace
}  // namespace test
