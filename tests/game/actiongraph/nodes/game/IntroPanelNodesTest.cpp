// The intro panels of an instance's graph: values an intro node of another graph sends to the
// instance come out of the input panel; what reaches the output panel leaves through the same
// outputs of every intro node bound to the instance; entries marked so fire at start.

#include <gtest/gtest.h>

#include "engine/core/events/EventSystem.h"
#include "tests/game/actiongraph/ScriptedGraphFixture.h"

namespace scripted {
namespace {

using nodetest::Record;
using zyn::AGValue;

class IntroPanelNodesTest : public ::testing::Test, public nodetest::NodeHarness {
 protected:
  IntroPanelNodesTest() { zyn::InitEventSystem(); }
  test::InstanceWorld world;
};

TEST_F(IntroPanelNodesTest, AnIntroNodeAndItsInstancesGraphPassValuesBothWays) {
  world.Add(701);
  // This graph: an intro node bound to 701, input "a" fed, output "x" recorded.
  packer::ActionGraphSource source;
  source.nodes.push_back(InstanceNode(701, {Port("a", zyn::kGraphTypeInt)}, {Port("x", zyn::kGraphTypeInt)}, 191));
  ASSERT_NE(BuildSource(source, 1, 1), nullptr);

  // The instance's graph, with panels: input entry 0 (int 5, fired at start) through a
  // pass-through to output entry 0.
  packer::ActionGraphSource owned;
  owned.nodes.push_back(nodetest::NodeSource(213, Record()));
  owned.links = {graphtest::Link(-1, 0, 0, 0), graphtest::Link(0, 0, -1, 0)};
  packer::GraphDefaultSource five;
  five.typeCode = zyn::kGraphTypeInt;
  five.value = 5;
  five.set = true;
  owned.inputPanelEntries = {five};
  owned.outputPanelCodes = {zyn::kGraphTypeInt};
  graphtest::PlacedGraph placed(owned);
  zyn::ActionGraphInstance* instanceGraph =
      runtime.CreateGraph(placed.Ref(), 701, 0, zyn::ActionGraphInstance::kCreatePanels);
  ASSERT_NE(instanceGraph, nullptr);
  Frame();
  ASSERT_EQ(On(0).size(), 1u) << "the start entry reached the intro node's output";
  EXPECT_EQ(On(0)[0].AsInt(), 5);

  Write(0, AGValue::Int(9));
  Frame();
  ASSERT_EQ(On(0).size(), 2u);
  EXPECT_EQ(On(0)[1].AsInt(), 9) << "in through the input panel, out through the output panel";
  runtime.DestroyGraph(instanceGraph);
}

}  // namespace
}  // namespace scripted
