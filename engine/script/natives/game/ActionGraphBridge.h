#pragma once
// What script code sees of an action graph: the scriptable node a script-written node owns
// (its ports, outputs, update list and deferred queue) and the graph's binary streams for
// saved graph state. The graph itself is subsystem 13's: it implements ScriptGraphNode and
// owns the streams; scripts reach them through the node, reader and writer values.
//
//   zyn::NtActionGraphNode value -> zyn::ScriptGraphNode* (its one word)
//   zyn::AGReadStream stream{0, size, bytes};   // a reader value names &stream

#include <cstdint>

namespace zyn {

/// A port value as graph and scripts exchange it: a kind, three words (a number in the
/// first, or x, y, z) and, for strings, borrowed text the receiver copies.
struct AGPortValue {
  enum Kind : uint32_t {
    kSignal = 1, kBool = 2, kInt = 3, kFloat = 4, kUnsigned = 5, kVector = 6, kString = 8,
  };
  uint32_t kind = 0;
  uint32_t words[3] = {0, 0, 0};
  const char* text = nullptr;
};

/// The script side of a scriptable graph node.
class ScriptGraphNode {
 public:
  /// Update-list bits of the node's flags word, and the deferred-queue bit.
  static constexpr uint16_t kLeavingUpdateList = 0x2;
  static constexpr uint16_t kOnUpdateList = 0x4;
  static constexpr uint16_t kDeferredQueued = 0x10;

  /// The node's ports and their names.
  virtual uint32_t InputCount() = 0;
  virtual const char* InputName(uint32_t port) = 0;
  virtual uint32_t OutputCount() = 0;
  virtual const char* OutputName(uint32_t port) = 0;
  /// The node's flags word.
  virtual uint16_t& Flags() = 0;
  /// Appends the node to its graph's per-frame update list.
  virtual void AppendToUpdateList() = 0;
  /// Queues the node on its graph's deferred queue (activated with the deferred reason).
  virtual void QueueDeferred() = 0;
  /// The node's queue-outputs byte: outputs wait in its pending-output queue.
  virtual bool QueuesOutputs() = 0;
  /// Appends an output to the pending-output queue (the text is copied).
  virtual void QueueOutput(int32_t port, const AGPortValue& value) = 0;
  /// Sends an output at once (the text is copied into a new counted graph string).
  virtual void FireOutput(int32_t port, const AGPortValue& value) = 0;
  /// The input has been written since the node's last activation.
  virtual bool IsInputWritten(int32_t port) = 0;
  /// The second 16-bit word of the input's port record.
  virtual uint16_t InputRecordWord(int32_t port) = 0;
  /// The output has at least one connection.
  virtual bool IsOutputConnected(int32_t port) = 0;
  /// The input's current value (its text lives while the input keeps it).
  virtual AGPortValue InputValue(int32_t port) = 0;
  /// The owner id kept in the node's graph instance.
  virtual uint32_t GraphOwnerId() = 0;

 protected:
  ~ScriptGraphNode() = default;
};

/// Ports by name, any letter case; -1 for none.
int32_t FindGraphInput(ScriptGraphNode& node, const char* name);
int32_t FindGraphOutput(ScriptGraphNode& node, const char* name);

/// A graph's read stream: bytes [0, capacity), read from `position` on.
struct AGReadStream {
  uint32_t position;
  uint32_t capacity;
  const uint8_t* bytes;
};

/// Per block of a write stream: how many values of each type and their bytes.
struct AGWriteStatistics {
  enum Type : uint32_t { kBool = 0, kInt = 1, kFloat = 2, kString = 3, kTypeCount = 4 };
  uint32_t counts[kTypeCount];
  uint32_t bytes[kTypeCount];
};

/// A graph's write stream: `length` bytes written into [0, capacity); while measuring only
/// the length advances; `block` counts values (null: none).
struct AGWriteStream {
  uint32_t length;
  uint32_t capacity;
  uint8_t* bytes;
  uint8_t measuring;
  AGWriteStatistics* block;
};

/// Reads from the stream the way the reader natives do: false (nothing consumed) when the
/// bytes would pass the capacity.
bool ReadStreamBytes(AGReadStream& stream, void* out, uint32_t count);
/// The zero-terminated text at the position, cut at the capacity: its length, and where the
/// position goes after it (past the terminator, or the capacity when there is none).
uint32_t StreamTextLength(const AGReadStream& stream, uint32_t* next);
/// Writes as the writer natives do (counted, stored when it fits, measured when measuring).
void WriteStreamBytes(AGWriteStream& stream, AGWriteStatistics::Type type, const void* data, uint32_t count);
void WriteStreamText(AGWriteStream& stream, const char* text);

}  // namespace zyn
