// Native action kinds making a plan step's action, and the plain action for rows without one.
#include <gtest/gtest.h>

#include <memory>

#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapKindRegistry.h"
#include "game/npc/goap/GoapPlan.h"

namespace {

constexpr int8_t kStanceKind = 29;  // a row the tests empty or fill for themselves

/// A native action whose start always succeeds.
class DoneAtOnce final : public GOAP::Action {
 public:
  using Action::Action;
  int32_t Start() override { return kGoapSucceeded; }
};

// Has the signature of a kind's create function, so its address can fill a table row.
GOAP::Action* MakeDoneAtOnce(GoapPlan& plan, uint8_t step, int32_t type) { return new DoneAtOnce(plan, step, type); }
// Stands for a factory that makes no action, which must lead to the plain action and not to a null
// result.
GOAP::Action* MakeNothing(GoapPlan&, uint8_t, int32_t) { return nullptr; }

// Holds a plan of two steps: step 0 uses row 0, whose native kind is 29, and step 1 uses row 1,
// whose kind -1 names no native class.
class GoapKindRegistryTest : public ::testing::Test {
 protected:
  GoapKindRegistryTest() {
    agent->SetDefinition(0, &definition);
    GoapPlanStep steps[2];
    steps[0].actionType = 0;
    steps[1].actionType = 1;
    plan.Init(agent.get(), 0, GoapActionParams{}, 1.0f, 2, steps);
  }

  // The order of these members matters: definition points at rows, and the agent is given the
  // address of definition, so each must outlive the one declared after it.
  const GoapActionRow rows[2] = {{nullptr, 0, nullptr, kStanceKind, nullptr, 0}, {nullptr, 0, nullptr, -1, nullptr, 0}};
  const GoapAgentDefinition definition{GoapKeyTypes{}, 2, rows};
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  GoapPlan plan;
};

TEST_F(GoapKindRegistryTest, ARowOfARegisteredKindGetsItsNativeActionOnTheStack) {
  ScopedGoapActionKind stance(kStanceKind, GoapActionKind{nullptr, &MakeDoneAtOnce});
  GOAP::Action* native = CreatePlanAction(plan, 0, 0);
  GOAP::Action* plain = CreatePlanAction(plan, 1, 1);  // no native class
  ASSERT_NE(native, nullptr);
  ASSERT_NE(plain, nullptr);
  // The start result tells the two apart: the native action succeeds at once, while a plain one
  // reports running.
  EXPECT_EQ(native->Start(), kGoapSucceeded);
  EXPECT_EQ(plain->Start(), kGoapRunning);
  EXPECT_EQ(plan.StackTop(), 2);
  EXPECT_EQ(plan.FindAction(0), native);
  EXPECT_EQ(native->ActionType(), 0);
  EXPECT_EQ(native->Step(), 0);
}

TEST_F(GoapKindRegistryTest, AnEmptyEntryOrAFactoryGivingNothingMakesAPlainAction) {
  // Keeps the table's own row for comparison once both nested scopes have ended. Each scope puts
  // back the row it found, so the inner one restores the empty entry and the outer one restores
  // this.
  const GoapActionKind own = GoapActionKindAt(kStanceKind);
  {
    ScopedGoapActionKind empty(kStanceKind, GoapActionKind{});
    EXPECT_EQ(CreatePlanAction(plan, 0, 0)->Start(), kGoapRunning);
    {
      ScopedGoapActionKind nothing(kStanceKind, GoapActionKind{nullptr, &MakeNothing});
      EXPECT_EQ(CreatePlanAction(plan, 0, 0)->Start(), kGoapRunning);
    }
    EXPECT_EQ(GoapActionKindAt(kStanceKind).create, nullptr);  // restored
  }
  EXPECT_EQ(GoapActionKindAt(kStanceKind).create, own.create);  // the table's own row back
  EXPECT_EQ(CreatePlanAction(plan, 0, 7)->ActionType(), 7);  // a row the definition lacks
  // Three actions were made in this test, two of type 0 and one of type 7, and a plain action
  // takes a stack place like a native one.
  EXPECT_EQ(plan.StackTop(), 3);
}

TEST_F(GoapKindRegistryTest, KindsBeyondTheTablesAreEmptyAndCannotBeFilled) {
  // Registering outside the tables must be ignored and must not write past their ends; both the
  // index below the first row and the one after the last are tried.
  RegisterGoapActionKind(-1, GoapActionKind{nullptr, &MakeDoneAtOnce});
  RegisterGoapActionKind(static_cast<int32_t>(kGoapActionKinds), GoapActionKind{nullptr, &MakeDoneAtOnce});
  RegisterGoapGoalKind(static_cast<int32_t>(kGoapGoalKinds), GoapGoalKind{});
  EXPECT_EQ(GoapActionKindAt(-1).create, nullptr);
  EXPECT_EQ(GoapActionKindAt(static_cast<int32_t>(kGoapActionKinds)).create, nullptr);
  EXPECT_EQ(GoapGoalKindAt(static_cast<int32_t>(kGoapGoalKinds)).check, nullptr);
}

TEST_F(GoapKindRegistryTest, AFullStackTakesNoMoreActions) {
  // The same step may be made repeatedly, and each call takes one place. The call after the last
  // place returns null and leaves the top unchanged.
  for (uint32_t i = 0; i < kGoapMaxSteps; ++i) ASSERT_NE(CreatePlanAction(plan, 1, 1), nullptr);
  EXPECT_EQ(CreatePlanAction(plan, 1, 1), nullptr);
  EXPECT_EQ(plan.StackTop(), kGoapMaxSteps);
}

}  // namespace
