#pragma once
// Which stream handles the packets of each PRUDP port byte (stream type in the high nibble,
// stream id in the low one): received packets are handed to the stream registered under
// their destination byte.
//
//   uint8_t sid = 0;
//   if (!slots.RegisterStream(&stream, 0, sid)) return;   // ids 15, 14 ... 1 are tried
//   slots.DispatchPacket(packet);                         // the stream or a silent drop
//
// Every operation runs under the kit's main lock.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Corvane {

class PacketIn;
class Stream;

class StreamSlotTable {
 public:
  /// Stream ids a type can have besides 0 (the id that asks for a free one).
  static constexpr uint8_t kHighestStreamId = 15;

  StreamSlotTable();
  /// Unregisters every stream.
  ~StreamSlotTable();
  StreamSlotTable(const StreamSlotTable&) = delete;
  StreamSlotTable& operator=(const StreamSlotTable&) = delete;

  /// Registers the stream under its type and the id, or with id 0 under the highest free
  /// id; false when the key is taken or no id is free. The id used goes to `streamIdOut`.
  bool RegisterStream(Stream* stream, uint8_t streamId, uint8_t& streamIdOut);
  bool UnregisterStream(uint32_t streamType, uint8_t streamId);
  /// The stream of a port byte, or null.
  Stream* FindStream(uint8_t key) const;
  bool HasStreamType(uint32_t streamType) const;
  /// Each stream's service in key order.
  void ServiceStreams();
  /// Hands the packet to the stream of its destination byte, which then owns it; without
  /// one, or when the stream refuses it, the packet is released.
  void DispatchPacket(PacketIn* packet);
  size_t GetCount() const { return slots_.size(); }

 private:
  static uint8_t KeyOf(uint32_t streamType, uint8_t streamId) {
    return static_cast<uint8_t>((streamType & 0xF) << 4 | (streamId & 0xF));
  }
  bool Insert(uint8_t key, Stream* stream);

  std::vector<std::pair<uint8_t, Stream*>> slots_;  // sorted by key
};

}  // namespace Corvane
