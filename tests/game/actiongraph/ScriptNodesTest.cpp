// Script-described nodes: ports from descriptor tables (names in any case, defaults, one
// storage block), outputs sent by name and held in batches until deferred activations, the
// scriptable node's script methods, and records whose tables cannot build a node.

#include <gtest/gtest.h>

#include "game/actiongraph/AGScriptableNode.h"
#include "game/actiongraph/NodeTypeIds.h"
#include "tests/game/actiongraph/ScriptedGraphFixture.h"

namespace scripted {
namespace {

using nodetest::Record;
using zyn::AGValue;

// Each test builds a graph with one node, acts on that node by output name, by input or through
// the runtime, and compares what the harness recorded in sent, read back through Outputs() and
// On(port). Recorded sends add up over a test, so later checks count earlier ones too. The tests
// that send through the door add it to the world before building the node, and they call Drain()
// before they expect anything in sent.
class ScriptNodesTest : public ScriptedGraphTest {
 protected:
  // The graph's instance node of type 91 bound to the door (id 4010), with three outputs.
  zyn::AGInstanceNode& BuildDoorNode(std::vector<packer::GraphPortSource> inputs = {}) {
    packer::ActionGraphSource source;
    // The position in this list is the output index the tests compare: opened is 0, Count is 1,
    // label is 2. The number beside each name is its type code, not its index.
    source.nodes.push_back(InstanceNode(4010, std::move(inputs),
                                        {Port("opened", 0), Port("Count", 2), Port("label", 14)}));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns a reference.
    EXPECT_NE(BuildSource(source, 0, 3), nullptr);
    return static_cast<zyn::AGInstanceNode&>(Node());
  }
};

// Names are matched without case in both directions: a lower-case port found by capitals, and a
// capitalised port found by lower case. A name with no port gives -1.
TEST_F(ScriptNodesTest, OutputsSentByNameFireInAnyCaseAndUnknownNamesAreIgnored) {
  zyn::Instance& door = world.Add(4010);
  zyn::AGInstanceNode& node = BuildDoorNode();
  EXPECT_EQ(node.FindOutput("OPENED"), 0);
  EXPECT_EQ(node.FindOutput("count"), 1);
  EXPECT_EQ(node.FindOutput("shut"), -1);
  runtime.SendInstanceOutput(&door, "Opened", AGValue::Signal());
  runtime.SendInstanceOutput(&door, "COUNT", AGValue::Int(7));
  AGValue label = AGValue::String("ajar");
  runtime.SendInstanceOutput(&door, "label", label);
  // The test gives up its own reference before Drain(), so the text compared below has to be kept
  // alive by the send itself.
  label.Release();
  runtime.SendInstanceOutput(&door, "shut", AGValue::Int(1));
  Drain();
  // ASSERT, since the lines below index into On(1) and On(2). The send to "shut" adds no fourth
  // entry.
  ASSERT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(On(1)[0].AsInt(), 7);
  ASSERT_NE(On(2)[0].string, nullptr);
  EXPECT_STREQ(On(2)[0].string->Text(), "ajar");

  // None of these three calls finds a node: the second instance has none bound, and the null
  // instance is accepted. The count therefore stays at the three sends made above.
  zyn::Instance& other = world.Add(4011);
  runtime.SendInstanceOutput(&other, "opened", AGValue::Signal());
  runtime.SendInstanceOutput(nullptr, "opened", AGValue::Signal());
  runtime.HoldInstanceOutputs(&other);
  Drain();
  EXPECT_EQ(sent.size(), 3u) << "an instance without bound nodes reaches none";
}

// A second hold does not release the first; it closes its batch. Here count 1 and label "a" form
// batch one, and count 3 is alone in batch two.
TEST_F(ScriptNodesTest, TwoHoldsSplitTheOutputsIntoTwoDeferredBatches) {
  zyn::Instance& door = world.Add(4010);
  zyn::AGInstanceNode& node = BuildDoorNode();
  runtime.HoldInstanceOutputs(&door);
  runtime.SendInstanceOutput(&door, "count", AGValue::Int(1));
  AGValue label = AGValue::String("a");
  runtime.SendInstanceOutput(&door, "label", label);
  label.Release();
  runtime.HoldInstanceOutputs(&door);
  runtime.SendInstanceOutput(&door, "count", AGValue::Int(3));
  EXPECT_TRUE(node.IsHolding());
  EXPECT_TRUE(sent.empty()) << "held until a deferred activation";

  // The first delivery fires the first batch and keeps holding; the deferred activation the
  // hold asked for delivers the second after the first batch's receivers ran.
  node.FlushPendingOutputs();
  EXPECT_TRUE(node.IsHolding()) << "the second batch still waits";
  Drain();
  // Ports 1 and 2 come from the first batch and the last 1 from the second, so order is kept
  // within a batch and between batches.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 2, 1}));
  EXPECT_EQ(On(1)[0].AsInt(), 1);
  EXPECT_EQ(On(1)[1].AsInt(), 3);
  EXPECT_FALSE(node.IsHolding());
  runtime.SendInstanceOutput(&door, "count", AGValue::Int(4));
  Drain();
  // Port 1 has now carried 1, 3 and 4.
  EXPECT_EQ(On(1).size(), 3u) << "no longer holding: sent at once";
}

TEST_F(ScriptNodesTest, InputsAreBoundFromTheirDescriptorsInOneBlock) {
  world.Add(4010);
  // Port() fills in only a single word, so the vector and string defaults are set on the returned
  // port afterwards.
  packer::GraphPortSource where = Port("Where", zyn::kGraphTypeVector);
  where.value.vector[0] = 1.0f;
  where.value.vector[2] = 3.0f;
  packer::GraphPortSource name = Port("Name", zyn::kGraphTypeString);
  name.value.text = "gate";
  // Input indexes follow this order, from go at 0 to scale at 5. The value is passed as a raw
  // word, so 0x40000000 is the bit pattern of 2.0f.
  zyn::AGInstanceNode& node = BuildDoorNode(
      {Port("go", zyn::kGraphTypeSignal), Port("count", zyn::kGraphTypeInt, 12), where, name,
       Port("any", zyn::kGraphTypeVariantInt), Port("scale", zyn::kGraphTypeFloat, 0x40000000)});
  EXPECT_EQ(node.inputs[0].member, nullptr) << "a signal input has no member";
  EXPECT_EQ(node.GetInputWord("COUNT"), 12u);
  // A missing name reads as 0, just like an input that holds 0; only FindInput or GetInputAddress
  // can tell the two apart.
  EXPECT_EQ(node.GetInputWord("missing"), 0u);
  float vector[4];
  node.GetVectorInput("where", vector);
  EXPECT_EQ(vector[0], 1.0f);
  EXPECT_EQ(vector[2], 3.0f);
  EXPECT_EQ(vector[3], 0.0f);
  // The buffer still holds 1.0f from the call before, so reading 0.0f shows that a missing name
  // overwrites the caller's vector.
  node.GetVectorInput("missing", vector);
  EXPECT_EQ(vector[0], 0.0f);
  EXPECT_STREQ(node.InputValue(node.FindInput("name")).text, "gate");
  EXPECT_EQ(node.inputs[4].Kind(), AGValue::kVariant);
  EXPECT_EQ(node.InputValue(5).words[0], 0x40000000u);
  EXPECT_EQ(node.GetInputAddress("scale"), node.inputs[5].member);
  EXPECT_EQ(node.GetInputAddress("nothing"), nullptr);
}

TEST_F(ScriptNodesTest, TablesThatCannotBuildANodeLeaveItsSlotEmpty) {
  struct Case {
    const char* what;
    uint32_t inputs;
    uint32_t outputs;
    bool pointInputsAway;
  };
  // Each case breaks one thing and keeps the rest small, so a refusal can have only one cause.
  const Case cases[] = {
      {"256 outputs", 1, 256, false},
      {"256 inputs", 256, 1, false},
      {"input descriptors outside the block", 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<packer::GraphPortSource> inputs(c.inputs, Port("in", zyn::kGraphTypeInt));
    std::vector<packer::GraphPortSource> outputs(c.outputs, Port("out", zyn::kGraphTypeInt));
    packer::ActionGraphSource source;
    source.nodes.push_back(InstanceNode(4010, inputs, outputs));
    // The record's input count was already written as 1, so the node claims an input but has no
    // table to read it from.
    if (c.pointInputsAway) source.nodes.back().inputPortsAt = -1;  // the word stays 0
    // Null on the first pass. The reset matters because the fixture's destructor destroys whatever
    // graph is still set.
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    Clear();
    // The graph itself is still built, so code that walks its nodes must expect null entries.
    ASSERT_NE(BuildSource(source, 0, 0), nullptr);
    EXPECT_EQ(graph->nodes[0], nullptr);
  }
}

TEST_F(ScriptNodesTest, AScriptableNodeWithoutItsScriptTypeIsInertAndSignalInputsTakeNoStorage) {
  packer::ActionGraphSource source;
  // Type id 999 is not among the fixture's types, 8101 to 8103. The record ends at 0x24, right
  // after the output count word at 0x20.
  source.nodes.push_back(Described(zyn::kNodeTypeScriptable, Record().U32(0, 999).Size(0x24), 4, 8, 0x18, 0x20,
                                   {Port("a", zyn::kGraphTypeSignal), Port("b", zyn::kGraphTypeSignal)},
                                   {Port("done", 0)}));
  ASSERT_NE(BuildSource(source, 2, 1), nullptr);
  auto& node = static_cast<zyn::AGScriptableNode&>(Node());
  EXPECT_EQ(node.Object(), nullptr);
  EXPECT_EQ(node.inputs[0].member, nullptr);
  EXPECT_EQ(node.inputs[1].member, nullptr);
  Write(0, AGValue::Signal());
  Drain();
  // The earlier write produced no output, so the single 0 recorded below comes from this call.
  node.SendOutputByName("DONE", AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "sends still work; activations do nothing";
  EXPECT_EQ(node.Owner().ownerKind, zyn::AGScriptOwner::kUnitGraph);
}

}  // namespace
}  // namespace scripted
