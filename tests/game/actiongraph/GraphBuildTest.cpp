/*
 * Tests how packed graph data becomes a running instance: which records turn into nodes, how links
 * turn into connections, how sub-graphs are expanded in place and which data is refused. Build
 * places a source in memory and hands it to the runtime, which returns null for a refused or empty
 * graph. Sub-graphs are registered with the fixture's services under an id before the graph that
 * refers to them is built. The tests then read node slots, ports and connections directly, and
 * some fire an output to see a value arrive.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "game/actiongraph/CoreNodes.h"
#include "tests/game/actiongraph/GraphFixture.h"

namespace graphtest {
namespace {

using zyn::AGValue;
using zyn::ActionGraphInstance;
using zyn::ActionGraphNode;

class GraphBuildTest : public ::testing::Test, public GraphTest {
 protected:
  // Each source gets a placed block of its own, kept in placed_, so the data of a graph built
  // earlier in a test stays valid when another one is built.
  ActionGraphInstance* Build(const packer::ActionGraphSource& source, uint32_t options = 0) {
    placed_.push_back(std::make_unique<PlacedGraph>(source));
    return runtime.CreateGraph(placed_.back()->Ref(), 0, 0, options);
  }
  std::vector<std::unique_ptr<PlacedGraph>> placed_;
};

// The defaults belong to the sub-graph's exposed inputs by position: entry 0 is for input 0.
packer::GraphNodeSource SubGraph(uint32_t id, std::vector<packer::GraphDefaultSource> defaults = {}) {
  packer::GraphNodeSource node;
  node.type = packer::kSubGraphType;
  node.subGraphId = id;
  node.defaults = std::move(defaults);
  return node;
}

// The connections of an output as (target node, target input) pairs.
std::vector<std::pair<uint16_t, uint8_t>> Connections(const ActionGraphNode& node, uint32_t output) {
  std::vector<std::pair<uint16_t, uint8_t>> out;
  // A null pointer means no connections. Otherwise the list has no count and ends at the entry
  // flagged kLast, which is itself a connection, so it is taken before the flag is tested.
  const zyn::AGConnection* connection = node.outputs[output].connections;
  for (; connection != nullptr; ++connection) {
    out.emplace_back(connection->targetNode, connection->targetInput);
    if ((connection->flags & zyn::AGConnection::kLast) != 0) break;
  }
  return out;
}

TEST_F(GraphBuildTest, NodesTakeTheirRecordPositionAndEmptySlotsStayEmpty) {
  packer::ActionGraphSource source;
  source.nodes = {Probe({3}, 1), Probe({3}, 0), Probe({}, 0), Probe({}, 0)};
  source.nodes[2].enabled = false;              // disabled: an empty slot
  source.nodes[3].type = zyn::kNodeTypeEmptySlot;
  source.nodes.push_back({});                   // type 0: a portless null node that takes memory
  ActionGraphInstance* graph = Build(source);
  ASSERT_NE(graph, nullptr);
  // Empty slots are counted too, which keeps each node's index equal to its record position.
  ASSERT_EQ(graph->nodeCount, 5u);
  for (uint32_t i : {0u, 1u, 4u}) {
    ASSERT_NE(graph->nodes[i], nullptr);
    EXPECT_EQ(graph->nodes[i]->nodeIndex, i);
  }
  EXPECT_EQ(graph->nodes[2], nullptr);
  EXPECT_EQ(graph->nodes[3], nullptr);
  EXPECT_NE(dynamic_cast<zyn::AGNullNode*>(graph->nodes[4]), nullptr);
  EXPECT_EQ(graph->nodes[4]->inputCount + graph->nodes[4]->outputCount, 0);
}

TEST_F(GraphBuildTest, AGraphOfOnlyEmptySlotsGivesNoInstance) {
  packer::ActionGraphSource source;
  source.nodes = {Probe({}, 0), Probe({}, 0)};
  source.nodes[0].enabled = false;
  source.nodes[1].type = zyn::kNodeTypeEmptySlot;
  // With no node to build the result is null, and the runtime must not keep a graph for it either.
  EXPECT_EQ(Build(source), nullptr);
  EXPECT_EQ(runtime.GraphCount(), 0u);
}

TEST_F(GraphBuildTest, UnregisteredAndOutOfRangeIdsLeaveEmptySlots) {
  // Each of these ids is treated like an empty slot and not as an error: the rest of the graph is
  // still built.
  for (int16_t type : {int16_t{163}, int16_t{571}, int16_t{600}, int16_t{-5}}) {
    packer::ActionGraphSource source;
    source.nodes = {Probe({}, 1), Probe({3}, 0)};
    source.nodes.push_back({});
    source.nodes.back().type = type;
    // The link into the empty slot 2 comes first, so this also shows that dropping it does not
    // lose the one after it.
    source.links = {Link(0, 0, 2, 0), Link(0, 0, 1, 0)};
    ActionGraphInstance* graph = Build(source);
    ASSERT_NE(graph, nullptr) << type;
    EXPECT_EQ(graph->nodes[2], nullptr) << type;
    EXPECT_EQ(Connections(*graph->nodes[0], 0), (std::vector<std::pair<uint16_t, uint8_t>>{{1, 0}})) << type;
  }
}

TEST_F(GraphBuildTest, LinksWithIndicesOutsideTheirGraphOrNodeAreNotMade) {
  packer::ActionGraphSource source;
  source.nodes = {Probe({}, 2), Probe({3, 3}, 0)};
  // A link reads source node, output, target node, input. Node 0 has outputs 0 and 1 and node 1
  // has inputs 0 and 1, so only the first and the last link fit. The others name output 2, input
  // 2, node 5, node 9, node -3 and output -1.
  source.links = {Link(0, 0, 1, 1), Link(0, 2, 1, 0), Link(0, 0, 1, 2), Link(5, 0, 1, 0),
                  Link(0, 0, 9, 0), Link(-3, 0, 1, 0), Link(0, -1, 1, 0), Link(0, 1, 1, 0)};
  ActionGraphInstance* graph = Build(source);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(Connections(*graph->nodes[0], 0), (std::vector<std::pair<uint16_t, uint8_t>>{{1, 1}}));
  EXPECT_EQ(Connections(*graph->nodes[0], 1), (std::vector<std::pair<uint16_t, uint8_t>>{{1, 0}}));
}

TEST_F(GraphBuildTest, GrownPortsKeepTheirBindingsAndNewOnesStartUnbound) {
  packer::ActionGraphSource source;
  // Node 1 is packed with one input and one output; its kGrowPorts flag gives it a second of each
  // while the graph is built.
  source.nodes = {Probe({}, 1), Probe({3}, 1, ProbeData::kGrowPorts), Probe({3, 3}, 0)};
  // Input 1 and output 1 of node 1 exist only after the growth, so links have to be checked
  // against the grown counts or two of these would be dropped.
  source.links = {Link(0, 0, 1, 0), Link(0, 0, 1, 1), Link(1, 1, 2, 1), Link(1, 0, 2, 0)};
  ActionGraphInstance* graph = Build(source);
  ASSERT_NE(graph, nullptr);
  const ActionGraphNode& grown = *graph->nodes[1];
  ASSERT_EQ(grown.inputCount, 2);
  ASSERT_EQ(grown.outputCount, 2);
  EXPECT_EQ(grown.inputs[0].Kind(), AGValue::kInt);
  // A grown input has no type and no member behind it, but it can be connected like the others.
  EXPECT_EQ(grown.inputs[1].Kind(), AGValue::kUnbound);
  EXPECT_EQ(grown.inputs[1].member, nullptr);
  EXPECT_EQ(Connections(grown, 1), (std::vector<std::pair<uint16_t, uint8_t>>{{2, 1}}));
  EXPECT_EQ(Connections(*graph->nodes[0], 0), (std::vector<std::pair<uint16_t, uint8_t>>{{1, 0}, {1, 1}}));
  const int32_t value = 4;
  // The output leads to both inputs of node 1, but only input 0 is bound to a member that can take
  // the 4.
  graph->nodes[0]->FireOutput(0, &value, AGValue::kInt);
  EXPECT_EQ(NodeOf(*graph, 1).Member<int32_t>(0), 4);
}

TEST_F(GraphBuildTest, PanelNodesComeLastAndOnlyWithTheOption) {
  // Maps the two panel types to bare probes for the length of the test, so that panel nodes can be
  // created here.
  ScopedNodeType inputPanel(zyn::kNodeTypeInputPanel, MakeBareProbe, sizeof(ProbeNode), 0);
  ScopedNodeType outputPanel(zyn::kNodeTypeOutputPanel, MakeBareProbe, sizeof(ProbeNode), 0);
  packer::ActionGraphSource inner;
  inner.nodes = {Probe({3}, 1)};
  services.Add(7, inner);
  packer::ActionGraphSource source;
  source.inputPanel = source.outputPanel = true;
  source.nodes = {Probe({3}, 1), SubGraph(7)};
  // Node -1 means the graph itself and not a record, so this link has a source only when the
  // panels are created.
  source.links = {Link(-1, 0, 0, 0)};
  ActionGraphInstance* with = Build(source, ActionGraphInstance::kCreatePanels);
  ASSERT_NE(with, nullptr);
  EXPECT_EQ(with->nodeCount, 5u) << "two records, one sub-graph node, two panels";
  // Slots 0 and 1 are the records and 2 is the probe inside the sub-graph, which leaves 3 and 4
  // for the panels.
  EXPECT_NE(with->nodes[3], nullptr);
  EXPECT_NE(with->nodes[4], nullptr);
  ActionGraphInstance* without = Build(source);
  ASSERT_NE(without, nullptr);
  EXPECT_EQ(without->nodeCount, 3u);
  EXPECT_EQ(without->nodes[0]->inputs[0].IsConnected(), false) << "a link from -1 without panels is not made";
}

TEST_F(GraphBuildTest, ASubGraphUsedTwiceGetsTwoCopiesWiredThroughItsReferenceNodes) {
  // inner: exposed input 0 -> node 0 (forwards) -> exposed output 0
  packer::ActionGraphSource inner;
  inner.exposedInputs = inner.exposedOutputs = 1;
  inner.nodes = {Probe({3}, 1, ProbeData::kForwardInput0)};
  inner.links = {Link(-1, 0, 0, 0), Link(0, 0, -1, 0)};
  services.Add(10, inner);
  packer::ActionGraphSource source;
  source.nodes = {Probe({}, 1), SubGraph(10), SubGraph(10), Probe({3}, 0)};
  source.links = {Link(0, 0, 1, 0), Link(1, 0, 2, 0), Link(2, 0, 3, 0)};
  ActionGraphInstance* graph = Build(source);
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->nodeCount, 6u);
  // Each copy takes the indices after the outer graph's records, in construction order.
  const uint16_t firstCopy = 4, secondCopy = 5;
  // The path 0 > 1 > 2 > 3 over the two references ends as 0 > 4 > 5 > 3: values pass straight
  // between the copies and the reference nodes drop out.
  EXPECT_EQ(Connections(*graph->nodes[0], 0), (std::vector<std::pair<uint16_t, uint8_t>>{{firstCopy, 0}}));
  EXPECT_EQ(Connections(*graph->nodes[firstCopy], 0), (std::vector<std::pair<uint16_t, uint8_t>>{{secondCopy, 0}}));
  EXPECT_EQ(Connections(*graph->nodes[secondCopy], 0), (std::vector<std::pair<uint16_t, uint8_t>>{{3, 0}}));
  // In the node block each copy sits directly behind its reference node.
  EXPECT_LT(reinterpret_cast<uint8_t*>(graph->nodes[1]), reinterpret_cast<uint8_t*>(graph->nodes[firstCopy]));
  // Memory order is therefore 1, 4, 2 although the indices of the copies come after all outer
  // records, so an index says nothing about where a node lies in the block.
  EXPECT_LT(reinterpret_cast<uint8_t*>(graph->nodes[firstCopy]), reinterpret_cast<uint8_t*>(graph->nodes[2]));
  const int32_t value = 42;
  graph->nodes[0]->FireOutput(0, &value, AGValue::kInt);
  // One Update is enough for the value to pass through both copies and reach node 3.
  runtime.Update();
  EXPECT_EQ(NodeOf(*graph, 3).Member<int32_t>(0), 42) << "the value crossed both copies";
}

TEST_F(GraphBuildTest, NestedReferencesEndAsOneDirectConnection) {
  packer::ActionGraphSource innermost;
  innermost.exposedInputs = 1;
  innermost.nodes = {Probe({3}, 0)};
  innermost.links = {Link(-1, 0, 0, 0)};
  services.Add(21, innermost);
  packer::ActionGraphSource middle;
  middle.exposedInputs = 1;
  middle.nodes = {SubGraph(21)};
  middle.links = {Link(-1, 0, 0, 0)};
  services.Add(20, middle);
  packer::ActionGraphSource source;
  source.nodes = {Probe({}, 1), SubGraph(20)};
  source.links = {Link(0, 0, 1, 0)};
  ActionGraphInstance* graph = Build(source);
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->nodeCount, 4u);
  // Slot 0 is the probe, 1 the reference to graph 20, 2 the reference to graph 21 inside it and 3
  // the innermost probe. Both references drop out, which leaves 0 > 3.
  EXPECT_EQ(Connections(*graph->nodes[0], 0), (std::vector<std::pair<uint16_t, uint8_t>>{{3, 0}}));
  uint16_t from = 0;
  uint8_t output = 0;
  // The same holds backwards: the source of the innermost input is probe 0, not one of the
  // references.
  ASSERT_TRUE(graph->nodes[3]->GetInputSource(0, &from, &output));
  EXPECT_EQ(from, 0);
}

TEST_F(GraphBuildTest, ExposedInputDefaultsAreWrittenOnlyWhenSetAndValued) {
  packer::ActionGraphSource inner;
  inner.exposedInputs = 3;
  inner.nodes = {Probe({3, 4, 8}, 0)};
  inner.links = {Link(-1, 0, 0, 0), Link(-1, 1, 0, 1), Link(-1, 2, 0, 2)};
  services.Add(30, inner);
  packer::GraphDefaultSource intDefault{zyn::kGraphTypeInt, 17, true, "", {}};
  // The value word is not zero but the default is not marked as set, so the 0.0f read below shows
  // that it was left alone.
  packer::GraphDefaultSource unsetFloat{zyn::kGraphTypeFloat, 0x40400000, false, "", {}};
  packer::GraphDefaultSource text{zyn::kGraphTypeString, 0, true, "hello", {}};
  packer::ActionGraphSource source;
  source.nodes = {SubGraph(30, {intDefault, unsetFloat, text})};
  placed_.push_back(std::make_unique<PlacedGraph>(source));
  // Calls InstantiateGraph directly instead of going through Build; the test owns the instance and
  // deletes it at the end.
  ActionGraphInstance* graph = runtime.InstantiateGraph(placed_.back()->Ref(), 0, 0, 0);
  ASSERT_NE(graph, nullptr);
  // Slot 0 is the reference node, so the inner probe sits in slot 1.
  ProbeNode& node = NodeOf(*graph, 1);
  EXPECT_EQ(node.Member<int32_t>(0), 17);
  EXPECT_EQ(node.Member<float>(1), 0.0f);
  EXPECT_STREQ(node.Member<zyn::AGRCString*>(2)->Text(), "hello");
  // Bits 0 and 2 are the int and the string input; bit 1, the float that was not set, stays clear.
  EXPECT_EQ(node.writtenInputs, 0b101u) << "the start pass sees the defaults as written";
  delete graph;
}

TEST_F(GraphBuildTest, ASubGraphThatRefersBackToItselfExpandsNothing) {
  packer::ActionGraphSource loop;
  loop.exposedInputs = 1;
  loop.nodes = {Probe({3}, 0), SubGraph(40)};
  loop.links = {Link(-1, 0, 0, 0)};
  // Registered under the id that its own second node refers to, which closes the loop. Expansion
  // has to notice this, as it would otherwise have no end.
  services.Add(40, loop);
  packer::ActionGraphSource source;
  source.nodes = {Probe({}, 1), SubGraph(40)};
  source.links = {Link(0, 0, 1, 0)};
  ActionGraphInstance* graph = Build(source);
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->nodeCount, 4u) << "the outer reference expands once; the inner one refers back";
  EXPECT_EQ(graph->nodes[3]->inputCount + graph->nodes[3]->outputCount, 0) << "the self reference has no ports";
  // Slot 2 is the probe from the single expansion, so the outer link still arrives although the
  // loop was cut.
  EXPECT_EQ(Connections(*graph->nodes[0], 0), (std::vector<std::pair<uint16_t, uint8_t>>{{2, 0}}));
}

TEST_F(GraphBuildTest, AnUnknownSubGraphLeavesItsReferenceWithoutPorts) {
  packer::ActionGraphSource source;
  source.nodes = {Probe({}, 1), SubGraph(999)};
  source.links = {Link(0, 0, 1, 0)};
  ActionGraphInstance* graph = Build(source);
  ASSERT_NE(graph, nullptr);
  // An unknown id does not refuse the graph: both nodes remain, but the reference has no input 0,
  // so the link to it is dropped.
  EXPECT_EQ(graph->nodeCount, 2u);
  EXPECT_EQ(graph->nodes[1]->outputCount, 0);
  EXPECT_TRUE(Connections(*graph->nodes[0], 0).empty());
}

TEST_F(GraphBuildTest, PortsBeyondThePortPoolRefuseTheGraph) {
  // Each probe of 8 inputs and 8 outputs takes 8 x 16 + 8 x 8 bytes of a 512 KiB pool.
  const size_t perNode = 8 * sizeof(zyn::AGInputPort) + 8 * sizeof(zyn::AGOutputPort);
  // At 192 bytes a node, 524288 / 192 rounds down to 2730 nodes, which take 524160 bytes. The 128
  // bytes left over cannot hold the ports of one more.
  const size_t fitting = zyn::ActionGraphPools::kPortPoolBytes / perNode;
  packer::ActionGraphSource source;
  source.nodes.assign(fitting, Probe({3, 3, 3, 3, 3, 3, 3, 3}, 8));
  ActionGraphInstance* fits = Build(source);
  EXPECT_NE(fits, nullptr);
  source.nodes.push_back(Probe({3, 3, 3, 3, 3, 3, 3, 3}, 8));
  EXPECT_EQ(Build(source), nullptr);
  // A refused build has to give back the connections it queued, or later builds would find less
  // room in the pool.
  EXPECT_EQ(runtime.Pools().pendingConnections.InUse(), 0u);
}

// Data whose references leave its block: refused before any node is built.
TEST_F(GraphBuildTest, ReferencesOutsideTheBlockRefuseTheGraph) {
  packer::ActionGraphSource inner;
  inner.exposedInputs = 2;
  inner.nodes = {Probe({3}, 0)};
  services.Add(50, inner);
  packer::ActionGraphSource source;
  // Two defaults are packed because the inner graph exposes two inputs; the second is left empty.
  source.nodes = {Probe({3}, 1), SubGraph(50, {{zyn::kGraphTypeInt, 1, true, "", {}}, {}})};
  source.links = {Link(0, 0, 0, 0)};
  struct Case {
    const char* what;
    std::function<void(zyn::ActionGraphDataHeader&)> breakIt;
  };
  const Case cases[] = {
      {"node records past the end", [](zyn::ActionGraphDataHeader& h) { h.nodeCount = 100000; }},
      {"link records past the end", [](zyn::ActionGraphDataHeader& h) { h.linkCount = 5000; }},
      {"a data record before the block",
       [](zyn::ActionGraphDataHeader& h) {
         // The header offers its records as const, but the placed block is the test's own memory
         // and can be edited.
         auto* records = const_cast<zyn::ActionGraphNodeRecord*>(h.nodes.Get());
         // A Ptr32 holds its address as a 32-bit word, so subtracting 0x10000 moves the reference
         // 65536 bytes down, in front of the block.
         records[0].data = zyn::Ptr32<const uint8_t>::FromWord(records[0].data.Word() - 0x10000);
       }},
      {"a sub-graph record cut by the end",
       [](zyn::ActionGraphDataHeader& h) {
         auto* records = const_cast<zyn::ActionGraphNodeRecord*>(h.nodes.Get());
         // Moves the reference 1 MiB up, far beyond the end of this small block.
         records[1].data = zyn::Ptr32<const uint8_t>::FromWord(records[1].data.Word() + 0x100000);
       }},
      {"exposed counts beyond 8 bits", [](zyn::ActionGraphDataHeader& h) { h.exposedInputCount = 300; }},
      {"misaligned node records",
       [](zyn::ActionGraphDataHeader& h) {
         // Two bytes are enough to break a four-byte alignment, while the address itself stays
         // close to where it was.
         h.nodes = zyn::Ptr32<const zyn::ActionGraphNodeRecord>::FromWord(h.nodes.Word() + 2);
       }},
  };
  for (const Case& c : cases) {
    // Placed anew for each case, so the damage done by one does not carry over into the next.
    PlacedGraph placed(source);
    zyn::GraphDataRef ref = placed.Ref();
    c.breakIt(*const_cast<zyn::ActionGraphDataHeader*>(ref.header));
    EXPECT_EQ(runtime.CreateGraph(ref, 0, 0, 0), nullptr) << c.what;
  }
  // None of the refused graphs may stay registered with the runtime.
  EXPECT_EQ(runtime.GraphCount(), 0u);
}

TEST_F(GraphBuildTest, DefaultsReachingPastTheBlockRefuseTheGraph) {
  packer::ActionGraphSource inner;
  // A count of 200 still fits in 8 bits, so it is the missing descriptors and not the count itself
  // that refuse the graph.
  inner.exposedInputs = 200;  // the reference's defaults hold one descriptor, not 200
  inner.nodes = {Probe({3}, 0)};
  services.Add(60, inner);
  packer::ActionGraphSource source;
  source.nodes = {SubGraph(60, {{zyn::kGraphTypeInt, 1, true, "", {}}})};
  EXPECT_EQ(Build(source), nullptr);
}

TEST_F(GraphBuildTest, SubGraphNestingIsBounded) {
  // Graph i holds a reference to graph i + 1; the chain is deeper than the bound.
  const uint32_t depth = zyn::ActionGraphRuntime::kMaxSubGraphDepth + 2;
  for (uint32_t i = 0; i < depth; ++i) {
    packer::ActionGraphSource level;
    level.nodes = {Probe({}, 0), SubGraph(100 + i + 1)};
    services.Add(100 + i, level);
  }
  packer::ActionGraphSource root;
  root.nodes = {SubGraph(100)};
  EXPECT_EQ(Build(root), nullptr);
  packer::ActionGraphSource shallow;
  // Enters the chain three graphs before its end. The last graph refers to an id that is not
  // registered, which by itself does not refuse a graph, so only the depth separates this case
  // from the one above.
  shallow.nodes = {SubGraph(100 + depth - 3)};
  EXPECT_NE(Build(shallow), nullptr);
}

TEST_F(GraphBuildTest, MoreThanSixteenBitsOfNodeSlotsAreRefused) {
  packer::ActionGraphSource inner;
  // Disabled records still take a slot. Two copies need 2 x 40000 slots plus two for the
  // references, 80002 in all, while 16 bits can number only 65536. With one reference removed the
  // total is 40001, which fits.
  inner.nodes.assign(40000, Probe({}, 0));
  for (auto& node : inner.nodes) node.enabled = false;
  inner.nodes[0].enabled = true;
  services.Add(70, inner);
  packer::ActionGraphSource source;
  source.nodes = {SubGraph(70), SubGraph(70)};
  EXPECT_EQ(Build(source), nullptr);
  source.nodes.pop_back();
  EXPECT_NE(Build(source), nullptr);
}

TEST_F(GraphBuildTest, TheTextFormReadsAsTheWriterWritesIt) {
  packer::ActionGraphSource source;
  std::string error;
  // The line starting with # adds nothing, while the node marked off still counts as a record, so
  // three nodes come out.
  ASSERT_TRUE(packer::ParseActionGraphText(
      "# two nodes\nexposed 1 0\npanels input\nnode 1 words 0 0 0 0\nnode 306 off\nsubgraph 12 default 2 5 set\n"
      "link 0 0 1 0\n",
      source, &error))
      << error;
  EXPECT_EQ(source.exposedInputs, 1u);
  EXPECT_TRUE(source.inputPanel);
  ASSERT_EQ(source.nodes.size(), 3u);
  EXPECT_FALSE(source.nodes[1].enabled);
  EXPECT_EQ(source.nodes[2].subGraphId, 12u);
  // The words "default 2 5 set" make a single descriptor, and the trailing "set" becomes its flag.
  ASSERT_EQ(source.nodes[2].defaults.size(), 1u);
  EXPECT_TRUE(source.nodes[2].defaults[0].set);
  // A failed parse returns false and reports the reason with a line number that counts from 1.
  EXPECT_FALSE(packer::ParseActionGraphText("node\n", source, &error));
  EXPECT_EQ(error, "line 1: node needs a type");
}

}  // namespace
}  // namespace graphtest
