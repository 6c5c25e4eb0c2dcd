// The planner nodes over a graph-driven AI controller: the controller's planning step runs
// its graph once for its NPC, the start node opens the planning and the goal node asks for a
// goal and fires the output of the answer; a graph whose owner is no NPC plans nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/controller/GoapDomainRegistry.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapPlan.h"
#include "tests/game/actiongraph/GraphFixture.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/npc/controller/PackedController.h"
#include "tests/game/npc/statecontrol/NpcStateControlFixture.h"

namespace {

constexpr uint32_t kPlannerGraph = 4242;
constexpr int16_t kCheckGoalType = 262;
constexpr int16_t kStartType = 263;
// The graph's nodes: the start, the goal check, then one probe per output.
constexpr uint16_t kStartedProbe = 2;
constexpr uint16_t kNewPlanProbe = 3, kCurrentPlanProbe = 4, kNotPlannedProbe = 5;

// Opens the planning, then asks for `goal`.
packer::ActionGraphSource PlannerGraph(uint32_t goal) {
  packer::ActionGraphSource graph;
  packer::GraphNodeSource start;
  start.type = kStartType;
  graph.nodes.push_back(start);
  graph.nodes.push_back(nodetest::NodeSource(kCheckGoalType, nodetest::Record().U32(4, goal)));
  for (int i = 0; i < 4; ++i) graph.nodes.push_back(graphtest::Probe({zyn::AGValue::kSignal}, 0));
  graph.links = {graphtest::Link(0, 0, 1, 0), graphtest::Link(0, 0, kStartedProbe, 0),
                 graphtest::Link(1, 0, kNewPlanProbe, 0), graphtest::Link(1, 1, kCurrentPlanProbe, 0),
                 graphtest::Link(1, 2, kNotPlannedProbe, 0)};
  return graph;
}

class NpcPlannerNodesTest : public ::test::NpcStateControlTest {
 protected:
  NpcPlannerNodesTest() {
    AiControllerComponentArray().Construct("AiControllerComponentArray");
    GOAP::GetDomainRegistry().Clear();
    graphs.services.Add(kPlannerGraph, PlannerGraph(0));
  }
  ~NpcPlannerNodesTest() override {
    AiControllerComponentArray().RemoveAll();
    GOAP::GetDomainRegistry().Clear();
  }

  /// A thinking NPC in a unit, whose controller's graph plans for it.
  AiControllerComponent* GraphDrivenBrain() {
    NpcComponent* npc = Spawn(rig.Load({::test::Sentry()}), 1);
    zyn::CreateStreamComponent(*npc->instance)->currentUnitId = 3;
    const zyn::InstanceHandle& handle = npc->instance->handle;
    AiControllerComponent* controller = CreateAiControllerComponent(handle.slotIndex, handle.uniqueId, &brain.Data());
    RefreshAiControllerNpcs();
    return controller;
  }
  /// The probes that fired, in order.
  static std::vector<uint16_t> Fired() {
    std::vector<uint16_t> fired;
    for (const graphtest::Activation& a : graphtest::Log())
      if (a.reason == zyn::kActivateInputWritten) fired.push_back(a.node);
    graphtest::Log().clear();
    return fired;
  }

  graphtest::GraphTest graphs;
  zyn::ScopedService<zyn::ActionGraphManager> useRuntime{zyn::ActionGraphManagerSlot(), graphs.runtime};
  // Goal 0 wants key 0 set, which action 0 does; goal 1 wants key 1, which nothing sets.
  ::test::PackedController brain{"ai-controller graph 4242\ngoap-keys 0 truth truth\ngoap-action 0 1\n"
                                 "goap-goal 0 1\ngoap-goal 1 1\n",
                                 {{0, true, 1}, {1, true, 1}}, {{0, true}}};
};

TEST_F(NpcPlannerNodesTest, TheControllersGraphOpensThePlanningAndGetsAPlanForItsGoal) {
  AiControllerComponent* controller = GraphDrivenBrain();
  GoapAgent& agent = *controller->Agent();
  controller->Replan(false);
  EXPECT_EQ(Fired(), (std::vector<uint16_t>{kStartedProbe, kNewPlanProbe}));
  ASSERT_NE(agent.Plan(), nullptr);
  EXPECT_EQ(agent.Plan()->Goal(), 0);
  EXPECT_EQ(controller->planPriority, AiControllerComponent::kGraphFirstPriority);
  EXPECT_EQ(agent.Flags() & (GoapAgent::kBusy | GoapAgent::kGraphPlanning), 0) << "the plan closed the planning";
  EXPECT_EQ(controller->graphPlanMade, 0) << "seen and cleared by the step";
  EXPECT_EQ(graphs.runtime.GraphCount(), 0u) << "the graph ran once and went";

  // The goal is pursued already (no step runs yet): the planning the graph opened ends
  // without a plan when the step is over.
  controller->Replan(false);
  EXPECT_EQ(Fired(), (std::vector<uint16_t>{kStartedProbe, kCurrentPlanProbe}));
  EXPECT_EQ(agent.Flags() & (GoapAgent::kBusy | GoapAgent::kGraphPlanning), 0);
  EXPECT_EQ(controller->graphPlanning, 0);
}

TEST_F(NpcPlannerNodesTest, AGoalWithoutAPlanFiresNotPlannedAndAGraphWithoutAnNpcPlansNothing) {
  graphs.services.Add(kPlannerGraph, PlannerGraph(1));
  AiControllerComponent* controller = GraphDrivenBrain();
  controller->Replan(false);
  EXPECT_EQ(Fired(), (std::vector<uint16_t>{kStartedProbe, kNotPlannedProbe}));
  EXPECT_EQ(controller->Agent()->Plan(), nullptr);

  // Input 1 writes the goal asked for: a goal check of an owner without an NPC does nothing.
  zyn::Instance& crate = rig.world.Add(9100);
  graphs.runtime.RunGraphOnce(graphs.services.FindGraphData(kPlannerGraph), 0, crate.uniqueId);
  EXPECT_TRUE(Fired().empty());
}

}  // namespace
