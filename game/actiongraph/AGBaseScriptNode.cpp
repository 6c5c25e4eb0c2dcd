/*
 * Builds a graph node whose ports come from descriptor tables and passes values between those
 * ports and a script. CheckScriptPortTables has to accept the tables before the constructor runs,
 * because the constructor and the name lookups read the descriptors without checking them. Input
 * values live in one storage block owned by the node, and the name-based getters and InputValue
 * read them through InputAsValue. Outputs leave through FireValue, either at once or from a linked
 * queue that HoldOutputs opens and FlushPendingOutputs drains batch by batch.
 */
#include "game/actiongraph/AGBaseScriptNode.h"

#include <strings.h>

#include <cstring>
#include <new>

#include "engine/core/log/Log.h"
#include "engine/script/natives/events/GameEvents.h"
#include "game/actiongraph/ActionGraphInstance.h"
#include "game/actiongraph/GraphValue.h"

namespace zyn {

namespace {

// Port counts are 8-bit in the node.
constexpr uint32_t kMaxScriptPorts = 0xFF;
// Every input slot of the storage block starts on this boundary (strings and variants hold
// pointers).
constexpr size_t kSlotAlign = alignof(AGValue);

// The default of a descriptor as the input binds it: a variant-int code binds a variant.
AGValue DefaultOf(const ActionGraphInputDescriptor& descriptor, const GraphDataBlock& block) {
  AGValue value;
  // Returning before MakeGraphValue leaves the descriptor's value unread, and the variant kind
  // makes SlotBytes reserve room for a whole AGValue.
  if (descriptor.typeCode == kGraphTypeVariantInt) return value;  // kind kVariant
  MakeGraphValue(descriptor.typeCode, descriptor.value, value, nullptr, block);
  return value;
}

// The constructor measures and places slots with this same function, so a size changed here stays
// consistent between its two passes. InputAsValue and the destructor rely on the same layouts: a
// string slot holds one counted pointer, a vector slot three floats.
size_t SlotBytes(uint32_t kind) {
  switch (kind) {
    case AGValue::kSignal: return 0;
    case AGValue::kVariant: return sizeof(AGValue);
    case AGValue::kString: return sizeof(AGRCString*);
    case AGValue::kVector:
    case AGValue::kPosition: return 3 * sizeof(float);
    default: return sizeof(uint32_t);
  }
}

// Rounds up to a multiple of kSlotAlign, which works because an alignment is a power of two. With
// an alignment of 8, a 12-byte vector takes (12 + 7) & ~7 = 16 bytes, and a signal's 0 stays 0.
size_t AlignUp(size_t bytes) { return (bytes + kSlotAlign - 1) & ~(kSlotAlign - 1); }

}  // namespace

bool CheckScriptPortTables(const ScriptPortTables& tables, const GraphDataBlock& block) {
  const char* fault = nullptr;
  // The extra inputs share the 255 limit with the described ones: with 2 extra, at most 253 may be
  // described. Comparing against the difference avoids a sum that could wrap for a huge
  // inputCount.
  if (tables.inputCount > kMaxScriptPorts - tables.extraInputs || tables.outputCount > kMaxScriptPorts) {
    fault = "more than 255 inputs or outputs";
  } else if (tables.inputCount != 0 &&
             !block.HoldsRecord(tables.inputs, sizeof(ActionGraphInputDescriptor) * tables.inputCount)) {
    fault = "input descriptors outside the block";
  } else if (tables.outputCount != 0 &&
             !block.HoldsRecord(tables.outputs, sizeof(ActionGraphOutputDescriptor) * tables.outputCount)) {
    fault = "output descriptors outside the block";
  } else {
    // Names are looked at only once both descriptor arrays are known to lie in the block, since
    // reading inputs[i].name is itself a read of the array.
    for (uint32_t i = 0; i < tables.inputCount && fault == nullptr; ++i)
      if (!block.HoldsText(tables.inputs[i].name.Get())) fault = "an input name outside the block";
    for (uint32_t i = 0; i < tables.outputCount && fault == nullptr; ++i)
      if (!block.HoldsText(tables.outputs[i].name.Get())) fault = "an output name outside the block";
  }
  if (fault == nullptr) return true;
  Log("Action graph: a script node is not built: %s (%u inputs, %u outputs)\n", fault, tables.inputCount,
      tables.outputCount);
  return false;
}

// Works in two passes over the described inputs: the first adds up slot sizes, the second binds
// each input to its slot with its default. A bool, a string and a vector need 8 + 8 + 16 = 32
// bytes at 8-byte alignment. The descriptor pointers are kept, not copied, so the tables must
// outlive the node. Extra inputs get no slot here.
AGBaseScriptNode::AGBaseScriptNode(ActionGraphInstance& graph, int32_t typeId, const ScriptPortTables& tables)
    : ActionGraphNode(graph, typeId, tables.inputCount + tables.extraInputs, tables.outputCount),
      describedInputs_(tables.inputCount),
      inputDescriptors_(tables.inputs),
      outputDescriptors_(tables.outputs) {
  const GraphDataBlock& block = graph.blockUnderConstruction;
  size_t total = 0;
  for (uint32_t i = 0; i < tables.inputCount; ++i) {
    AGValue initial = DefaultOf(tables.inputs[i], block);
    total += AlignUp(SlotBytes(initial.kind));
    initial.Release();
  }
  if (total != 0) storage_ = static_cast<uint8_t*>(::operator new(total));
  size_t at = 0;
  for (uint32_t i = 0; i < tables.inputCount; ++i) {
    AGValue initial = DefaultOf(tables.inputs[i], block);
    // A signal takes no bytes, so the offset does not advance past it, and with signals alone
    // there is no block and the address is null.
    BindInputFromValue(i, storage_ != nullptr ? storage_ + at : nullptr, initial);
    at += AlignUp(SlotBytes(initial.kind));
    initial.Release();
  }
}

AGBaseScriptNode::~AGBaseScriptNode() {
  // Outputs still queued are freed without being sent.
  while (pendingFirst_ != nullptr) {
    HeldOutput* entry = pendingFirst_;
    pendingFirst_ = entry->next;
    Free(entry);
  }
  // The members live in the storage block: released and unbound here, before the block goes,
  // so the base finds nothing left to release.
  for (uint32_t i = 0; i < inputCount; ++i) {
    void* member = inputs[i].member;
    if (member == nullptr) continue;
    if (inputs[i].Kind() == AGValue::kString) AssignCounted(*static_cast<AGRCString**>(member), nullptr);
    else if (inputs[i].Kind() == AGValue::kVariant) static_cast<AGValue*>(member)->Release();
    inputs[i].member = nullptr;
  }
  ::operator delete(storage_);
}

// Matching ignores case and the first of several equal names wins. The search stops at
// describedInputs_ because extra inputs have no descriptor, so they cannot be found by name.
int32_t AGBaseScriptNode::FindInput(const char* name) const {
  if (name == nullptr) return -1;
  for (uint32_t i = 0; i < describedInputs_; ++i)
    if (strcasecmp(inputDescriptors_[i].name.Get(), name) == 0) return static_cast<int32_t>(i);
  return -1;
}

int32_t AGBaseScriptNode::FindOutput(const char* name) const {
  if (name == nullptr) return -1;
  for (uint32_t i = 0; i < outputCount; ++i)
    if (strcasecmp(outputDescriptors_[i].name.Get(), name) == 0) return static_cast<int32_t>(i);
  return -1;
}

void* AGBaseScriptNode::GetInputAddress(const char* name) const {
  const int32_t input = FindInput(name);
  return input >= 0 ? inputs[input].member : nullptr;
}

// Gives raw bits, not a converted number: a float input of 1.0 returns 0x3F800000, a vector only
// its first component, a string the 32-bit address of its counted string. An unknown name or
// unbound input also gives 0, so callers cannot tell that from a stored zero.
uint32_t AGBaseScriptNode::GetInputWord(const char* name) const {
  const int32_t input = FindInput(name);
  if (input < 0 || inputs[input].member == nullptr) return 0;
  const AGValue value = InputAsValue(static_cast<uint32_t>(input));
  return value.kind == AGValue::kString ? Ptr32<AGRCString>(value.string).Word() : value.words[0];
}

// The fourth component stays 0 whatever the input holds, and a missing or unbound input leaves all
// four at 0.
void AGBaseScriptNode::GetVectorInput(const char* name, float out[4]) const {
  out[0] = out[1] = out[2] = out[3] = 0.0f;
  const int32_t input = FindInput(name);
  if (input < 0 || inputs[input].member == nullptr) return;
  const AGValue value = InputAsValue(static_cast<uint32_t>(input));
  for (uint32_t i = 0; i < 3; ++i) out[i] = value.AsFloat(i);
}

AGValue AGBaseScriptNode::InputAsValue(uint32_t input) const {
  AGValue value;
  if (input >= inputCount) return value;
  const AGInputPort& port = inputs[input];
  const void* member = port.member;
  value.kind = port.Kind();
  switch (value.kind) {
    case AGValue::kSignal:
    case AGValue::kUnbound: value.kind = AGValue::kSignal; break;
    // A variant is unwrapped to the kind it currently holds, so callers see a string or number
    // where the port itself says variant.
    case AGValue::kVariant: {
      const auto* held = static_cast<const AGValue*>(member);
      value.kind = held->kind;
      memcpy(value.words, held->words, sizeof value.words);
      value.string = held->string;
      break;
    }
    case AGValue::kString: value.string = *static_cast<AGRCString* const*>(member); break;
    // A bool is read as a single byte; copying a full word would let the slot's other bytes into
    // the value.
    case AGValue::kBool: value.words[0] = *static_cast<const uint8_t*>(member); break;
    case AGValue::kVector:
    case AGValue::kPosition: memcpy(value.words, member, sizeof value.words); break;
    default: memcpy(value.words, member, sizeof(uint32_t)); break;
  }
  return value;  // borrows the string: the caller takes no reference
}

void AGBaseScriptNode::Append(int32_t output, const AGValue& value) {
  auto* entry = new HeldOutput{nullptr, value.kind, {value.words[0], value.words[1], value.words[2]}, nullptr, output};
  // The entry starts with a null string and takes its own reference here, so the caller may
  // release its value straight after queuing, as QueueOutput does.
  AssignCounted(entry->string, value.string);
  if (pendingLast_ != nullptr) pendingLast_->next = entry;
  else pendingFirst_ = entry;
  pendingLast_ = entry;
}

// The entry must already be unlinked from the queue, as nothing here repairs the links.
void AGBaseScriptNode::Free(HeldOutput* entry) {
  AssignCounted(entry->string, nullptr);
  delete entry;
}

void AGBaseScriptNode::SendOutputByName(const char* name, const AGValue& value) {
  const int32_t output = FindOutput(name);
  if (output < 0) return;
  // While a hold is open the value joins the queue's tail, keeping the order in which the script
  // sent its outputs.
  if (holding_ != 0) {
    Append(output, value);
    return;
  }
  FireValue(static_cast<uint32_t>(output), value);
}

// The first call opens a hold and asks for a deferred activation; later calls during the hold only
// add a batch marker. Hold, A, Hold, B queues A, marker, B: the first flush sends A and requests
// another activation, the second sends B and ends the hold.
void AGBaseScriptNode::HoldOutputs() {
  if (holding_ != 0) {
    Append(kBatchEnd, AGValue());
    return;
  }
  holding_ = 1;
  RequestDeferred();
}

void AGBaseScriptNode::FireValue(uint32_t output, const AGValue& entry) {
  switch (entry.kind) {
    case AGValue::kSignal: ActionGraphNode::FireOutput(output, nullptr, AGValue::kSignal); return;
    case AGValue::kBool: {
      // Only the low byte counts, and it is reduced to 0 or 1: 2 is sent as 1, while 0x100 is sent
      // as 0.
      const uint8_t byte = (entry.words[0] & 0xFF) != 0 ? 1 : 0;
      ActionGraphNode::FireOutput(output, &byte, AGValue::kBool);
      return;
    }
    case AGValue::kInt:
    case AGValue::kFloat:
    case AGValue::kUnsigned:
    case AGValue::kVector:
    case AGValue::kPosition: ActionGraphNode::FireOutput(output, entry.words, entry.kind); return;
    case AGValue::kString: ActionGraphNode::FireOutput(output, &entry.string, AGValue::kString); return;
    default: return;  // kinds a script does not send are dropped
  }
}

void AGBaseScriptNode::FlushPendingOutputs() {
  while (pendingFirst_ != nullptr) {
    HeldOutput* entry = pendingFirst_;
    // The entry is unlinked, and the tail cleared if it was the last, before anything fires. An
    // activation that queues more output on this node then appends to a valid list rather than to
    // an entry about to be freed.
    pendingFirst_ = entry->next;
    if (pendingFirst_ == nullptr) pendingLast_ = nullptr;
    if (entry->output != kBatchEnd) {
      AGValue value;
      value.kind = entry->kind;
      memcpy(value.words, entry->words, sizeof value.words);
      // The string is borrowed from the entry, which is why the entry is freed only after
      // FireValue returns.
      value.string = entry->string;
      FireValue(static_cast<uint32_t>(entry->output), value);
      Free(entry);
      continue;
    }
    // A marker with nothing behind it does not cause another wait: the loop ends and the hold is
    // closed.
    Free(entry);
    if (pendingFirst_ != nullptr) {
      RequestDeferred();
      return;  // the next batch waits for the next deferred activation, still holding
    }
  }
  holding_ = 0;
}

const char* AGBaseScriptNode::InputName(uint32_t port) {
  return port < describedInputs_ ? inputDescriptors_[port].name.Get() : nullptr;
}

const char* AGBaseScriptNode::OutputName(uint32_t port) {
  return port < outputCount ? outputDescriptors_[port].name.Get() : nullptr;
}

void AGBaseScriptNode::AppendToUpdateList() { graph->AppendUpdate(*this); }

void AGBaseScriptNode::QueueDeferred() { graph->AppendDeferred(*this); }

AGValue ValueFromPort(const AGPortValue& port) {
  // The string made here belongs to the caller, who has to release the result. Null text becomes
  // an empty string.
  if (port.kind == AGPortValue::kString) return AGValue::String(port.text != nullptr ? port.text : "");
  AGValue value;
  value.kind = port.kind;
  memcpy(value.words, port.words, sizeof value.words);
  return value;
}

// Queues whether or not a hold is open and requests no activation itself, so the value stays in
// the queue until FlushPendingOutputs runs.
void AGBaseScriptNode::QueueOutput(int32_t port, const AGPortValue& value) {
  if (port < 0 || static_cast<uint32_t>(port) >= outputCount) return;
  AGValue held = ValueFromPort(value);
  Append(port, held);
  held.Release();
}

// Sends immediately even during a hold, so this value can overtake ones already queued.
void AGBaseScriptNode::FireOutput(int32_t port, const AGPortValue& value) {
  if (port < 0 || static_cast<uint32_t>(port) >= outputCount) return;
  AGValue sent = ValueFromPort(value);
  FireValue(static_cast<uint32_t>(port), sent);
  sent.Release();
}

bool AGBaseScriptNode::IsInputWritten(int32_t port) {
  return port >= 0 && static_cast<uint32_t>(port) < inputCount && (writtenInputs & (1u << (port & 31))) != 0;
}

// Packs two port fields into one word, the source output in the low byte: a source output of 3
// with kindAndConnection 0x12 gives 0x1203.
uint16_t AGBaseScriptNode::InputRecordWord(int32_t port) {
  if (port < 0 || static_cast<uint32_t>(port) >= inputCount) return 0;
  const AGInputPort& record = inputs[port];
  return static_cast<uint16_t>(record.sourceOutput | (record.kindAndConnection << 8));
}

bool AGBaseScriptNode::IsOutputConnected(int32_t port) {
  return port >= 0 && static_cast<uint32_t>(port) < outputCount && outputs[port].connections != nullptr;
}

AGPortValue AGBaseScriptNode::InputValue(int32_t port) {
  AGPortValue out;
  if (port < 0 || static_cast<uint32_t>(port) >= inputCount) return out;
  const AGValue value = InputAsValue(static_cast<uint32_t>(port));
  out.kind = value.kind;
  memcpy(out.words, value.words, sizeof out.words);
  // The text pointer is borrowed from the input's string and takes no reference, so it must not be
  // kept after that input changes.
  out.text = value.string != nullptr ? value.string->Text() : nullptr;
  return out;
}

void AGBaseScriptNode::CallScriptMethod(ScriptObject* object, uint32_t method) const {
  if (object == nullptr) return;
  // The argument is a script address of a word naming the node (an action-graph node value);
  // made only for a call, so a node without a script never turns its address into a word.
  self_ = Ptr32<ScriptGraphNode>(static_cast<ScriptGraphNode*>(const_cast<AGBaseScriptNode*>(this))).Word();
  // There are two steps of indirection: the argument holds the address of self_, and self_ holds
  // the address of the node's ScriptGraphNode part. Keeping that word in the node means it does
  // not vanish when this call returns.
  const uint32_t argument = Ptr32<const uint32_t>(&self_).Word();
  RaiseGameEvent(object, method, 1, &argument);
}

uint32_t AGBaseScriptNode::GraphOwnerId() { return graph->ownerInstanceId; }

}  // namespace zyn
