#pragma once
// The base of every action-graph node: a fixed set of input ports, each bound to a member of
// the node, and a fixed set of outputs, each with a run of connections to inputs of other
// nodes of the same graph instance. Sending a value converts it into every connected input's
// member, marks the input written and queues the receiving node.
//
//   class AddNode final : public zyn::ActionGraphNode {
//    public:
//     AddNode(zyn::ActionGraphInstance& graph) : ActionGraphNode(graph, kType, 2, 1) {
//       BindIntInput(0, &a_, 0);
//       BindIntInput(1, &b_, 0);
//     }
//     void Activate(uint32_t reason, uintptr_t) override {
//       if (reason == zyn::kActivateInputWritten) { int32_t sum = a_ + b_; FireOutput(0, &sum, zyn::AGValue::kInt); }
//     }
//   };
//
// Nodes live in their graph's node block and are ended by their destructor in place. The base
// destructor releases the strings of every bound string and variant input.

#include <cstdint>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/instance/Instance.h"

namespace zyn {

class ActionGraphInstance;
struct PendingConnection;

/// Activation reasons.
inline constexpr uint32_t kActivateStart = 0;
inline constexpr uint32_t kActivateUpdate = 1;
inline constexpr uint32_t kActivateInputWritten = 2;
inline constexpr uint32_t kActivateDeferred = 3;
inline constexpr uint32_t kActivateInstanceBorn = 5;
/// A value another station wrote into the node of the same persistent key; the argument
/// points at an AGNetSyncArgument.
inline constexpr uint32_t kActivateNetSync = 6;

/// What the network layer hands with a net-sync activation: the graph instance of the
/// replicated object that carried the value, and the value's 32-bit word.
struct AGNetSyncArgument {
  ActionGraphInstance* graph;
  uint32_t value;
};

/// One input: its source (when connected), its kind and the member it writes.
struct AGInputPort {
  static constexpr uint8_t kKindMask = 0x0F;
  static constexpr uint8_t kConnected = 0x10;

  uint16_t sourceNode;
  uint8_t sourceOutput;
  uint8_t kindAndConnection;  ///< low 4 bits: value kind; kConnected: a source is recorded
  void* member;               ///< null for signal and unbound inputs

  uint32_t Kind() const { return kindAndConnection & kKindMask; }
  bool IsConnected() const { return (kindAndConnection & kConnected) != 0; }
};

/// One connection of an output; an output's connections are consecutive, the last flagged.
struct AGConnection {
  static constexpr uint8_t kLast = 0xF0;

  uint16_t targetNode;
  uint8_t targetInput;
  uint8_t flags;  ///< bits 4-7 non-zero: last connection of the output
};
static_assert(sizeof(AGConnection) == 4);

/// An output: while the graph is built, its list of pending connections; after, its first
/// connection (null: none).
union AGOutputPort {
  PendingConnection* pending;
  AGConnection* connections;
};

/// An instance named by intro id (0: the graph's owner), with the handle found last.
struct AGInstanceRef {
  uint32_t introId = 0;
  InstanceHandle cached = {0, 0};
};

class ActionGraphNode {
 public:
  /// State flag bits.
  static constexpr uint16_t kLeavingUpdates = 0x0002;
  static constexpr uint16_t kUpdating = 0x0004;
  static constexpr uint16_t kScheduled = 0x0008;
  static constexpr uint16_t kDeferredQueued = 0x0010;
  static constexpr uint16_t kActivationDone = 0x0020;
  static constexpr uint16_t kSubGraphNode = 0x0040;
  static constexpr uint16_t kHoldsPositions = 0x0080;
  static constexpr uint16_t kStarted = 0x0100;
  static constexpr uint16_t kSourcesReady = 0x0200;
  static constexpr uint16_t kStartFirst = 0x0400;

  /// Takes the node's index from the graph's node under construction and its port arrays from
  /// the graph port pool (all inputs unbound, all outputs empty). The type id is not kept.
  ActionGraphNode(ActionGraphInstance& graph, int32_t typeId, uint32_t inputCount, uint32_t outputCount);
  ActionGraphNode(const ActionGraphNode&) = delete;
  ActionGraphNode& operator=(const ActionGraphNode&) = delete;
  virtual ~ActionGraphNode();

  /// The node's behaviour for a reason (start, update, input written, deferred, ...).
  virtual void Activate(uint32_t reason, uintptr_t argument) = 0;
  /// The overridable send; the base forwards to FireOutput.
  virtual void SendOutput(uint32_t output, const void* value, uint32_t kind);

  // Bind calls: store the initial value, then (index below the input count) make the input
  // write into the member with the kind. An index beyond the inputs only initialises.
  void BindInput(uint32_t index, void* member, uint32_t kind);
  void BindSignalInput(uint32_t index);
  void BindVariantInput(uint32_t index, AGValue* value);
  void BindBoolInput(uint32_t index, uint8_t* member, bool initial);
  void BindIntInput(uint32_t index, int32_t* member, int32_t initial);
  void BindFloatInput(uint32_t index, float* member, float initial);
  void BindUnsignedInput(uint32_t index, uint32_t* member, uint32_t initial);
  void BindVectorInput(uint32_t index, float* member, float x, float y, float z);
  /// Also marks the node and its graph as holding positions.
  void BindPositionInput(uint32_t index, float* member, float x, float y, float z);
  void BindStringInput(uint32_t index, AGRCString** member, const char* text);
  /// Binds with the kind and value of `initial` (variant: a variant of int 0; unbound: nothing).
  void BindInputFromValue(uint32_t index, void* storage, const AGValue& initial);

  /// Gives the port arrays back to the pool (when they are the last ones taken; else they stay
  /// unused) and takes new empty ones. Only while the node is under construction; false when
  /// the pool is full (the graph is then refused).
  bool ResizePorts(uint32_t inputCount, uint32_t outputCount);
  /// As ResizePorts, keeping the first min(old, new, 32) inputs and outputs.
  bool ResizePortsKeep(uint32_t inputCount, uint32_t outputCount);
  /// Appends a pending connection to the output (ignored out of range).
  void AddConnection(uint32_t output, uint16_t targetNode, uint16_t targetInput);
  /// Records the source of an input and marks it connected.
  void SetInputSource(uint32_t input, uint16_t sourceNode, uint8_t sourceOutput);
  /// The recorded source of an input; false when none.
  bool GetInputSource(uint32_t input, uint16_t* sourceNode, uint8_t* sourceOutput) const;

  /// Sends the value to every connection of the output (nothing out of range or unconnected).
  void FireOutput(uint32_t output, const void* value, uint32_t kind);
  /// Sends x, y and z of a vector as kind vector.
  void FireVectorOutput(uint32_t output, const float* vector);
  /// Puts the node on its graph's update list (once).
  void StartUpdates();
  /// Takes the node off the update list at the next update pass.
  void StopUpdates();
  /// Queues one deferred activation unless one is queued.
  void RequestDeferred();

  uint32_t GetOwnerInstanceId() const;
  int32_t GetOwnerUnitId() const;
  /// The graph's owner instance while its handle is live, or null.
  Instance* GetOwnerInstance() const;
  /// The node's identity, the same on every station: the graph's base uid ORed with the node index.
  uint64_t GetPersistentKey() const;
  /// The id when not 0; else the owner's id with `useOwner`, else 0.
  uint32_t GetInstanceIdOrOwner(uint32_t id, bool useOwner) const;
  /// The instance the ref names (0: the owner): the cached handle while it still names it,
  /// else a lookup by intro id that refreshes the cache and sets `changed`; null when gone.
  Instance* ResolveInstanceRef(AGInstanceRef& ref, bool* changed) const;
  /// As ResolveInstanceRef, but an id of 0 gives null.
  Instance* ResolveInstanceRefIfSet(AGInstanceRef& ref, bool* changed) const;

  /// True when every connected input's source is started (then remembered).
  bool AreSourcesStarted();
  /// Queues the unstarted sources at the front of the input queue, start-first ones first.
  void QueueUnstartedSources();
  /// Adds the shift to every position input and every variant input holding a position.
  void ShiftPositions(const float* shift);

  /// Turns the pending connection lists into consecutive records from `cursor` on; returns
  /// where the next node's records go.
  AGConnection* FlattenConnections(AGConnection* cursor);
  /// Moves the port arrays by `offset` bytes (into the instance's copy of the pool).
  void RelocatePorts(intptr_t offset);
  /// Gives every pending connection of the outputs back to the pool.
  void ReturnPendingConnections();

  AGInputPort* inputs = nullptr;
  AGOutputPort* outputs = nullptr;
  ActionGraphInstance* graph = nullptr;
  uint16_t stateFlags = 0;
  uint16_t pendingInputs = 0;
  uint32_t writtenInputs = 0;
  uint16_t nodeIndex = 0;
  uint8_t inputCount = 0;
  uint8_t outputCount = 0;

 private:
  bool TakePorts(uint32_t inputCount, uint32_t outputCount);
  bool GiveBackPorts();
  void ReleaseInputs();
};

/// Converts a sent value into an input's member (destination kind signal: true, nothing
/// written); false when nothing was written. A string that cannot be made stores null.
bool ConvertAGValue(const void* source, uint32_t sourceKind, void* destination, uint32_t destinationKind);

}  // namespace zyn
