/*
 * Builds nodes whose ports follow a small data record, and logs their activations so that tests
 * can read back what the runtime did. A test describes a graph with Probe, PlacedGraph has the
 * packer write it and keeps the bytes, and MakeProbe constructs a node from its record inside
 * memory the caller supplies. The log and the hook are function-local statics shared by the whole
 * process, so the fixture resets both before a test body runs.
 */
#include "tests/game/actiongraph/GraphFixture.h"

#include <cstring>
#include <new>

namespace graphtest {

ProbeNode::ProbeNode(zyn::ActionGraphInstance& graph, int32_t typeId, const ProbeData* record)
    : ActionGraphNode(graph, typeId, record != nullptr ? record->inputCount : 0,
                      record != nullptr ? record->outputCount : 0) {
  // With no record, data keeps its zeroed default, so the loop below binds nothing.
  if (record != nullptr) data = *record;
  // kinds and slots_ hold eight entries, so a larger inputCount must not index past them.
  for (uint32_t i = 0; i < data.inputCount && i < 8; ++i) {
    void* slot = slots_[i];
    switch (data.kinds[i]) {
      // The slot is raw zeroed bytes, so a variant has to be constructed in place before it is
      // bound.
      case zyn::AGValue::kVariant: BindVariantInput(i, new (slot) zyn::AGValue()); break;
      case zyn::AGValue::kSignal: BindSignalInput(i); break;
      case zyn::AGValue::kBool: BindBoolInput(i, static_cast<uint8_t*>(slot), false); break;
      case zyn::AGValue::kInt: BindIntInput(i, static_cast<int32_t*>(slot), 0); break;
      case zyn::AGValue::kFloat: BindFloatInput(i, static_cast<float*>(slot), 0.0f); break;
      case zyn::AGValue::kUnsigned: BindUnsignedInput(i, static_cast<uint32_t*>(slot), 0); break;
      // Nonzero defaults tell an untouched member from one written with zeros.
      case zyn::AGValue::kVector: BindVectorInput(i, static_cast<float*>(slot), 9, 8, 7); break;
      case zyn::AGValue::kPosition: BindPositionInput(i, static_cast<float*>(slot), 1, 2, 3); break;
      case zyn::AGValue::kString: BindStringInput(i, static_cast<zyn::AGRCString**>(slot), "initial"); break;
      default: break;
    }
  }
  // Growing comes after the binding loop, so there are bound ports to keep.
  if ((data.options & ProbeData::kGrowPorts) != 0) ResizePortsKeep(inputCount + 1u, outputCount + 1u);
}

void ProbeNode::Activate(uint32_t reason, uintptr_t) {
  // Logged before firing or running the hook, so the entry holds the written bits as they stood on
  // entry and precedes whatever those calls cause.
  Log().push_back({nodeIndex, reason, writtenInputs});
  if (reason == zyn::kActivateStart && (data.options & ProbeData::kFireOnStart) != 0) {
    FireOutput(0, &data.startValue, zyn::AGValue::kInt);
  }
  if (reason == zyn::kActivateInputWritten && (data.options & ProbeData::kForwardInput0) != 0) {
    int32_t value = 0;
    zyn::ConvertAGValue(slots_[0], data.kinds[0], &value, zyn::AGValue::kInt);
    FireOutput(0, &value, zyn::AGValue::kInt);
  }
  if (OnActivate()) OnActivate()(*this, reason);
}

std::vector<Activation>& Log() {
  static std::vector<Activation> log;
  return log;
}

std::function<void(ProbeNode&, uint32_t)>& OnActivate() {
  static std::function<void(ProbeNode&, uint32_t)> hook;
  return hook;
}

zyn::ActionGraphNode* MakeProbe(zyn::ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, void* memory) {
  if (memory == nullptr) return nullptr;
  return new (memory) ProbeNode(graph, typeId, reinterpret_cast<const ProbeData*>(data));
}

zyn::ActionGraphNode* MakeBareProbe(zyn::ActionGraphInstance& graph, int32_t typeId, const uint8_t*, void* memory) {
  return memory != nullptr ? new (memory) ProbeNode(graph, typeId, nullptr) : nullptr;
}

packer::GraphNodeSource Probe(std::vector<uint8_t> kinds, uint8_t outputs, uint8_t options, int32_t startValue) {
  ProbeData record{};
  record.inputCount = static_cast<uint8_t>(kinds.size());
  record.outputCount = outputs;
  for (size_t i = 0; i < kinds.size() && i < 8; ++i) record.kinds[i] = kinds[i];
  record.options = options;
  record.startValue = startValue;
  packer::GraphNodeSource node;
  node.type = static_cast<int16_t>(kProbeType);
  node.data.resize(sizeof record);
  memcpy(node.data.data(), &record, sizeof record);
  return node;
}

PlacedGraph::PlacedGraph(const packer::ActionGraphSource& source)
    : placed_(std::make_unique<test::LowPlacedLayout>(packer::WriteActionGraph(source))) {}

zyn::GraphDataRef PlacedGraph::Ref() const {
  const auto* begin = placed_->As<const uint8_t>(0);
  // Both pointers lead into placed_, so the reference is valid only while this object lives. The
  // end is one past the last byte.
  return {reinterpret_cast<const zyn::ActionGraphDataHeader*>(begin), {begin, begin + placed_->size()}};
}

zyn::GraphDataRef GraphServices::FindGraphData(uint32_t resourceId) {
  const auto found = graphs_.find(resourceId);
  // An unknown id yields an empty reference and adds no map entry.
  return found != graphs_.end() ? found->second->Ref() : zyn::GraphDataRef{};
}

void GraphServices::Add(uint32_t resourceId, const packer::ActionGraphSource& source) {
  graphs_[resourceId] = std::make_unique<PlacedGraph>(source);
}

GraphTest::GraphTest() {
  Log().clear();
  OnActivate() = nullptr;
}

GraphTest::~GraphTest() {
  // Runs while the services and the probe type are still in force, since members are destroyed
  // after this body.
  runtime.DestroyAllGraphs();
  OnActivate() = nullptr;
}

}  // namespace graphtest
