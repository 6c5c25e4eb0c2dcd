// The planner setting nodes over the graph owner's AI controller: a goal or action its
// settings list is switched off and on, with a forced re-plan and a forgotten fact when asked;
// one they do not list changes nothing and fires nothing; no settings record, no switch.

#include <gtest/gtest.h>

#include <vector>

#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/controller/GoapDomainRegistry.h"
#include "game/npc/goap/GoapAgent.h"
#include "tests/game/actiongraph/nodes/npc/NpcNodeFixture.h"
#include "tests/game/npc/controller/PackedController.h"

namespace nodetest {
namespace npc_planner_setting_nodes {

using zyn::AGValue;

class NpcPlannerSettingNodesTest : public NpcNodeTest {
 protected:
  NpcPlannerSettingNodesTest() {
    AiControllerComponentArray().Construct("AiControllerComponentArray");
    GOAP::GetDomainRegistry().Clear();
    const zyn::InstanceHandle& handle = owner->instance->handle;
    controller = CreateAiControllerComponent(handle.slotIndex, handle.uniqueId, &brain.Data());
  }
  ~NpcPlannerSettingNodesTest() override {
    AiControllerComponentArray().RemoveAll();
    GOAP::GetDomainRegistry().Clear();
  }

  // Goals 0 and 1 and action 0 are in the settings; goal 2 and action 1 are not.
  ::test::PackedController brain{"goap-keys 0 truth truth\ngoap-action 0 1\ngoap-action 1 1\ngoap-goal 0 1\n"
                                 "goap-goal 1 1\ngoap-goal 2 1\n",
                                 {{0, true, 1}, {1, true, 1}}, {{0, true}}};
  AiControllerComponent* controller = nullptr;
};

TEST_F(NpcPlannerSettingNodesTest, AListedGoalIsSwitchedAndAReplanForcedOnlyWhenAsked) {
  ASSERT_NE(controller, nullptr);
  GoapAgent& agent = *controller->Agent();
  Build(248, Record().U8(8, 0).U8(9, 0).I32(12, 1), 4, 1);
  Signal(0);
  Drain();
  EXPECT_FALSE(agent.IsGoalEnabled(1));
  EXPECT_TRUE(agent.IsGoalEnabled(0));
  EXPECT_FALSE(controller->replanRequested);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));

  Write(2, AGValue::Bool(true));
  Write(3, AGValue::Bool(true));
  Signal(0);
  Drain();
  EXPECT_TRUE(agent.IsGoalEnabled(1));
  EXPECT_TRUE(controller->replanRequested);

  Clear();
  Rebuild(248, Record().U8(8, 0).I32(12, 2), 4, 1);
  Signal(0);
  Drain();
  EXPECT_TRUE(agent.IsGoalEnabled(2)) << "a goal the settings do not list";
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(NpcPlannerSettingNodesTest, AListedActionIsSwitchedAndItsFactForgotten) {
  GoapAgent& agent = *controller->Agent();
  agent.Remember(0, 100.0f, 0, GoapActionParams{}, 0);
  ASSERT_EQ(agent.FactCount(), 1);
  Build(247, Record().U8(8, 0).U8(10, 1).I32(12, 0), 5, 1);
  Signal(0);
  Drain();
  EXPECT_FALSE(agent.IsActionEnabled(0));
  EXPECT_EQ(agent.FactCount(), 0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));

  Rebuild(247, Record().U8(8, 0).I32(12, 1), 5, 1);
  Signal(0);
  Drain();
  EXPECT_TRUE(agent.IsActionEnabled(1));
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(NpcPlannerSettingNodesTest, SettingsWithoutARecordChangeNothing) {
  const GoapSettings* before = controller->Settings();
  Build(271, Record().Size(12), 2, 1);
  Signal(0);
  Drain();
  EXPECT_EQ(controller->Settings(), before);
  EXPECT_TRUE(Outputs().empty());
}

}  // namespace npc_planner_setting_nodes
}  // namespace nodetest
