#pragma once
// What script code sees of an action graph: the scriptable node a script-written node owns
// (its ports, outputs, update list and deferred queue) and the graph's binary streams for
// saved graph state. The graph itself is subsystem 13's: it implements ScriptGraphNode and
// owns the streams; scripts reach them through the node, reader and writer values.
//
//   zyn::NtActionGraphNode value -> zyn::ScriptGraphNode* (its one word)
//   zyn::ActionGraphBinaryReader stream{0, size, bytes};   // a reader value names &stream

#include <cstdint>

#include "engine/core/events/ActionGraphValue.h"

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

/// A graph's binary read stream (saved graph state): raw little-endian words, single bytes and
/// zero-terminated texts, no tags. A read that does not fit leaves its target and the stream
/// as they were.
struct ActionGraphBinaryReader {
  uint32_t position;      ///< bytes read so far
  uint32_t size;          ///< bytes available
  const uint8_t* cursor;  ///< the next byte

  /// One byte into `out`; false (nothing read) past the size.
  bool ReadByte(uint8_t* out);
  /// Four bytes as stored into `out` (ints and floats); false (nothing read) past the size.
  bool ReadWord(uint32_t* out);
  /// A new counted string of the text at the cursor, assigned to the holder; the text stops at
  /// its zero byte or at the size, and the stream moves past it (and its zero byte). When the
  /// string cannot be made the holder is left empty.
  void ReadString(AGRCString** holder);
};

/// A graph's binary write stream, with its size statistics: per section (row 0-7) the bytes and
/// the items written by type, plain (counters 0 bool, 3 int, 5 float, 7 string) or tagged (8, 11,
/// 13, 15, with the tagged sizes). A write that does not fit is dropped; while measuring only
/// the position grows.
struct ActionGraphBinaryWriter {
  static constexpr uint32_t kSections = 8;
  static constexpr uint32_t kCounters = 17;

  uint32_t position;   ///< bytes written, or that would be while measuring
  uint32_t capacity;   ///< bytes of the buffer
  uint8_t* cursor;     ///< the next byte to write
  uint8_t measuring;
  uint32_t byteStatistics[kSections][kCounters];
  uint32_t itemStatistics[kSections][kCounters];
  uint32_t section;    ///< the row writes are accounted to (others: not accounted)
  uint8_t tagged;      ///< tagged accounting

  void WriteByte(uint8_t value);
  void WriteInt(int32_t value);
  void WriteFloat(float value);
  /// The characters and a zero byte, each while it fits (a long text is cut at the capacity).
  void WriteString(const char* text);
};

}  // namespace zyn
