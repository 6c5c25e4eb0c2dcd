/*
 * Checks when the graph runtime activates nodes: at start, when inputs are drained, on deferred
 * requests, and on per-frame updates. Tests build a graph from probes and links, let Create place
 * and start it, then usually clear the log so that only later activations count. They fire outputs
 * or change state, call Update, and compare the log with the expected order, reasons and written
 * bits. Further tests cover graph lifetime, origin shifts, unit requests, instance bindings and
 * the frame accumulator.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/instance/streaming/StreamUnit.h"
#include "tests/game/actiongraph/GraphFixture.h"

namespace graphtest {
namespace {

using zyn::AGValue;
using zyn::ActionGraphInstance;
using zyn::ActionGraphNode;

class GraphScheduleTest : public ::testing::Test, public GraphTest {
 protected:
  ActionGraphInstance* Create(const packer::ActionGraphSource& source, uint32_t owner = 0, int32_t unit = 0) {
    // The reference given to the runtime points into the placed bytes, so the fixture keeps them
    // instead of a local that would die on return.
    placed_.push_back(std::make_unique<PlacedGraph>(source));
    return runtime.CreateGraph(placed_.back()->Ref(), owner, unit, 0);
  }
  // The activations of one node since the log was last cleared.
  std::vector<Activation> Of(uint16_t node) const {
    std::vector<Activation> out;
    for (const Activation& a : Log())
      if (a.node == node) out.push_back(a);
    return out;
  }
  std::vector<std::unique_ptr<PlacedGraph>> placed_;
};

TEST_F(GraphScheduleTest, StartRunsSourcesFirstAndTargetsSeeWhatTheyWereSent) {
  packer::ActionGraphSource source;
  // Node 0 is the target, listed first; node 1 fires 5 on start into its input 1.
  source.nodes = {Probe({3, 3}, 0), Probe({}, 1, ProbeData::kFireOnStart, 5)};
  // Output 0 of node 1 feeds input 1 of node 0, so the written mask should be 1 << 1, which is
  // 0b10.
  source.links = {Link(1, 0, 0, 1)};
  ActionGraphInstance* graph = Create(source);
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[0].node, 1);
  EXPECT_EQ(Log()[1].node, 0);
  EXPECT_EQ(Log()[1].reason, zyn::kActivateStart);
  EXPECT_EQ(Log()[1].written, 0b10u) << "the target's start sees the written bit";
  EXPECT_EQ(NodeOf(*graph, 0).Member<int32_t>(1), 5);
  // The target's start already took the value, so no queue entry may remain to activate it a
  // second time.
  EXPECT_EQ(graph->inputQueue.count, 0u);
}

TEST_F(GraphScheduleTest, StartFirstSourcesAreTakenBeforeTheOthers) {
  packer::ActionGraphSource source;
  source.nodes = {Probe({3, 3, 3}, 0), Probe({}, 1), Probe({}, 1), Probe({}, 1)};
  source.links = {Link(1, 0, 0, 0), Link(2, 0, 0, 1), Link(3, 0, 0, 2)};
  placed_.push_back(std::make_unique<PlacedGraph>(source));
  // InstantiateGraph leaves the nodes unstarted, which gives the test room to set a state flag
  // before it calls StartNodes itself.
  ActionGraphInstance* graph = runtime.InstantiateGraph(placed_.back()->Ref(), 0, 0, 0);
  ASSERT_NE(graph, nullptr);
  graph->nodes[3]->stateFlags |= ActionGraphNode::kStartFirst;
  graph->StartNodes();
  std::vector<uint16_t> order;
  for (const Activation& a : Log()) order.push_back(a.node);
  // Unstarted sources go to the front in input order (so the last scanned runs first), the
  // start-first one ahead of all.
  EXPECT_EQ(order, (std::vector<uint16_t>{3, 2, 1, 0}));
  // This test deletes its instance by hand, whereas graphs made by Create are left to the runtime.
  delete graph;
}

TEST_F(GraphScheduleTest, TwoWritesBeforeTheDrainActivateOnceWithBothBits) {
  packer::ActionGraphSource source;
  source.nodes = {Probe({}, 1), Probe({}, 1), Probe({3, 3}, 0)};
  source.links = {Link(0, 0, 2, 0), Link(1, 0, 2, 1)};
  ActionGraphInstance* graph = Create(source);
  // Create has already started the three nodes and logged that, so the log is emptied to count
  // only what the writes cause.
  Log().clear();
  const int32_t a = 1, b = 2;
  graph->nodes[0]->FireOutput(0, &a, AGValue::kInt);
  graph->nodes[1]->FireOutput(0, &b, AGValue::kInt);
  // Neither write activates the target by itself. The drain delivers both, setting bit 0 and bit
  // 1, and the node then runs once with 0b11.
  runtime.Update();
  const std::vector<Activation> seen = Of(2);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].reason, zyn::kActivateInputWritten);
  EXPECT_EQ(seen[0].written, 0b11u);
}

TEST_F(GraphScheduleTest, OneOutputIntoTwoInputsOfOneNodeActivatesItOnce) {
  packer::ActionGraphSource source;
  source.nodes = {Probe({}, 1), Probe({3, 4}, 0)};
  source.links = {Link(0, 0, 1, 0), Link(0, 0, 1, 1)};
  ActionGraphInstance* graph = Create(source);
  Log().clear();
  const int32_t value = 7;
  graph->nodes[0]->FireOutput(0, &value, AGValue::kInt);
  // One fired output makes an entry per link, so the node counts two pending inputs and must not
  // run until both have arrived.
  EXPECT_EQ(graph->nodes[1]->pendingInputs, 2);
  runtime.Update();
  ASSERT_EQ(Of(1).size(), 1u);
  EXPECT_EQ(Of(1)[0].written, 0b11u);
  // The same integer 7 is converted separately for each input, and input 1 holds it as a float.
  EXPECT_EQ(NodeOf(*graph, 1).Member<float>(1), 7.0f);
}

TEST_F(GraphScheduleTest, ANodeFeedingItselfRunsAgainInTheSameDrainUntilTheStepLimit) {
  packer::ActionGraphSource source;
  source.nodes = {Probe({3}, 1, ProbeData::kForwardInput0)};
  // The output leads back to the node's own input, so each activation queues the next one and the
  // drain would never end without a limit.
  source.links = {Link(0, 0, 0, 0)};
  ActionGraphInstance* graph = Create(source);
  Log().clear();
  const int32_t value = 1;
  graph->nodes[0]->FireOutput(0, &value, AGValue::kInt);
  runtime.Update();
  // Each step takes one entry and adds one. After the last permitted step the entry it added is
  // still queued, hence the count of 1 below.
  EXPECT_EQ(Log().size(), ActionGraphInstance::kDrainStepLimit) << "one activation per step, bounded";
  EXPECT_EQ(graph->inputQueue.count, 1u) << "the rest waits for the next drain";
}

TEST_F(GraphScheduleTest, ADeferredRequestMadeTwiceRunsOnce) {
  packer::ActionGraphSource source;
  source.nodes = {Probe({}, 0)};
  ActionGraphInstance* graph = Create(source);
  Log().clear();
  // Both requests fall before a single drain, so a runtime that queued them separately would log
  // two activations.
  graph->nodes[0]->RequestDeferred();
  graph->nodes[0]->RequestDeferred();
  runtime.Update();
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].reason, zyn::kActivateDeferred);
}

TEST_F(GraphScheduleTest, UpdateListRunsEachFrameUntilStopped) {
  packer::ActionGraphSource source;
  source.nodes = {Probe({}, 0)};
  ActionGraphInstance* graph = Create(source);
  Log().clear();
  ActionGraphNode& node = *graph->nodes[0];
  // Starting twice must not list the node twice: two frames then log two updates, not four.
  node.StartUpdates();
  node.StartUpdates();
  runtime.Update();
  runtime.Update();
  EXPECT_EQ(Log().size(), 2u);
  node.StopUpdates();
  node.StartUpdates();  // asked again before the pass: it stays
  runtime.Update();
  EXPECT_EQ(Log().size(), 3u);
  node.StopUpdates();
  // The total stays at 3 over two further frames, and the list is inspected only after those
  // passes have run.
  runtime.Update();
  runtime.Update();
  EXPECT_EQ(Log().size(), 3u);
  EXPECT_EQ(graph->updateList.count, 0u);
}

TEST_F(GraphScheduleTest, AGraphSteppedThisFrameIsDrainedAgainWhenAnotherSendsIntoIt) {
  packer::ActionGraphSource target;
  target.nodes = {Probe({3}, 0)};
  packer::ActionGraphSource sender;
  sender.nodes = {Probe({}, 0)};
  ActionGraphInstance* receiving = Create(target);   // stepped after the sender
  ActionGraphInstance* sending = Create(sender);      // newest: stepped first
  ActionGraphInstance* earlier = Create(target);      // created last: stepped before the sender
  sending->nodes[0]->StartUpdates();
  // Both flags start at the opposite of what is expected, so the checks also fail if the hook
  // never runs.
  bool receivingQueuedForRedrain = true, earlierQueuedForRedrain = false;
  OnActivate() = [&](ProbeNode& node, uint32_t reason) {
    // Only the sender's own update schedules work. Without this test, the activations it causes in
    // the receivers would enter the hook and schedule again.
    if (reason != zyn::kActivateUpdate || node.graph != sending) return;
    receiving->Schedule(0, 0, 0, false);
    earlier->Schedule(0, 0, 0, false);
    receivingQueuedForRedrain = receiving->onRedrainList;
    earlierQueuedForRedrain = earlier->onRedrainList;
  };
  Log().clear();
  runtime.Update();
  EXPECT_FALSE(receivingQueuedForRedrain) << "not stepped yet this frame: its own step drains it";
  EXPECT_TRUE(earlierQueuedForRedrain);
  // Both receivers are empty after one Update: one drained in its own step, the other through the
  // redrain list.
  EXPECT_EQ(earlier->inputQueue.count + receiving->inputQueue.count, 0u);
  EXPECT_EQ(Log().size(), 3u) << "the sender's update, then one activation in each receiver";
}

TEST_F(GraphScheduleTest, DestroyingGraphsDuringTheUpdateOnlyMarksThem) {
  packer::ActionGraphSource source;
  source.nodes = {Probe({}, 0)};
  ActionGraphInstance* older = Create(source);
  ActionGraphInstance* newer = Create(source);  // stepped first; destroys itself and its successor
  newer->nodes[0]->StartUpdates();
  older->nodes[0]->StartUpdates();
  OnActivate() = [&](ProbeNode& node, uint32_t reason) {
    if (reason != zyn::kActivateUpdate || node.graph != newer) return;
    // The node destroying its graph is still inside its own activation, so freeing the graph here
    // would pull it from under the running code. The same holds for the next graph in the walk.
    // Both must be gone once Update returns.
    runtime.DestroyGraph(newer);
    runtime.DestroyGraph(older);
  };
  runtime.Update();
  EXPECT_EQ(runtime.GraphCount(), 0u);
  EXPECT_EQ(runtime.FirstGraph(), nullptr);
}

TEST_F(GraphScheduleTest, RunGraphOnceLeavesNoInstanceBehind) {
  packer::ActionGraphSource source;
  source.nodes = {Probe({}, 1, ProbeData::kFireOnStart, 3), Probe({3}, 0)};
  source.links = {Link(0, 0, 1, 0)};
  // A local is enough here, because the run is over before RunGraphOnce returns.
  PlacedGraph placed(source);
  runtime.RunGraphOnce(placed.Ref(), 0, 0);
  EXPECT_EQ(Log().size(), 2u);
  EXPECT_EQ(runtime.GraphCount(), 0u);
  // The fired value passed through an input queue, so the entry must be back in the pool as well.
  EXPECT_EQ(runtime.Pools().queueEntries.InUse(), 0u);
}

TEST_F(GraphScheduleTest, TheRestartCountdownRebuildsTheGraph) {
  packer::ActionGraphSource source;
  source.nodes = {Probe({}, 0)};
  ActionGraphInstance* graph = Create(source);
  // With a countdown of 2, the first update leaves the same graph in place and activates nothing,
  // and the second rebuilds it.
  runtime.SetRestartCountdown(*graph, 2);
  Log().clear();
  runtime.Update();
  EXPECT_EQ(runtime.FirstGraph(), graph);
  EXPECT_TRUE(Log().empty());
  runtime.Update();
  // From here the test asks the runtime for the graph, since the old pointer may no longer refer
  // to a live instance.
  ASSERT_EQ(runtime.GraphCount(), 1u);
  ASSERT_EQ(Log().size(), 1u) << "the rebuilt graph started";
  EXPECT_EQ(Log()[0].reason, zyn::kActivateStart);
  EXPECT_EQ(runtime.FirstGraph()->restartCountdown, 0u);
}

TEST_F(GraphScheduleTest, SuspendedAndSwitchedOffGraphsAreNotSteppedOrMade) {
  packer::ActionGraphSource source;
  source.nodes = {Probe({}, 0)};
  ActionGraphInstance* graph = Create(source);
  // Being on the update list gives the node something to log in every frame in which its graph is
  // stepped.
  graph->nodes[0]->StartUpdates();
  graph->flags |= ActionGraphInstance::kSuspended;
  Log().clear();
  runtime.Update();
  EXPECT_TRUE(Log().empty());
  services.waits = true;
  // Suspension is lifted so that the waiting game alone can hold the graph back. The cast is
  // needed because ~ widens the flag to int.
  graph->flags &= static_cast<uint16_t>(~ActionGraphInstance::kSuspended);
  runtime.Update();
  EXPECT_TRUE(Log().empty()) << "while the game waits, graphs without a flagged owner wait";
  services.waits = false;
  services.switchedOff = true;
  EXPECT_EQ(Create(source), nullptr);
}

TEST_F(GraphScheduleTest, OriginShiftsMovePositionsAndVariantPositionsOnly) {
  packer::ActionGraphSource source;
  source.nodes = {Probe({}, 1), Probe({7, 0, 6}, 0)};
  // The link feeds the variant, input 1. Inputs 0 and 2 keep their bound defaults, 1, 2, 3 for the
  // position and 9, 8, 7 for the vector.
  source.links = {Link(0, 0, 1, 1)};
  ActionGraphInstance* graph = Create(source);
  ASSERT_NE(graph->flags & ActionGraphInstance::kHoldsPositions, 0);
  const float where[3] = {10, 20, 30};
  graph->nodes[0]->FireOutput(0, where, AGValue::kPosition);
  runtime.Update();
  ProbeNode& node = NodeOf(*graph, 1);
  EXPECT_EQ(node.Member<AGValue>(1).kind, AGValue::kPosition);
  const float shift[3] = {1, -2, 0.5f};
  // The shift is added per axis: the bound position's x goes from 1 to 2, and the variant's y from
  // 20 to 18.
  runtime.ShiftOrigin(shift);
  EXPECT_EQ(node.Member<float>(0), 2.0f);
  EXPECT_EQ(node.Member<AGValue>(1).AsFloat(1), 18.0f);
  EXPECT_EQ(node.Member<float>(2), 9.0f) << "a plain vector stays";
  const float tiny[3] = {0.00003f, 0, 0};
  // Floats near 11 lie about 0.000001 apart, so an added 0.00003 would show. The exact 11 means
  // that a shift this small is skipped.
  runtime.ShiftOrigin(tiny);
  EXPECT_EQ(node.Member<AGValue>(1).AsFloat(0), 11.0f);
}

TEST_F(GraphScheduleTest, UnitRequestsBeyondEightAreDropped) {
  for (uint16_t i = 0; i < 10; ++i) {
    runtime.QueueUnitLoad(i);
    runtime.QueueUnitUnload(static_cast<uint16_t>(100 + i));
  }
  // Passing true carries out the loads and drops the waiting unloads. That is why the later call
  // reports only unit 5 and none of those from 100 up.
  runtime.ProcessUnitRequests(true);
  EXPECT_EQ(services.loads.size(), 8u);
  EXPECT_TRUE(services.unloads.empty());
  runtime.QueueUnitUnload(5);
  runtime.ProcessUnitRequests(false);
  EXPECT_EQ(services.unloads, (std::vector<int32_t>{5}));
}

TEST_F(GraphScheduleTest, BoundNodesWakeWhenTheirInstanceIsBorn) {
  packer::ActionGraphSource source;
  source.nodes = {Probe({}, 0)};
  ActionGraphInstance* graph = Create(source);
  Log().clear();
  zyn::Instance instance;
  runtime.BindInstanceNode(77, *graph->nodes[0], 1);
  runtime.OnInstanceBorn(77, instance);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].reason, zyn::kActivateInstanceBorn);
  EXPECT_EQ(runtime.FindLiveInstance(77), &instance);
  // Once unbound, the node must sleep through the second birth below, so the log stays at one
  // entry.
  runtime.UnbindInstanceNode(77, *graph->nodes[0], 1);
  runtime.OnInstanceRemoved(77, instance);
  EXPECT_EQ(runtime.FindLiveInstance(77), nullptr);
  runtime.OnInstanceBorn(77, instance);
  EXPECT_EQ(Log().size(), 1u);
  // Level teardown: the bound nodes go with their graphs.
  runtime.BindInstanceNode(78, *graph->nodes[0], 0);
  runtime.DestroyAllGraphs();
  // A binding that survived the teardown would make this birth reach a node that no longer exists.
  runtime.OnInstanceBorn(78, instance);
  EXPECT_EQ(Log().size(), 1u);
}

TEST_F(GraphScheduleTest, AUnitGraphGoesWhenItsUnitIsNoLongerLoaded) {
  // The unit table is global, so the test fills one slot by hand and resets the table at the end
  // to keep unit 42 out of other tests.
  zyn::StreamUnit& unit = zyn::GetStreamUnits()[3];
  unit.unitId = 42;
  unit.state = zyn::StreamUnit::kLoaded;
  packer::ActionGraphSource source;
  source.nodes = {Probe({}, 0)};
  placed_.push_back(std::make_unique<PlacedGraph>(source));
  ActionGraphInstance* graph = runtime.CreateUnitGraph(placed_.back()->Ref(), 42);
  ASSERT_NE(graph, nullptr);
  EXPECT_NE(graph->flags & ActionGraphInstance::kUnitGraph, 0);
  EXPECT_EQ(graph->ownerUnit, &unit);
  // The test sets the back pointer itself, so that its clearing can be checked after the graph has
  // gone.
  unit.actionGraph = graph;
  runtime.Update();
  EXPECT_EQ(runtime.GraphCount(), 1u);
  // Nothing destroys the graph directly. The next update has to notice that the unit has left the
  // loaded state.
  unit.state = zyn::StreamUnit::kUnloading;
  runtime.Update();
  EXPECT_EQ(runtime.GraphCount(), 0u);
  EXPECT_EQ(unit.actionGraph, nullptr) << "the unit forgets the graph that went";
  zyn::ResetStreamUnits();
}

TEST_F(GraphScheduleTest, FrameStepsAccumulateBelowOneFramePerFrame) {
  float accumulator = 0.25f;
  // At full scale 0.25 + 1 calls for a step, and the fraction is dropped, not carried into the
  // next frame.
  EXPECT_TRUE(zyn::AccumulateFrameStep(&accumulator));
  EXPECT_EQ(accumulator, 0.0f);
  services.scale = 0.5f;
  // At half scale the sum goes 0.5, 1.0, 0.5, 1.0, so every second call steps.
  const bool expected[] = {false, true, false, true};
  for (bool step : expected) EXPECT_EQ(zyn::AccumulateFrameStep(&accumulator), step);
  EXPECT_NEAR(accumulator, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace graphtest
