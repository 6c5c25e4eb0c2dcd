// The intro panels of an instance's graph (built when the graph is made with panels): the
// input panel fires the values intro nodes of other graphs send to the instance, one output
// per panel entry; the output panel sends what its inputs receive out of the same outputs of
// every intro node bound to the instance. An object's graph has the same panels for the
// object nodes of other graphs.
//
//   panel record: +0 entry count (0: no panel), +4 the entries
//   192 AGIntroInputPanelNode   entries of 16 bytes: type code, value word (+4), fire at start (+12)
//   193 AGIntroOutputPanelNode  entries of 4 bytes: the type code of each input
//   451 AGObjectInputsNode, 463 AGObjectOutputsNode: the same for object nodes

#include <memory>
#include <new>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/AGInstanceNodes.h"
#include "game/actiongraph/GraphValue.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"

namespace zyn::nodes {

namespace panels {

constexpr uint32_t kMostEntries = 255;
constexpr uint32_t kInputEntryBytes = 16;
constexpr uint32_t kOutputEntryBytes = 4;

// The panel's entries when the record names a table that lies whole in the graph's block (null
// for none, counted out).
const uint8_t* Entries(const ActionGraphInstance& graph, const uint8_t* record, uint32_t entryBytes, uint32_t* count) {
  *count = Read<uint32_t>(record, 0);
  const auto* entries = Ptr32<const uint8_t>::FromWord(Read<uint32_t>(record, 4)).Get();
  if (*count > kMostEntries || !graph.blockUnderConstruction.HoldsRecord(entries, uint64_t{entryBytes} * *count)) {
    *count = 0;
    return nullptr;
  }
  return entries;
}

// The instance whose intro nodes a panel serves: the graph's owner, or its parent when the
// owner is an uber-object section.
Instance* PanelInstance(const ActionGraphNode& node) {
  Instance* owner = node.GetOwnerInstance();
  if (owner != nullptr && IsInstanceOfObject(owner, kUberObjectId) && owner->parent != nullptr) return owner->parent;
  return owner;
}

// What a panel serves: intro nodes (their input event, their table), or object nodes.
constexpr int32_t kObjectInputPanel = 451;
constexpr int32_t kObjectOutputPanel = 463;
constexpr uint32_t kObjectTable = 0;
constexpr uint32_t kIntroTable = 1;
const char* InputEventOf(int32_t typeId) {
  return typeId == kObjectInputPanel ? kInstanceNodeInputEvent : kIntroNodeInputEvent;
}
uint32_t TableOf(int32_t typeId) { return typeId == kObjectOutputPanel ? kObjectTable : kIntroTable; }

}  // namespace panels

class AGIntroInputPanelNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  static ActionGraphNode* Make(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, void* memory) {
    if (memory == nullptr) return nullptr;
    uint32_t count = 0;
    const uint8_t* entries = panels::Entries(graph, data, panels::kInputEntryBytes, &count);
    return new (memory) AGIntroInputPanelNode(graph, typeId, entries, count);
  }

  AGIntroInputPanelNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* entries, uint32_t count)
      : ActionGraphNode(graph, typeId, 0, count), entries_(entries), block_(graph.blockUnderConstruction) {
    const Instance* owner = GetInstance(graph.ownerHandle);
    if (owner != nullptr && IsInstanceOfObject(owner, kUberObjectId) && owner->parent != nullptr) owner = owner->parent;
    if (owner != nullptr) listener_ = std::make_unique<Listener>(*this, panels::InputEventOf(typeId), owner->uniqueId);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart) return;
    for (uint32_t i = 0; i < outputCount; ++i) {
      const uint8_t* entry = entries_ + i * panels::kInputEntryBytes;
      const bool wanted = (Read<uint32_t>(entry, 4) != 0 && entry[12] != 0) || (i < 32 && Written(*this, i));
      if (!wanted) continue;
      AGValue value;
      MakeGraphValue(Read<uint32_t>(entry, 0), Read<uint32_t>(entry, 4), value, nullptr, block_);
      SendValue(*this, i, value);
      value.Release();
    }
  }

 private:
  class Listener final : public EventListener {
   public:
    Listener(AGIntroInputPanelNode& node, const char* event, uint32_t instanceId)
        : EventListener(event, instanceId, nullptr, kUnsetUserWord, kUnsetUserWord,
                        kRegistered | kImmediate),
          node_(node) {}
    void HandleEvent(EventId, Msg* message) override {
      if (message == nullptr || message->payload == nullptr) return;
      AGInstanceInputEvent payload;
      memcpy(static_cast<void*>(&payload), message->GetPayload(), sizeof payload);
      SendValue(node_, payload.input, payload.value);
    }

   private:
    AGIntroInputPanelNode& node_;
  };

  const uint8_t* entries_;
  GraphDataBlock block_;
  std::unique_ptr<Listener> listener_;
};

class AGIntroOutputPanelNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  static ActionGraphNode* Make(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, void* memory) {
    if (memory == nullptr) return nullptr;
    uint32_t count = 0;
    const uint8_t* entries = panels::Entries(graph, data, panels::kOutputEntryBytes, &count);
    return new (memory) AGIntroOutputPanelNode(graph, typeId, entries, count);
  }

  AGIntroOutputPanelNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* entries, uint32_t count)
      : ActionGraphNode(graph, typeId, count, 0),
        table_(panels::TableOf(typeId)),
        values_(count != 0 ? new AGValue[count] : nullptr) {
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t code = Read<uint32_t>(entries, i * panels::kOutputEntryBytes);
      // Each input starts at its kind's zero value (strings empty); vectors read no data.
      AGValue zero;
      if (code == kGraphTypeString) zero = AGValue::String("");
      else if (code != kGraphTypeVector && code != kGraphTypeVectorAlt && code != kGraphTypePosition)
        MakeGraphValue(code, 0, zero, nullptr, graph.blockUnderConstruction);
      else zero.kind = code == kGraphTypePosition ? AGValue::kPosition : AGValue::kVector;
      BindInputFromValue(i, &values_[i], zero);
      zero.Release();
    }
  }
  ~AGIntroOutputPanelNode() override {
    // The members live in values_: released and unbound before it goes.
    for (uint32_t i = 0; i < inputCount; ++i) {
      if (inputs[i].member == nullptr) continue;
      if (inputs[i].Kind() == AGValue::kString) AssignCounted(*static_cast<AGRCString**>(inputs[i].member), nullptr);
      else if (inputs[i].Kind() == AGValue::kVariant) static_cast<AGValue*>(inputs[i].member)->Release();
      inputs[i].member = nullptr;
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten && !(reason == kActivateStart && writtenInputs != 0)) return;
    const Instance* target = panels::PanelInstance(*this);
    if (target == nullptr) return;
    for (ActionGraphNode* intro : graph->runtime.BoundNodes(target->uniqueId, table_)) {
      for (uint32_t i = 0; i < inputCount && i < 32; ++i) {
        if (!Written(*this, i) || intro->outputCount <= i) continue;
        intro->SendOutput(i, inputs[i].Kind() == AGValue::kSignal ? nullptr : inputs[i].member, inputs[i].Kind());
      }
    }
  }

 private:
  uint32_t table_;
  std::unique_ptr<AGValue[]> values_;
};

namespace {

const int32_t kPanelsRegistered[] = {
    RegisterActionGraphNodeType(kNodeTypeInputPanel, AGIntroInputPanelNode::Make, sizeof(AGIntroInputPanelNode),
                                AGIntroInputPanelNode::kDataBytes),
    RegisterActionGraphNodeType(kNodeTypeOutputPanel, AGIntroOutputPanelNode::Make, sizeof(AGIntroOutputPanelNode),
                                AGIntroOutputPanelNode::kDataBytes),
    RegisterActionGraphNodeType(panels::kObjectInputPanel, AGIntroInputPanelNode::Make, sizeof(AGIntroInputPanelNode),
                                AGIntroInputPanelNode::kDataBytes),
    RegisterActionGraphNodeType(panels::kObjectOutputPanel, AGIntroOutputPanelNode::Make, sizeof(AGIntroOutputPanelNode),
                                AGIntroOutputPanelNode::kDataBytes),
};

}  // namespace

}  // namespace zyn::nodes
