/*
 * Manages a node's ports from construction to the running graph. Ports are first taken from a
 * shared pool, then bound to members and linked through pending connection lists.
 * FlattenConnections later turns those lists into contiguous runs and RelocatePorts moves the port
 * pointers, after which FireOutput can deliver. The state flags shared with the graph's passes
 * decide when a node starts, updates or takes a deferred turn.
 */
#include "game/actiongraph/ActionGraphNode.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <new>

#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/ActionGraphInstance.h"
#include "game/actiongraph/ActionGraphRuntime.h"

namespace zyn {

namespace {

constexpr uint8_t kUnboundPort = AGValue::kUnbound;
// Ports kept by ResizePortsKeep: the written mask has 32 bits.
constexpr uint32_t kMaxKeptPorts = 32;

// Taking and giving back must use the same rounded size, so both go through these helpers.
size_t InputBytes(uint32_t count) { return GraphPortPool::Rounded(sizeof(AGInputPort) * count); }
size_t OutputBytes(uint32_t count) { return GraphPortPool::Rounded(sizeof(AGOutputPort) * count); }

// Covers the half-open range from..to and leaves sourceOutput alone, which TakePorts clears
// itself.
void ResetInputs(AGInputPort* inputs, uint32_t from, uint32_t to) {
  for (uint32_t i = from; i < to; ++i) {
    inputs[i].sourceNode = 0;
    inputs[i].kindAndConnection = kUnboundPort;
    inputs[i].member = nullptr;
  }
}

void ResetOutputs(AGOutputPort* outputs, uint32_t from, uint32_t to) {
  for (uint32_t i = from; i < to; ++i) outputs[i].pending = nullptr;
}

}  // namespace

// A failed TakePorts is not reported here but through the graph's portsExhausted. The node then
// has zero ports, and the bind calls made by derived constructors leave the port table alone.
ActionGraphNode::ActionGraphNode(ActionGraphInstance& owner, int32_t /*typeId*/, uint32_t inputs_, uint32_t outputs_)
    : graph(&owner), nodeIndex(owner.nodeUnderConstruction) {
  TakePorts(inputs_, outputs_);
}

ActionGraphNode::~ActionGraphNode() { ReleaseInputs(); }

// Finds counted values through the port table, so a derived class gets its bound strings and
// variants released without code of its own. A string or variant member that was never bound is
// not covered.
void ActionGraphNode::ReleaseInputs() {
  for (uint32_t i = 0; i < inputCount; ++i) {
    void* member = inputs[i].member;
    if (member == nullptr) continue;
    if (inputs[i].Kind() == AGValue::kString) {
      AssignCounted(*static_cast<AGRCString**>(member), nullptr);
    } else if (inputs[i].Kind() == AGValue::kVariant) {
      static_cast<AGValue*>(member)->Release();
    }
  }
}

bool ActionGraphNode::TakePorts(uint32_t inputs_, uint32_t outputs_) {
  GraphPortPool& pool = graph->runtime.Pools().ports;
  // Cleared first, so any refusal below leaves a node with no ports rather than stale pointers.
  inputs = nullptr;
  outputs = nullptr;
  inputCount = 0;
  outputCount = 0;
  // Counts are 8-bit; the pool is bounded: either refusal refuses the whole graph.
  if (inputs_ > 0xFF || outputs_ > 0xFF) {
    graph->portsExhausted = true;
    return false;
  }
  void* in = pool.Take(InputBytes(inputs_));
  if (in == nullptr) {
    graph->portsExhausted = true;
    return false;
  }
  // Taken directly after the inputs; GiveBackPorts relies on the two arrays being adjacent.
  void* out = pool.Take(OutputBytes(outputs_));
  if (out == nullptr) {
    // Undoes the input half, so a refusal leaves nothing taken.
    pool.GiveBack(InputBytes(inputs_));
    graph->portsExhausted = true;
    return false;
  }
  inputs = static_cast<AGInputPort*>(in);
  outputs = static_cast<AGOutputPort*>(out);
  inputCount = static_cast<uint8_t>(inputs_);
  outputCount = static_cast<uint8_t>(outputs_);
  ResetInputs(inputs, 0, inputCount);
  for (uint32_t i = 0; i < inputCount; ++i) inputs[i].sourceOutput = 0;
  ResetOutputs(outputs, 0, outputCount);
  return true;
}

// Valid only while the outputs still hold pending lists, that is, before FlattenConnections has
// given those entries back.
void ActionGraphNode::ReturnPendingConnections() {
  EntryPool<PendingConnection>& pool = graph->runtime.Pools().pendingConnections;
  for (uint32_t o = 0; o < outputCount; ++o) {
    for (PendingConnection* entry = outputs[o].pending; entry != nullptr;) {
      PendingConnection* next = entry->next;
      pool.Give(entry);
      entry = next;
    }
    outputs[o].pending = nullptr;
  }
}

// Leaves the pointers and counts as they were, so the caller must follow with TakePorts. False
// means that the old arrays stay taken in the pool, not that a resize cannot go on.
bool ActionGraphNode::GiveBackPorts() {
  GraphPortPool& pool = graph->runtime.Pools().ports;
  if (inputs == nullptr) return true;
  // Only the last arrays taken can go back; others stay where they are, unused.
  const size_t bytes = InputBytes(inputCount) + OutputBytes(outputCount);
  // With 64 input bytes and 32 output bytes, the inputs must start 96 bytes before the end of what
  // is taken, and the outputs 64 bytes after the inputs.
  const bool last = reinterpret_cast<uint8_t*>(inputs) + bytes == pool.Start() + pool.Taken() &&
                    reinterpret_cast<uint8_t*>(outputs) == reinterpret_cast<uint8_t*>(inputs) + InputBytes(inputCount);
  if (last) pool.GiveBack(bytes);
  return last;
}

// Starts over: bindings, sources and pending links made so far are gone, so this belongs before
// them. Use ResizePortsKeep to carry them across.
bool ActionGraphNode::ResizePorts(uint32_t inputs_, uint32_t outputs_) {
  ReturnPendingConnections();
  GiveBackPorts();
  return TakePorts(inputs_, outputs_);
}

bool ActionGraphNode::ResizePortsKeep(uint32_t inputs_, uint32_t outputs_) {
  // Going from 4 inputs to 6 keeps 4 and leaves the last two unbound; going from 6 to 4 also keeps
  // 4.
  const uint32_t keepIn = std::min({static_cast<uint32_t>(inputCount), inputs_, kMaxKeptPorts});
  const uint32_t keepOut = std::min({static_cast<uint32_t>(outputCount), outputs_, kMaxKeptPorts});
  AGInputPort keptIn[kMaxKeptPorts];
  AGOutputPort keptOut[kMaxKeptPorts];
  // Copied to the stack because TakePorts may hand out the same memory again and reset it.
  if (keepIn != 0) memcpy(keptIn, inputs, sizeof(AGInputPort) * keepIn);
  if (keepOut != 0) memcpy(keptOut, outputs, sizeof(AGOutputPort) * keepOut);
  // The kept outputs keep their pending lists; the others go back to the pool.
  EntryPool<PendingConnection>& entries = graph->runtime.Pools().pendingConnections;
  // Only outputs beyond the kept ones are emptied here; kept lists travel with the copied ports,
  // as just their head pointers move.
  for (uint32_t o = keepOut; o < outputCount; ++o) {
    for (PendingConnection* entry = outputs[o].pending; entry != nullptr;) {
      PendingConnection* next = entry->next;
      entries.Give(entry);
      entry = next;
    }
  }
  GiveBackPorts();
  if (!TakePorts(inputs_, outputs_)) return false;
  if (keepIn != 0) memcpy(inputs, keptIn, sizeof(AGInputPort) * keepIn);
  if (keepOut != 0) memcpy(outputs, keptOut, sizeof(AGOutputPort) * keepOut);
  return true;
}

void ActionGraphNode::SendOutput(uint32_t output, const void* value, uint32_t kind) { FireOutput(output, value, kind); }

void ActionGraphNode::BindInput(uint32_t index, void* member, uint32_t kind) {
  // Marked before the range check, so a position bound to a port the node lacks still flags both
  // node and graph.
  if (kind == AGValue::kPosition) {
    stateFlags |= kHoldsPositions;
    graph->flags |= ActionGraphInstance::kHoldsPositions;
  }
  if (index >= inputCount) return;
  AGInputPort& port = inputs[index];
  // Replaces only the kind bits, so a connection recorded earlier by SetInputSource survives a
  // later bind.
  port.kindAndConnection = static_cast<uint8_t>((port.kindAndConnection & ~AGInputPort::kKindMask) |
                                                (kind & AGInputPort::kKindMask));
  port.member = member;
}

void ActionGraphNode::BindSignalInput(uint32_t index) { BindInput(index, nullptr, AGValue::kSignal); }

// The value must already be constructed, since it is assigned to; BindInputFromValue constructs
// one first.
void ActionGraphNode::BindVariantInput(uint32_t index, AGValue* value) {
  *value = AGValue::Int(0);
  BindInput(index, value, AGValue::kVariant);
}

// As in the other typed binds, the default is written whether or not the index is in range, so the
// member is initialised even without a port.
void ActionGraphNode::BindBoolInput(uint32_t index, uint8_t* member, bool initial) {
  *member = initial ? 1 : 0;
  BindInput(index, member, AGValue::kBool);
}

void ActionGraphNode::BindIntInput(uint32_t index, int32_t* member, int32_t initial) {
  *member = initial;
  BindInput(index, member, AGValue::kInt);
}

void ActionGraphNode::BindFloatInput(uint32_t index, float* member, float initial) {
  *member = initial;
  BindInput(index, member, AGValue::kFloat);
}

void ActionGraphNode::BindUnsignedInput(uint32_t index, uint32_t* member, uint32_t initial) {
  *member = initial;
  BindInput(index, member, AGValue::kUnsigned);
}

void ActionGraphNode::BindVectorInput(uint32_t index, float* member, float x, float y, float z) {
  member[0] = x;
  member[1] = y;
  member[2] = z;
  BindInput(index, member, AGValue::kVector);
}

void ActionGraphNode::BindPositionInput(uint32_t index, float* member, float x, float y, float z) {
  member[0] = x;
  member[1] = y;
  member[2] = z;
  BindInput(index, member, AGValue::kPosition);
}

// The member must be null or hold a valid reference on entry, because AssignCounted replaces what
// is there.
void ActionGraphNode::BindStringInput(uint32_t index, AGRCString** member, const char* text) {
  AssignCounted(*member, AGRCString::Create(text));
  BindInput(index, member, AGValue::kString);
}

// The storage must suit the kind: a whole AGValue for a variant, three floats for a vector or
// position, a pointer for a string.
void ActionGraphNode::BindInputFromValue(uint32_t index, void* storage, const AGValue& initial) {
  switch (initial.kind) {
    case AGValue::kVariant: {
      // The storage is raw member memory: a fresh value, not an assignment over old bytes.
      auto* value = new (storage) AGValue();
      BindVariantInput(index, value);
      return;
    }
    case AGValue::kSignal: BindSignalInput(index); return;
    // Looks at the low byte only, so a word of 0x100 binds false.
    case AGValue::kBool: BindBoolInput(index, static_cast<uint8_t*>(storage), (initial.words[0] & 0xFF) != 0); return;
    case AGValue::kInt: BindIntInput(index, static_cast<int32_t*>(storage), initial.AsInt()); return;
    case AGValue::kFloat: BindFloatInput(index, static_cast<float*>(storage), initial.AsFloat()); return;
    case AGValue::kUnsigned: BindUnsignedInput(index, static_cast<uint32_t*>(storage), initial.words[0]); return;
    case AGValue::kVector:
    case AGValue::kPosition: {
      auto* member = static_cast<float*>(storage);
      member[0] = initial.AsFloat(0);
      member[1] = initial.AsFloat(1);
      member[2] = initial.AsFloat(2);
      // Passing the kind through keeps positions distinct from vectors, and that is what gets them
      // shifted with the world origin.
      BindInput(index, member, initial.kind);
      return;
    }
    case AGValue::kString: {
      auto** holder = static_cast<AGRCString**>(storage);
      *holder = nullptr;
      // A new string is made from the text, so the node does not share the initial value's string
      // object.
      const char* text = initial.string != nullptr ? initial.string->Text() : nullptr;
      BindStringInput(index, holder, text);
      return;
    }
    default: return;  // unbound binds nothing
  }
}

void ActionGraphNode::AddConnection(uint32_t output, uint16_t targetNode, uint16_t targetInput) {
  if (output >= outputCount) return;
  PendingConnection* entry = graph->runtime.Pools().pendingConnections.Take();
  entry->targetNode = targetNode;
  entry->targetInput = targetInput;
  entry->next = nullptr;
  // Appended, so connections fire in the order the links were made.
  PendingConnection** link = &outputs[output].pending;
  while (*link != nullptr) link = &(*link)->next;
  *link = entry;
}

// An input remembers one source. When two outputs feed it, the later link overwrites the earlier
// here, although both connections still deliver; start ordering then sees only the last one.
void ActionGraphNode::SetInputSource(uint32_t input, uint16_t sourceNode, uint8_t sourceOutput) {
  if (input >= inputCount) return;
  inputs[input].sourceNode = sourceNode;
  inputs[input].sourceOutput = sourceOutput;
  inputs[input].kindAndConnection |= AGInputPort::kConnected;
}

// The two results are written only when it returns true.
bool ActionGraphNode::GetInputSource(uint32_t input, uint16_t* sourceNode, uint8_t* sourceOutput) const {
  if (input >= inputCount || !inputs[input].IsConnected()) return false;
  *sourceNode = inputs[input].sourceNode;
  *sourceOutput = inputs[input].sourceOutput;
  return true;
}

void ActionGraphNode::FireOutput(uint32_t output, const void* value, uint32_t kind) {
  // Factories must not send: until the graph is built, outputs hold pending lists.
  if (output >= outputCount || !graph->built) return;
  // An output without links has a null run and must stop here, because Deliver reads at least one
  // connection.
  if (const AGConnection* connections = outputs[output].connections) graph->Deliver(connections, value, kind);
}

void ActionGraphNode::FireVectorOutput(uint32_t output, const float* vector) {
  // The caller may pass one of its own bound members, and a connection back to this node could
  // overwrite it halfway through the run; the copy gives every target the same vector.
  const float copy[3] = {vector[0], vector[1], vector[2]};
  SendOutput(output, copy, AGValue::kVector);
}

void ActionGraphNode::StartUpdates() {
  // The entry is still in the update list, so taking back the departure is enough; appending would
  // make the node update twice per pass.
  if ((stateFlags & kLeavingUpdates) != 0) {
    stateFlags = static_cast<uint16_t>((stateFlags & ~kLeavingUpdates) | kUpdating);
    return;
  }
  if ((stateFlags & kUpdating) != 0) return;
  stateFlags |= kUpdating;
  graph->AppendUpdate(*this);
}

// The entry stays linked until RunUpdateList meets the flag, and the node gets no update
// activation from it in the meantime.
void ActionGraphNode::StopUpdates() {
  if ((stateFlags & kUpdating) == 0) return;
  stateFlags = static_cast<uint16_t>((stateFlags & ~kUpdating) | kLeavingUpdates);
}

// One entry is enough however often a node asks before its deferred turn.
void ActionGraphNode::RequestDeferred() {
  if ((stateFlags & kDeferredQueued) != 0) return;
  stateFlags |= kDeferredQueued;
  graph->AppendDeferred(*this);
}

uint32_t ActionGraphNode::GetOwnerInstanceId() const { return graph->ownerInstanceId; }
int32_t ActionGraphNode::GetOwnerUnitId() const { return graph->ownerUnitId; }
Instance* ActionGraphNode::GetOwnerInstance() const { return GetInstance(graph->ownerHandle); }
// Works as an OR because the low 16 bits of baseUid are zero: owner 0x1234 with flags 0x0001 and
// node 5 gives 0x0000123400010005.
uint64_t ActionGraphNode::GetPersistentKey() const { return graph->baseUid | nodeIndex; }

uint32_t ActionGraphNode::GetInstanceIdOrOwner(uint32_t id, bool useOwner) const {
  if (id != 0) return id;
  return useOwner ? graph->ownerInstanceId : 0;
}

// An unset reference means the graph's owner. changed becomes true only when a lookup refilled the
// cache, so it stays false both on a cache hit and on failure.
Instance* ActionGraphNode::ResolveInstanceRef(AGInstanceRef& ref, bool* changed) const {
  *changed = false;
  const uint32_t wanted = ref.introId != 0 ? ref.introId : graph->ownerInstanceId;
  // The id is compared as well, since the cached handle may resolve to an instance other than the
  // one now wanted.
  if (Instance* cached = GetInstance(ref.cached); cached != nullptr && cached->uniqueId == wanted) return cached;
  Instance* found = FindInstanceByIntroID(wanted);
  if (found == nullptr) return nullptr;
  ref.cached = found->handle;
  *changed = true;
  return found;
}

// Unlike ResolveInstanceRef, this does not fall back to the owner.
Instance* ActionGraphNode::ResolveInstanceRefIfSet(AGInstanceRef& ref, bool* changed) const {
  if (ref.introId == 0) {
    *changed = false;
    return nullptr;
  }
  return ResolveInstanceRef(ref, changed);
}

bool ActionGraphNode::AreSourcesStarted() {
  // Once set, the answer is final and the inputs are not scanned again.
  if ((stateFlags & kSourcesReady) != 0) return true;
  for (uint32_t i = 0; i < inputCount; ++i) {
    if (!inputs[i].IsConnected()) continue;
    const ActionGraphNode* source = graph->NodeAt(inputs[i].sourceNode);
    // A source index that resolves to no node does not hold this one back.
    if (source != nullptr && (source->stateFlags & kStarted) == 0) return false;
  }
  stateFlags |= kSourcesReady;
  return true;
}

void ActionGraphNode::QueueUnstartedSources() {
  // Each pass pushes to the front, so start-first sources (second pass) come out first.
  for (const bool startFirst : {false, true}) {
    // Within one pass the order is reversed: with equal sources on inputs 0 and 1, the source of
    // input 1 is pushed last and starts first.
    for (uint32_t i = 0; i < inputCount; ++i) {
      if (!inputs[i].IsConnected()) continue;
      const ActionGraphNode* source = graph->NodeAt(inputs[i].sourceNode);
      if (source == nullptr || (source->stateFlags & kStarted) != 0) continue;
      if (((source->stateFlags & kStartFirst) != 0) != startFirst) continue;
      graph->Schedule(0, inputs[i].sourceNode, 0, true);
    }
  }
  // Set although the sources have not started yet, which is what ends a cycle. If A and B feed
  // each other, A queues B, B queues A, and A then counts as ready and starts, followed by B.
  stateFlags |= kSourcesReady;
}

void ActionGraphNode::ShiftPositions(const float* shift) {
  if ((stateFlags & kHoldsPositions) == 0) return;
  for (uint32_t i = 0; i < inputCount; ++i) {
    void* member = inputs[i].member;
    if (member == nullptr) continue;
    if (inputs[i].Kind() == AGValue::kPosition) {
      auto* position = static_cast<float*>(member);
      for (int axis = 0; axis < 3; ++axis) position[axis] += shift[axis];
    } else if (inputs[i].Kind() == AGValue::kVariant) {
      auto* value = static_cast<AGValue*>(member);
      // A variant's kind can change with each value written, so it is tested at the time of the
      // shift.
      if (value->kind != AGValue::kPosition) continue;
      for (uint32_t axis = 0; axis < 3; ++axis) value->SetFloat(axis, value->AsFloat(axis) + shift[axis]);
    }
  }
}

// The cursor must have room for every pending connection of this node. The returned position is
// where the next node's connections can begin, so one area serves many nodes in turn.
AGConnection* ActionGraphNode::FlattenConnections(AGConnection* cursor) {
  EntryPool<PendingConnection>& pool = graph->runtime.Pools().pendingConnections;
  for (uint32_t o = 0; o < outputCount; ++o) {
    PendingConnection* entry = outputs[o].pending;
    if (entry == nullptr) {
      outputs[o].connections = nullptr;
      continue;
    }
    outputs[o].connections = cursor;
    while (entry != nullptr) {
      PendingConnection* next = entry->next;
      cursor->targetNode = entry->targetNode;
      cursor->targetInput = static_cast<uint8_t>(entry->targetInput);
      // Three links produce the flags 0, 0 and kLast; the mark stands in for a stored count and is
      // where Deliver stops.
      cursor->flags = next == nullptr ? AGConnection::kLast : 0;
      ++cursor;
      pool.Give(entry);
      entry = next;
    }
  }
  return cursor;
}

// The offset is in bytes and is applied to the two array pointers alone. The port contents must be
// moved by the caller, and the member and connection pointers inside them are not adjusted.
void ActionGraphNode::RelocatePorts(intptr_t offset) {
  if (inputs != nullptr) inputs = reinterpret_cast<AGInputPort*>(reinterpret_cast<uint8_t*>(inputs) + offset);
  if (outputs != nullptr) outputs = reinterpret_cast<AGOutputPort*>(reinterpret_cast<uint8_t*>(outputs) + offset);
}

}  // namespace zyn
