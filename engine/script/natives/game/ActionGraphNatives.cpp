/*
 * Implements the natives through which scripts drive an action-graph node and read or write its
 * binary streams. A script value holds one word, the address of the node or stream, which NodeOf
 * and StreamOf turn into a pointer. Output natives pack their argument into an AGPortValue and
 * send it through FireByName; input natives look the port up by name and unpack its value. A
 * missing node, stream or port is not an error: outputs and writes do nothing, and reads give
 * false, zero or empty text. The tables pair native numbers with these functions and are handed
 * out by the three accessors at the end.
 */
#include <strings.h>

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/game/ActionGraphBridge.h"
#include "engine/script/natives/game/ActionGraphNatives.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/ReferenceValues.h"

namespace zyn {

namespace {

constexpr uint32_t kVectorWords = 3;

// `self` points at the script value, not at the node: the node's address is the word stored there.
// Callers must test the result for null.
ScriptGraphNode* NodeOf(void* self) {
  return self != nullptr ? Ptr32<ScriptGraphNode>::FromWord(LoadWord(static_cast<uint8_t*>(self))).Get() : nullptr;
}

// Reinterprets the bits without converting the number: 0x3F800000 becomes 1.0f, not 1065353216.0f.
float WordFloat(uint32_t word) {
  float value;
  memcpy(&value, &word, sizeof value);
  return value;
}

// Sends an output by port name: queued while the node queues its outputs, else at once.
void FireByName(void* self, const char* port, const AGPortValue& value) {
  ScriptGraphNode* node = NodeOf(self);
  if (node == nullptr) return;
  const int32_t index = FindGraphOutput(*node, port);
  // An unknown name drops the output without a sign to the script.
  if (index < 0) return;
  if (node->QueuesOutputs()) node->QueueOutput(index, value);
  else node->FireOutput(index, value);
}

// Fills the first word and leaves the other two zero and the text null, so vector and string
// senders add their own parts afterwards.
AGPortValue PortValue(uint32_t kind, uint32_t word = 0) {
  AGPortValue value;
  value.kind = kind;
  value.words[0] = word;
  return value;
}

// Works with StopUpdate on two flag bits. From flags 0, a start sets 0x4 and appends the node; a
// stop turns that into 0x2; a start after that restores 0x4 without appending. Other flag bits are
// kept.
void StartUpdate(void* self, uint32_t, const uint32_t*, void*) {
  ScriptGraphNode* node = NodeOf(self);
  if (node == nullptr) return;
  uint16_t& flags = node->Flags();
  if ((flags & ScriptGraphNode::kLeavingUpdateList) != 0) {
    // A leaving node has not been taken off the list by StopUpdate, so switching the bits back is
    // enough and a second append would list it twice.
    flags = static_cast<uint16_t>((flags & ~ScriptGraphNode::kLeavingUpdateList) | ScriptGraphNode::kOnUpdateList);
    return;
  }
  if ((flags & ScriptGraphNode::kOnUpdateList) != 0) return;
  // Set before the append, so a start made while the node is being appended returns early.
  flags |= ScriptGraphNode::kOnUpdateList;
  node->AppendToUpdateList();
}

// Marks the node as leaving and does not touch the list itself. A node that is not marked as on
// the list is left alone, so repeated stops have no effect.
void StopUpdate(void* self, uint32_t, const uint32_t*, void*) {
  ScriptGraphNode* node = NodeOf(self);
  if (node == nullptr || (node->Flags() & ScriptGraphNode::kOnUpdateList) == 0) return;
  uint16_t& flags = node->Flags();
  flags = static_cast<uint16_t>((flags & ~ScriptGraphNode::kOnUpdateList) | ScriptGraphNode::kLeavingUpdateList);
}

// The flag bit keeps the node from being queued twice. Nothing here clears it, so further calls do
// nothing until the graph side does.
void QueueOnce(void* self, uint32_t, const uint32_t*, void*) {
  ScriptGraphNode* node = NodeOf(self);
  if (node == nullptr || (node->Flags() & ScriptGraphNode::kDeferredQueued) != 0) return;
  node->Flags() |= ScriptGraphNode::kDeferredQueued;
  node->QueueDeferred();
}

void FireSignal(void* self, uint32_t n, const uint32_t* a, void*) {
  FireByName(self, TextArgument(n, a, 0), PortValue(AGPortValue::kSignal));
}
void FireBool(void* self, uint32_t n, const uint32_t* a, void*) {
  FireByName(self, TextArgument(n, a, 0), PortValue(AGPortValue::kBool, BoolArgument(n, a, 1) ? 1 : 0));
}
void FireInt(void* self, uint32_t n, const uint32_t* a, void*) {
  FireByName(self, TextArgument(n, a, 0), PortValue(AGPortValue::kInt, WordArgument(n, a, 1)));
}
void FireUnsigned(void* self, uint32_t n, const uint32_t* a, void*) {
  FireByName(self, TextArgument(n, a, 0), PortValue(AGPortValue::kUnsigned, WordArgument(n, a, 1)));
}
// The argument word already holds the float's bits, so it is passed on unconverted; WordFloat is
// the matching step on the reading side.
void FireFloat(void* self, uint32_t n, const uint32_t* a, void*) {
  FireByName(self, TextArgument(n, a, 0), PortValue(AGPortValue::kFloat, WordArgument(n, a, 1)));
}
void FireString(void* self, uint32_t n, const uint32_t* a, void*) {
  AGPortValue value = PortValue(AGPortValue::kString);
  // The text is borrowed, not copied here; QueueOutput and FireOutput take their own copy before
  // the call returns.
  value.text = TextArgument(n, a, 1);
  FireByName(self, TextArgument(n, a, 0), value);
}
// Sends just the reference's introId, as an unsigned number; its owner word is not passed on. A
// null reference sends nothing at all, not a zero.
void FireInstance(void* self, uint32_t n, const uint32_t* a, void*) {
  const auto* reference = reinterpret_cast<const InstanceRefValue*>(ScriptAddress(WordArgument(n, a, 1)));
  if (reference != nullptr)
    FireByName(self, TextArgument(n, a, 0), PortValue(AGPortValue::kUnsigned, static_cast<uint32_t>(reference->introId)));
}
// The argument is the script address of the vector, from which the first three words are copied as
// raw bits. Any fourth word is ignored.
void FireVector(void* self, uint32_t n, const uint32_t* a, void*) {
  const uint8_t* vector = ScriptAddress(WordArgument(n, a, 1));
  if (vector == nullptr) return;
  AGPortValue value = PortValue(AGPortValue::kVector);
  for (uint32_t i = 0; i < kVectorWords; ++i) value.words[i] = LoadWord(vector + 4 * i);
  FireByName(self, TextArgument(n, a, 0), value);
}
// Unlike FireUnsigned, whose argument is the number itself, this one takes the address of a word
// and sends what is stored there.
void FireWordValue(void* self, uint32_t n, const uint32_t* a, void*) {
  const uint8_t* word = ScriptAddress(WordArgument(n, a, 1));
  if (word != nullptr) FireByName(self, TextArgument(n, a, 0), PortValue(AGPortValue::kUnsigned, LoadWord(word)));
}

// The input a name finds, with its value; false for no node or no such input.
bool FindNamedInput(void* self, uint32_t n, const uint32_t* a, ScriptGraphNode** node, int32_t* port) {
  *node = NodeOf(self);
  if (*node == nullptr) return false;
  *port = FindGraphInput(**node, TextArgument(n, a, 0));
  // With no node, `port` is left unset, so callers may use the node and port only after a true
  // result.
  return *port >= 0;
}

void InputWritten(void* self, uint32_t n, const uint32_t* a, void* result) {
  ScriptGraphNode* node;
  int32_t port;
  // The && matters: the node and port are read only once the lookup has succeeded.
  StoreBoolResult(result, FindNamedInput(self, n, a, &node, &port) && node->IsInputWritten(port));
}

constexpr uint16_t kInputRecordBit = 1u << 12;
void InputRecordBit(void* self, uint32_t n, const uint32_t* a, void* result) {
  ScriptGraphNode* node;
  int32_t port;
  StoreBoolResult(result, FindNamedInput(self, n, a, &node, &port) && (node->InputRecordWord(port) & kInputRecordBit) != 0);
}

void OutputConnected(void* self, uint32_t n, const uint32_t* a, void* result) {
  ScriptGraphNode* node = NodeOf(self);
  // A null node gives port -1, so the test below stops before it would use the node.
  const int32_t port = node != nullptr ? FindGraphOutput(*node, TextArgument(n, a, 0)) : -1;
  StoreBoolResult(result, port >= 0 && node->IsOutputConnected(port));
}

// Shared by the input readers. A failed lookup gives a default value with kind 0, zero words and
// null text, which is where their zero results come from. The kind is not checked, so a reader
// takes the words as they are, whatever the port holds.
AGPortValue InputValueOf(void* self, uint32_t n, const uint32_t* a) {
  ScriptGraphNode* node;
  int32_t port;
  return FindNamedInput(self, n, a, &node, &port) ? node->InputValue(port) : AGPortValue{};
}

void InputByte(void* self, uint32_t n, const uint32_t* a, void* result) {
  // Tests the low byte alone: a word of 0x100 reads as false, 0x101 as true.
  StoreBoolResult(result, (InputValueOf(self, n, a).words[0] & 0xFFu) != 0);
}
void InputWord(void* self, uint32_t n, const uint32_t* a, void* result) {
  StoreIntResult(result, static_cast<int32_t>(InputValueOf(self, n, a).words[0]));
}
void InputFloat(void* self, uint32_t n, const uint32_t* a, void* result) {
  StoreFloatResult(result, WordFloat(InputValueOf(self, n, a).words[0]));
}
void InputInstance(void* self, uint32_t n, const uint32_t* a, void* result) {
  auto* reference = static_cast<InstanceRefValue*>(result);
  if (reference == nullptr) return;
  // A missing input gives introId 0. The owner is cleared as well, so nothing remains of what the
  // result held before.
  reference->introId = static_cast<int32_t>(InputValueOf(self, n, a).words[0]);
  reference->owner = 0;
}
void InputVector(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (result == nullptr) return;
  const AGPortValue value = InputValueOf(self, n, a);
  // Writes four words, the last one zero, so the result needs room for 16 bytes; InputThreeFloats
  // writes 12.
  const uint32_t words[4] = {value.words[0], value.words[1], value.words[2], 0};
  memcpy(result, words, sizeof words);
}
void InputThreeFloats(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (result != nullptr) memcpy(result, InputValueOf(self, n, a).words, sizeof(uint32_t) * kVectorWords);
}
void InputText(void* self, uint32_t n, const uint32_t* a, void* result) {
  const AGPortValue value = InputValueOf(self, n, a);
  // Inputs that hold no text give an empty string, so StoreTextResult is not handed a null.
  StoreTextResult(result, value.text != nullptr ? value.text : "");
}
void InputWordValue(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (result != nullptr) StoreWord(static_cast<uint8_t*>(result), InputValueOf(self, n, a).words[0]);
}
void InputUnit(void* self, uint32_t n, const uint32_t* a, void* result) {
  auto* unit = static_cast<UnitRefValue*>(result);
  if (unit != nullptr) SetUnitRef(*unit, static_cast<int32_t>(InputValueOf(self, n, a).words[0]));
}
void GraphOwner(void* self, uint32_t, const uint32_t*, void* result) {
  auto* reference = static_cast<InstanceRefValue*>(result);
  ScriptGraphNode* node = NodeOf(self);
  // The result is checked before it is written; without a node the reference is still filled, with
  // introId 0.
  if (reference == nullptr) return;
  reference->introId = node != nullptr ? static_cast<int32_t>(node->GraphOwnerId()) : 0;
  reference->owner = 0;
}
void EmptyText(void*, uint32_t, const uint32_t*, void* result) { StoreTextResult(result, ""); }

// Each pair is a native number and its function. Some numbers share one: 10 to 12 send a vector,
// 18 and 19 read a word, 22 and 23 read a vector, and 29 to 31 give empty text. Keep the numbers
// as they are when adding or reordering entries, since they are what selects the function.
constexpr BuiltNative kNodeNatives[] = {
    {0, &StartUpdate},     {1, &StopUpdate},      {2, &QueueOnce},       {3, &FireSignal},
    {4, &FireBool},        {5, &FireInt},         {6, &FireUnsigned},    {7, &FireFloat},
    {8, &FireString},      {9, &FireInstance},    {10, &FireVector},     {11, &FireVector},
    {12, &FireVector},     {13, &FireWordValue},  {14, &InputWritten},   {15, &InputRecordBit},
    {16, &OutputConnected}, {17, &InputByte},     {18, &InputWord},      {19, &InputWord},
    {20, &InputFloat},     {21, &InputInstance},  {22, &InputVector},    {23, &InputVector},
    {24, &InputThreeFloats}, {25, &InputText},    {26, &InputWordValue}, {27, &InputUnit},
    {28, &GraphOwner},     {29, &EmptyText},      {30, &EmptyText},      {31, &EmptyText},
};

// The stream counterpart of NodeOf. The word carries no type, so the caller's template argument
// must match the kind of stream the value names.
template <class Stream>
Stream* StreamOf(void* self) {
  return self != nullptr ? Ptr32<Stream>::FromWord(LoadWord(static_cast<uint8_t*>(self))).Get() : nullptr;
}

void ReadBool(void* self, uint32_t, const uint32_t*, void* result) {
  ActionGraphBinaryReader* stream = StreamOf<ActionGraphBinaryReader>(self);
  uint8_t byte = 0;
  // Any nonzero byte counts as true, while WriteBool stores exactly 1 or 0.
  StoreBoolResult(result, stream != nullptr && stream->ReadByte(&byte) && byte != 0);
}
void ReadInt(void* self, uint32_t, const uint32_t*, void* result) {
  ActionGraphBinaryReader* stream = StreamOf<ActionGraphBinaryReader>(self);
  uint32_t word = 0;
  // A read past the end gives 0, the same result as a stored 0, and leaves the stream where it
  // was.
  if (stream == nullptr || !stream->ReadWord(&word)) word = 0;
  StoreIntResult(result, static_cast<int32_t>(word));
}
void ReadFloat(void* self, uint32_t, const uint32_t*, void* result) {
  ActionGraphBinaryReader* stream = StreamOf<ActionGraphBinaryReader>(self);
  uint32_t word = 0;
  if (stream == nullptr || !stream->ReadWord(&word)) word = 0;
  StoreFloatResult(result, WordFloat(word));
}
void ReadText(void* self, uint32_t, const uint32_t*, void* result) {
  ActionGraphBinaryReader* stream = StreamOf<ActionGraphBinaryReader>(self);
  AGRCString* text = nullptr;
  if (stream != nullptr) stream->ReadString(&text);
  StoreTextResult(result, text != nullptr && text->Text() != nullptr ? text->Text() : "");
  // Gives up the local reference on the string; this comes last because the result is stored from
  // the string's own text.
  AssignCounted(text, nullptr);
}

void WriteBool(void* self, uint32_t n, const uint32_t* a, void*) {
  ActionGraphBinaryWriter* stream = StreamOf<ActionGraphBinaryWriter>(self);
  if (stream != nullptr) stream->WriteByte(BoolArgument(n, a, 0) ? 1 : 0);
}
void WriteInt(void* self, uint32_t n, const uint32_t* a, void*) {
  ActionGraphBinaryWriter* stream = StreamOf<ActionGraphBinaryWriter>(self);
  if (stream != nullptr) stream->WriteInt(static_cast<int32_t>(WordArgument(n, a, 0)));
}
void WriteFloat(void* self, uint32_t n, const uint32_t* a, void*) {
  ActionGraphBinaryWriter* stream = StreamOf<ActionGraphBinaryWriter>(self);
  if (stream != nullptr) stream->WriteFloat(WordFloat(WordArgument(n, a, 0)));
}
void WriteText(void* self, uint32_t n, const uint32_t* a, void*) {
  ActionGraphBinaryWriter* stream = StreamOf<ActionGraphBinaryWriter>(self);
  if (stream != nullptr) stream->WriteString(TextArgument(n, a, 0));
}

// Both tables use the same order of types (bool, int, float, text). The stream carries no tags, so
// a script must read values back in the order it wrote them.
constexpr BuiltNative kReaderNatives[] = {{0, &ReadBool}, {1, &ReadInt}, {2, &ReadFloat}, {3, &ReadText}};
constexpr BuiltNative kWriterNatives[] = {{0, &WriteBool}, {1, &WriteInt}, {2, &WriteFloat}, {3, &WriteText}};

}  // namespace

// Returns the first match, so of two ports whose names differ only in letter case the lower one is
// found. Ports with no name are skipped, but `name` itself must not be null, as strcasecmp reads
// it.
int32_t FindGraphInput(ScriptGraphNode& node, const char* name) {
  const uint32_t count = node.InputCount();
  for (uint32_t port = 0; port < count; ++port) {
    const char* portName = node.InputName(port);
    if (portName != nullptr && strcasecmp(portName, name) == 0) return static_cast<int32_t>(port);
  }
  return -1;
}

int32_t FindGraphOutput(ScriptGraphNode& node, const char* name) {
  const uint32_t count = node.OutputCount();
  for (uint32_t port = 0; port < count; ++port) {
    const char* portName = node.OutputName(port);
    if (portName != nullptr && strcasecmp(portName, name) == 0) return static_cast<int32_t>(port);
  }
  return -1;
}

std::span<const BuiltNative> ActionGraphNodeNatives() { return kNodeNatives; }
std::span<const BuiltNative> ActionGraphReaderNatives() { return kReaderNatives; }
std::span<const BuiltNative> ActionGraphWriterNatives() { return kWriterNatives; }

}  // namespace zyn
