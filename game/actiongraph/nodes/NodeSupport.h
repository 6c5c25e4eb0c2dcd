#pragma once
// What every node family shares: building a node class in place from its data record,
// registering it with the bytes of record it reads, reading little-endian fields of the
// record, and the two frame multipliers that time-counting nodes add up.
//
//   class MyNode final : public zyn::ActionGraphNode { MyNode(graph, typeId, data) ... };
//   static const int32_t kMine = zyn::nodes::Register<MyNode>(219, 10);   // reads 10 bytes
//   float delay = zyn::nodes::Read<float>(data, 0);

#include <cstdint>
#include <cstring>
#include <new>

#include "engine/core/Ptr32.h"
#include "game/actiongraph/ActionGraphInstance.h"
#include "game/actiongraph/ActionGraphNode.h"
#include "game/actiongraph/ActionGraphRuntime.h"
#include "game/actiongraph/ActionGraphServices.h"
#include "game/actiongraph/NodeTypeRegistry.h"

namespace zyn::nodes {

/// Builds a node of class T, whose constructor takes (graph, type id, data record).
template <class T>
ActionGraphNode* Make(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, void* memory) {
  return memory != nullptr ? new (memory) T(graph, typeId, data) : nullptr;
}

/// Registers class T under the id; the builder hands it only records of `dataBytes` bytes
/// that lie whole in their graph's block.
template <class T>
int32_t Register(int32_t typeId, uint32_t dataBytes) {
  return RegisterActionGraphNodeType(typeId, Make<T>, sizeof(T), dataBytes);
}

/// Registers class T with the record bytes it declares (T::kDataBytes).
template <class T>
int32_t Add(int32_t typeId) {
  return Register<T>(typeId, T::kDataBytes);
}

/// A field of the data record at a byte offset (records are not aligned for every field).
template <class T>
T Read(const uint8_t* data, uint32_t offset) {
  T value;
  memcpy(&value, data + offset, sizeof value);
  return value;
}

/// A byte flag of the data record: non-zero is true.
inline bool Flag(const uint8_t* data, uint32_t offset) { return data[offset] != 0; }

/// True when `bytes` from `at` lie in the block of the graph data the node is built from
/// (a counted tail of its record).
inline bool TailFits(const ActionGraphInstance& graph, const void* at, uint64_t bytes) {
  return bytes <= UINT32_MAX && graph.blockUnderConstruction.Holds(at, static_cast<size_t>(bytes));
}

/// The text a data word points at, when it lies whole in the block the node is built from;
/// else the empty text.
inline const char* DataText(const ActionGraphInstance& graph, const uint8_t* data, uint32_t offset) {
  const char* text = Read<Ptr32<const char>>(data, offset).Get();
  return text != nullptr && graph.blockUnderConstruction.HoldsText(text) ? text : "";
}

/// This frame's multiplier: 1.0 is one 30 Hz frame; real time skips the game's time scale.
inline float FrameMultiplier(bool realTime) {
  ActionGraphServices& services = ActionGraphServicesSlot().Get();
  return realTime ? services.RealFrameTimeScale() : services.FrameTimeScale();
}

/// Seconds per unit of the frame multiplier.
inline constexpr float kSecondsPerFrame = 1.0f / 30.0f;

/// True when input i was written since the node's last activation.
inline bool Written(const ActionGraphNode& node, uint32_t input) {
  return (node.writtenInputs & (1u << (input & 31))) != 0;
}

/// The instance a reference names (0: the graph's owner), or null.
inline Instance* Resolve(const ActionGraphNode& node, AGInstanceRef& ref) {
  bool changed = false;
  return node.ResolveInstanceRef(ref, &changed);
}

/// The instance a command names when its input 0 is written and it resolves, else null; input 1
/// holds the instance's intro id, and writing it drops the cached handle.
inline Instance* CommandedInstance(const ActionGraphNode& node, AGInstanceRef& ref, uint32_t reason) {
  if (Written(node, 1)) ref.cached = {0, 0};
  if (reason != kActivateInputWritten || !Written(node, 0)) return nullptr;
  return Resolve(node, ref);
}

/// The opening many instance commands share: input 0 acts, input 1 names the instance (its
/// intro id; written, the cached handle is dropped).
class InstanceCommandNode : public ActionGraphNode {
 protected:
  InstanceCommandNode(ActionGraphInstance& graph, int32_t typeId, uint32_t inputs, uint32_t outputs, uint32_t introId)
      : ActionGraphNode(graph, typeId, inputs, outputs) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, introId);
  }
  /// The instance when the activation is input 0 written and it resolves; else null.
  Instance* Commanded(uint32_t reason) { return CommandedInstance(*this, ref_, reason); }

 private:
  AGInstanceRef ref_;
};

/// Sends a signal.
inline void Signal(ActionGraphNode& node, uint32_t output) { node.FireOutput(output, nullptr, AGValue::kSignal); }

/// Typed sends.
inline void SendBool(ActionGraphNode& node, uint32_t output, bool value) {
  const uint8_t byte = value ? 1 : 0;
  node.FireOutput(output, &byte, AGValue::kBool);
}
inline void SendInt(ActionGraphNode& node, uint32_t output, int32_t value) {
  node.FireOutput(output, &value, AGValue::kInt);
}
inline void SendUnsigned(ActionGraphNode& node, uint32_t output, uint32_t value) {
  node.FireOutput(output, &value, AGValue::kUnsigned);
}
inline void SendFloat(ActionGraphNode& node, uint32_t output, float value) {
  node.FireOutput(output, &value, AGValue::kFloat);
}
inline void SendValue(ActionGraphNode& node, uint32_t output, const AGValue& value) {
  node.FireOutput(output, &value, AGValue::kVariant);
}
/// A counted copy of the text, held only while the output fires.
inline void SendText(ActionGraphNode& node, uint32_t output, const char* text) {
  AGRCString* counted = nullptr;
  AssignCounted(counted, AGRCString::Create(text));
  node.FireOutput(output, &counted, AGValue::kString);
  AssignCounted(counted, nullptr);
}

/// A comparison result: the bool on out0, then out1 when true or out2 when false.
inline void SendComparison(ActionGraphNode& node, bool result) {
  SendBool(node, 0, result);
  Signal(node, result ? 1 : 2);
}

}  // namespace zyn::nodes
