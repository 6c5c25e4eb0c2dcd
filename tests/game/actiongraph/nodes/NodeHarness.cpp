/*
 * Builds a small live graph around one node, so that a test can write its inputs and read back
 * what it sends. BuildSource appends a feeder and one recorder per output to the packed source,
 * places the result and has the runtime create the graph. A value goes from Write through a feeder
 * output into the node, and from the node's outputs into the recorders, which append it to `sent`.
 * Feeder and recorder reach the harness through g_current, so only one harness may be in use at a
 * time.
 */
#include "tests/game/actiongraph/nodes/NodeHarness.h"

#include <gtest/gtest.h>
#include <new>

#include "engine/core/events/EventSystem.h"
#include "engine/script/variables/PersistentVariableStore.h"

namespace nodetest {

namespace harness {

// The factories are handed a graph, a type id, data and memory but no harness, so the nodes find
// it here. The constructor sets it and the destructor clears it.
NodeHarness* g_current = nullptr;

// Writes the inputs of the node under test.
class FeederNode final : public zyn::ActionGraphNode {
 public:
  FeederNode(zyn::ActionGraphInstance& graph, int32_t typeId)
      : ActionGraphNode(graph, typeId, 0, NodeHarness::kFeederOutputs) {}
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != zyn::kActivateStart || g_current == nullptr) return;
    // Output i is linked to input i of the node under test, so the input number serves as the
    // output index.
    for (const auto& [input, value] : g_current->startWrites) FireOutput(input, &value, zyn::AGValue::kVariant);
  }
};

// Logs every value sent to its one variant input, with the output it stands for.
class RecorderNode final : public zyn::ActionGraphNode {
 public:
  RecorderNode(zyn::ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 0) {
    // These four bytes are the output number that BuildSource stores with U32(0, o), and match the
    // data size of 4 given when the type is registered.
    memcpy(&output_, data, sizeof output_);
    BindVariantInput(0, &value_);
  }
  void Activate(uint32_t, uintptr_t) override {
    // Input 0 is the only input, so an activation without its bit carries no value and logs
    // nothing.
    if ((writtenInputs & 1u) == 0 || g_current == nullptr) return;
    Sent entry{output_, {}};
    entry.value.Assign(value_);
    g_current->sent.push_back(entry);
  }

 private:
  uint32_t output_ = 0;
  zyn::AGValue value_;
};

zyn::ActionGraphNode* MakeFeeder(zyn::ActionGraphInstance& graph, int32_t typeId, const uint8_t*, void* memory) {
  return memory != nullptr ? new (memory) FeederNode(graph, typeId) : nullptr;
}

zyn::ActionGraphNode* MakeRecorder(zyn::ActionGraphInstance& graph, int32_t typeId, const uint8_t* data,
                                   void* memory) {
  return memory != nullptr ? new (memory) RecorderNode(graph, typeId, data) : nullptr;
}

}  // namespace harness

NodeHarness::NodeHarness()
    : feeder_(kFeederType, harness::MakeFeeder, sizeof(harness::FeederNode), 0),
      recorder_(kRecorderType, harness::MakeRecorder, sizeof(harness::RecorderNode), 4) {
  harness::g_current = this;
  // Nodes listen for events: the event system must stand whatever test ran before.
  zyn::InitEventSystem();
  // Persistent node values outlive graphs by design; each test starts a new game.
  zyn::GetPersistentVariableStore().Reset();
}

NodeHarness::~NodeHarness() {
  // Graphs go first, while `sent` and g_current still stand, so a value sent during teardown is
  // logged and then released by Clear. The placed data and the two node types are members, and
  // outlast this body.
  if (graph != nullptr) runtime.DestroyGraph(graph);
  for (zyn::ActionGraphInstance* other : others_) runtime.DestroyGraph(other);
  Clear();
  for (auto& write : startWrites) write.second.Release();
  harness::g_current = nullptr;
}

packer::GraphNodeSource NodeSource(int16_t type, const Record& record) {
  packer::GraphNodeSource node;
  node.type = type;
  node.data = record.bytes;
  node.references = record.references;
  return node;
}

zyn::ActionGraphInstance* NodeHarness::Build(int16_t type, const Record& record, uint32_t inputs, uint32_t outputs) {
  packer::ActionGraphSource source;
  source.nodes.push_back(NodeSource(type, record));
  return BuildSource(source, inputs, outputs);
}

zyn::ActionGraphInstance* NodeHarness::BuildSource(packer::ActionGraphSource source, uint32_t inputs,
                                                   uint32_t outputs) {
  // Index of the feeder, just past the nodes already in the source. With one node and two outputs,
  // the feeder is node 1 and the recorders are nodes 2 and 3.
  const auto first = static_cast<int16_t>(source.nodes.size());
  source.nodes.push_back(NodeSource(kFeederType, Record()));
  for (uint32_t i = 0; i < inputs; ++i) source.links.push_back(graphtest::Link(first, int16_t(i), 0, int16_t(i)));
  for (uint32_t o = 0; o < outputs; ++o) {
    source.nodes.push_back(NodeSource(kRecorderType, Record().U32(0, o)));
    source.links.push_back(graphtest::Link(0, int16_t(o), int16_t(first + 1 + o), 0));
  }
  // The graph is created from a reference to this placed data, so it is kept until the harness
  // goes, even across Rebuild.
  placed_.push_back(std::make_unique<graphtest::PlacedGraph>(source));
  graph = runtime.CreateGraph(placed_.back()->Ref(), ownerId, 0, 0);
  feederIndex_ = static_cast<uint32_t>(first);
  return graph;
}

zyn::ActionGraphInstance* NodeHarness::OtherGraph(uint32_t owner) {
  packer::ActionGraphSource source;
  source.nodes.push_back(NodeSource(kFeederType, Record()));
  placed_.push_back(std::make_unique<graphtest::PlacedGraph>(source));
  zyn::ActionGraphInstance* other = runtime.CreateGraph(placed_.back()->Ref(), owner, 0, 0);
  if (other != nullptr) others_.push_back(other);
  return other;
}

void NodeHarness::Write(uint32_t input, const zyn::AGValue& value) {
  // Needs a graph that was built. The test sees the node's reaction after Drain or Frame.
  graph->nodes[feederIndex_]->FireOutput(input, &value, zyn::AGValue::kVariant);
}

void NodeHarness::Drain() { graph->DrainQueues(); }

void NodeHarness::Rebuild(int16_t type, const Record& record, uint32_t inputs, uint32_t outputs) {
  // Clear comes after the graph is destroyed, so nothing sent during teardown leaks into the next
  // graph's log.
  if (graph != nullptr) runtime.DestroyGraph(graph);
  graph = nullptr;
  Clear();
  ASSERT_NE(Build(type, record, inputs, outputs), nullptr);
}

void NodeHarness::Frame() { runtime.Update(); }

void NodeHarness::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

std::vector<uint32_t> NodeHarness::Outputs() const {
  std::vector<uint32_t> out;
  for (const Sent& entry : sent) out.push_back(entry.output);
  return out;
}

std::vector<zyn::AGValue> NodeHarness::On(uint32_t output) const {
  std::vector<zyn::AGValue> out;
  for (const Sent& entry : sent)
    if (entry.output == output) out.push_back(entry.value);
  return out;
}

void NodeHarness::Clear() {
  // Pairs with the Assign in the recorder: each logged value is released once, before its entry is
  // dropped.
  for (Sent& entry : sent) entry.value.Release();
  sent.clear();
}

}  // namespace nodetest
