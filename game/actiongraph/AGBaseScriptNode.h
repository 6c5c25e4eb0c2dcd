#pragma once
// The base of nodes whose ports are described by data (named port descriptors) and whose
// behaviour lives in script: the scriptable node, whose script object is its own, and the
// instance nodes, whose script is their instance's. Script reads inputs and sends outputs by
// name (through the script bridge, ScriptGraphNode); it may ask the node to hold its outputs
// and deliver them in order at the node's next deferred activation.
//
//   node.SendOutputByName("Done", zyn::AGValue::Signal());   // fired, or held while holding
//   node.HoldOutputs();                                     // later sends wait for reason 3
//   node.FlushPendingOutputs();                             // what reason 3 does first
//
// Input members live in one game-heap block sized from the descriptors' type codes; outputs
// have no binding. The node releases its string and variant inputs and the block itself.

#include <cstdint>

#include "engine/script/natives/game/ActionGraphBridge.h"
#include "engine/script/values/ScriptObject.h"
#include "game/actiongraph/ActionGraphData.h"
#include "game/actiongraph/ActionGraphNode.h"

namespace zyn {

/// The game script base's methods that script nodes call, by method slot; each takes the node.
inline constexpr uint32_t kScriptNodeStartMethod = 55;
inline constexpr uint32_t kScriptNodeDetachMethod = 56;
inline constexpr uint32_t kScriptNodeInputMethod = 57;
inline constexpr uint32_t kScriptNodeUpdateMethod = 58;
inline constexpr uint32_t kScriptNodeDeferredMethod = 59;

/// Where a script node's ports are described: counts as stored (32-bit) and the tables.
struct ScriptPortTables {
  uint32_t inputCount = 0;
  uint32_t outputCount = 0;
  const ActionGraphInputDescriptor* inputs = nullptr;
  const ActionGraphOutputDescriptor* outputs = nullptr;
  uint32_t extraInputs = 0;  ///< inputs after the described ones, bound by the node itself
};

/// True when the tables can build a node: at most 255 ports each way (extra inputs included), both tables and every
/// name inside the graph's block. Logs why not.
bool CheckScriptPortTables(const ScriptPortTables& tables, const GraphDataBlock& block);

class AGBaseScriptNode : public ActionGraphNode, public ScriptGraphNode {
 public:
  /// Batch-end marker of the held-output list.
  static constexpr int32_t kBatchEnd = -1;

  /// Ports from the tables (already checked): inputs bound to their slots in one storage
  /// block with the descriptors' defaults, outputs unbound.
  AGBaseScriptNode(ActionGraphInstance& graph, int32_t typeId, const ScriptPortTables& tables);
  /// Empties the held-output list and releases the inputs and their storage.
  ~AGBaseScriptNode() override;

  /// Index of the input whose descriptor name equals the name (any case), else -1.
  int32_t FindInput(const char* name) const;
  /// The same over the outputs.
  int32_t FindOutput(const char* name) const;
  /// The first word of the named input's member; 0 when not found (or a signal input).
  uint32_t GetInputWord(const char* name) const;
  /// The named input's three floats (fourth 0); zero when not found.
  void GetVectorInput(const char* name, float out[4]) const;
  /// The named input's member, or null.
  void* GetInputAddress(const char* name) const;
  /// While holding: appends a held entry; otherwise fires. Nothing for an unknown name.
  void SendOutputByName(const char* name, const AGValue& value);
  /// Holding already: appends a batch end; else starts holding and asks for reason 3.
  void HoldOutputs();
  /// Fires held entries up to the first batch end (asking for another reason 3 when more
  /// remain); holding ends once the list is empty.
  void FlushPendingOutputs();
  bool IsHolding() const { return holding_ != 0; }
  /// The current value of input i (signal inputs: a signal).
  AGValue InputAsValue(uint32_t input) const;
  /// The input descriptors (one per input).
  const ActionGraphInputDescriptor* InputDescriptors() const { return inputDescriptors_; }

  using ActionGraphNode::FireOutput;

  // The script bridge's view of the node.
  uint32_t InputCount() override { return describedInputs_; }
  const char* InputName(uint32_t port) override;
  uint32_t OutputCount() override { return outputCount; }
  const char* OutputName(uint32_t port) override;
  uint16_t& Flags() override { return stateFlags; }
  void AppendToUpdateList() override;
  void QueueDeferred() override;
  bool QueuesOutputs() override { return holding_ != 0; }
  void QueueOutput(int32_t port, const AGPortValue& value) override;
  void FireOutput(int32_t port, const AGPortValue& value) override;
  bool IsInputWritten(int32_t port) override;
  uint16_t InputRecordWord(int32_t port) override;
  bool IsOutputConnected(int32_t port) override;
  AGPortValue InputValue(int32_t port) override;
  uint32_t GraphOwnerId() override;

 protected:
  /// Calls a script node method of the object with the node as its argument (nothing
  /// without an object).
  void CallScriptMethod(ScriptObject* object, uint32_t method) const;

 private:
  struct HeldOutput {
    HeldOutput* next;
    uint32_t kind;
    uint32_t words[3];
    AGRCString* string;  ///< one reference held
    int32_t output;      ///< kBatchEnd: a batch ends here
  };

  void Append(int32_t output, const AGValue& value);
  /// Fires a value in its own kind (signal without a value); other kinds are dropped.
  void FireValue(uint32_t output, const AGValue& value);
  static void Free(HeldOutput* entry);

  uint32_t describedInputs_;
  const ActionGraphInputDescriptor* inputDescriptors_;
  const ActionGraphOutputDescriptor* outputDescriptors_;
  HeldOutput* pendingFirst_ = nullptr;
  HeldOutput* pendingLast_ = nullptr;
  uint8_t holding_ = 0;
  uint8_t* storage_ = nullptr;
  mutable uint32_t self_ = 0;  ///< the node's bridge word (the argument of script methods)
};

/// The held output value of a bridge port value (text copied into a new counted string).
AGValue ValueFromPort(const AGPortValue& value);

}  // namespace zyn
