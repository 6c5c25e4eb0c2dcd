// Every row of the action-kind table holds its precondition and its class's factory.
#include <gtest/gtest.h>

#include "game/npc/conduct/ActionCallForHelp.h"
#include "game/npc/conduct/ActionCelebrate.h"
#include "game/npc/conduct/ActionDespawn.h"
#include "game/npc/conduct/ActionGuardAlly.h"
#include "game/npc/conduct/ActionIdle.h"
#include "game/npc/conduct/ActionObjectPickup.h"
#include "game/npc/conduct/ActionObjectThrow.h"
#include "game/npc/conduct/ActionPlayInputAction.h"
#include "game/npc/conduct/ActionTaunt.h"
#include "tests/game/npc/conduct/ConductFixture.h"
#include "tests/game/npc/goap/KindRowMakes.h"

namespace test {
namespace {

class ConductRowsTest : public ConductTest {};

TEST_F(ConductRowsTest, TheConductRowsMakeTheirClasses) {
  GoapPlanStep step;
  // One plan of a single step, set up once, serves all the rows; it is handed to each check by
  // reference, whereas Begin sets the plan up anew for each action.
  plan.Init(agent.get(), 0, params, 1.0f, 1, &step);
  struct Row {
    int32_t kind;
    // An instance of RowMakes for the expected class, so rows about different classes fit in one
    // array.
    bool (*makes)(int32_t, GoapPlan&);
  };
  // The order is free, as each row is looked up by its kind; a kind not listed here goes
  // unchecked.
  const Row rows[] = {
      {GOAP::kActionIdle, &RowMakes<Action_Idle>},
      {GOAP::kActionTaunt, &RowMakes<Action_Taunt>},
      {GOAP::kActionCelebrate, &RowMakes<Action_Celebrate>},
      {GOAP::kActionDespawn, &RowMakes<Action_Despawn>},
      {GOAP::kActionObjectPickup, &RowMakes<Action_Object_Pickup>},
      {GOAP::kActionObjectThrow, &RowMakes<Action_Object_Throw>},
      {GOAP::kActionGuardAlly, &RowMakes<Action_GuardAlly>},
      {GOAP::kActionPlayInputAction, &RowMakes<Action_PlayInputAction>},
      {GOAP::kActionCallForHelp, &RowMakes<Action_CallForHelp>},
  };
  for (const Row& row : rows) {
    // The precondition is only compared with null, never called. A failure prints the kind and the
    // loop goes on to the factory and the remaining rows.
    EXPECT_NE(GOAP::ActionKindTable[static_cast<size_t>(row.kind)].precondition, nullptr) << row.kind;
    EXPECT_TRUE(row.makes(row.kind, plan)) << row.kind;
  }
}

}  // namespace
}  // namespace test
