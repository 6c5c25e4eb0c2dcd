#pragma once
// What the node family tests share: a graph of one node under test, a feeder node whose
// outputs write the node's inputs, and one recorder per output of the node that logs every
// value it is sent, in order. Graphs are written by the packer and placed as the loader
// leaves them; the graph services are the fixture's fake.
//
//   NodeHarness h;
//   h.Build(219, Record().F32(0, 7).F32(4, 2).U8(8, 3), 2, 1);
//   h.Write(1, AGValue::Float(0));  h.Drain();
//   EXPECT_EQ(h.sent.size(), 1u);

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "tests/game/actiongraph/GraphFixture.h"

namespace nodetest {

/// A node data record built field by field at byte offsets.
class Record {
 public:
  template <class T>
  Record& Put(uint32_t offset, T value) {
    if (bytes.size() < offset + sizeof value) bytes.resize(offset + sizeof value);
    memcpy(bytes.data() + offset, &value, sizeof value);
    return *this;
  }
  Record& U8(uint32_t offset, uint8_t value) { return Put(offset, value); }
  Record& U16(uint32_t offset, uint16_t value) { return Put(offset, value); }
  Record& I32(uint32_t offset, int32_t value) { return Put(offset, value); }
  Record& U32(uint32_t offset, uint32_t value) { return Put(offset, value); }
  Record& F32(uint32_t offset, float value) { return Put(offset, value); }
  /// The word at the offset points at a copy of the text.
  Record& Text(uint32_t offset, const std::string& text) {
    Size(offset + 4);
    references.push_back({offset, text, {}});
    return *this;
  }
  /// The word at the offset points at a copy of the floats.
  Record& Floats(uint32_t offset, std::vector<float> floats) {
    Size(offset + 4);
    references.push_back({offset, {}, std::move(floats)});
    return *this;
  }
  /// The word at the offset points at a copy of the words (carried bit for bit as floats).
  Record& Words(uint32_t offset, const std::vector<int32_t>& words) {
    std::vector<float> bits;
    for (int32_t word : words) bits.push_back(std::bit_cast<float>(word));
    return Floats(offset, std::move(bits));
  }
  /// A 16-byte value record at the offset: the type code, then the word (or a reference).
  Record& Value(uint32_t offset, uint32_t typeCode, uint32_t word) { return U32(offset, typeCode).U32(offset + 8, word).Size(offset + 16); }
  /// At least this many bytes (zero filled).
  Record& Size(uint32_t size) {
    if (bytes.size() < size) bytes.resize(size);
    return *this;
  }
  std::vector<uint8_t> bytes;
  std::vector<packer::GraphDataReference> references;
};

/// One value a recorder was sent: the node's output and the value with its kind.
struct Sent {
  uint32_t output;
  zyn::AGValue value;
};

class NodeHarness : public graphtest::GraphTest {
 public:
  /// Ids that name no class, used by the test's own feeder and recorder.
  static constexpr int32_t kFeederType = 163;
  static constexpr int32_t kRecorderType = 518;
  static constexpr uint32_t kFeederOutputs = 32;

  NodeHarness();
  ~NodeHarness();

  /// Builds and starts the graph: node 0 under test (type, record), node 1 the feeder wired
  /// to inputs 0..inputs-1, nodes 2.. the recorders of outputs 0..outputs-1. Null: refused.
  zyn::ActionGraphInstance* Build(int16_t type, const Record& record, uint32_t inputs, uint32_t outputs);
  /// Destroys the graph built last, forgets what it sent, and builds the next one (a failed
  /// build fails the test).
  void Rebuild(int16_t type, const Record& record, uint32_t inputs, uint32_t outputs);
  /// As Build, with the graph source given (extra nodes and links already in it).
  zyn::ActionGraphInstance* BuildSource(packer::ActionGraphSource source, uint32_t inputs, uint32_t outputs);

  /// A second graph instance, owned by the intro `owner`, with one idle node (a feeder): what
  /// a node is told of another graph (a net-synced value names its graph). Destroyed with the
  /// harness.
  zyn::ActionGraphInstance* OtherGraph(uint32_t owner);

  /// Writes a value into input i of the node under test (drained by Drain or Frame).
  void Write(uint32_t input, const zyn::AGValue& value);
  void Drain();
  /// One frame of the runtime: update lists, then the queues.
  void Frame();
  /// Frames run one after another.
  void Frames(int count);
  /// The node under test.
  zyn::ActionGraphNode& Node() const { return *graph->nodes[0]; }
  /// The outputs sent since the last Clear, in order.
  std::vector<uint32_t> Outputs() const;
  /// The values sent on one output since the last Clear.
  std::vector<zyn::AGValue> On(uint32_t output) const;
  void Clear();

  zyn::ActionGraphInstance* graph = nullptr;
  std::vector<Sent> sent;
  /// Writes the feeder makes at its start (before the node under test starts).
  std::vector<std::pair<uint32_t, zyn::AGValue>> startWrites;
  /// The intro id of the instance that owns the graphs built next (0: none).
  uint32_t ownerId = 0;

 private:
  uint32_t feederIndex_ = 0;
  graphtest::ScopedNodeType feeder_;
  graphtest::ScopedNodeType recorder_;
  /// The runtime tests' probe takes the id of a real node class: the node tests build the class.
  graphtest::ScopedNodeEntry realProbeType_{graphtest::kProbeType, probe.Displaced()};
  std::vector<std::unique_ptr<graphtest::PlacedGraph>> placed_;
  std::vector<zyn::ActionGraphInstance*> others_;
};

/// The node record of a type with its data.
packer::GraphNodeSource NodeSource(int16_t type, const Record& record);

}  // namespace nodetest
