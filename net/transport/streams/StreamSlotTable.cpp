/*
 * Maps port bytes to streams in a vector sorted by key, so lookups are binary searches.
 * RegisterStream builds a key from type and id, and DispatchPacket finds the stream again from a
 * packet's destination byte. The table owns no stream: one must be unregistered before it is
 * destroyed. Methods call each other with the main lock held, so that lock must be re-entrant.
 */
#include "net/transport/streams/StreamSlotTable.h"

#include <algorithm>

#include "net/kit/core/MainLockHold.h"
#include "net/kit/log/Log.h"
#include "net/kit/streams/Buffer.h"
#include "net/transport/packets/PacketIn.h"
#include "net/transport/streams/Stream.h"

namespace Corvane {

namespace {
constexpr size_t kInitialCapacity = 16;
// The packet trace flag of received packets.
constexpr uint32_t kPacketTraceFlag = 0x4000000u;

auto FindKey(std::vector<std::pair<uint8_t, Stream*>>& slots, uint8_t key) {
  return std::lower_bound(slots.begin(), slots.end(), key, [](const auto& slot, uint8_t k) { return slot.first < k; });
}
}  // namespace

StreamSlotTable::StreamSlotTable() { slots_.reserve(kInitialCapacity); }

StreamSlotTable::~StreamSlotTable() {
  MainLockHold hold;
  slots_.clear();
}

// Takes no lock itself: the caller holds it from the search to the insertion. Inserting at the
// found position keeps the order that the searches need.
bool StreamSlotTable::Insert(uint8_t key, Stream* stream) {
  const auto at = FindKey(slots_, key);
  if (at != slots_.end() && at->first == key) return false;
  slots_.insert(at, {key, stream});
  return true;
}

bool StreamSlotTable::RegisterStream(Stream* stream, uint8_t streamId, uint8_t& streamIdOut) {
  MainLockHold hold;
  if (streamId != 0) {
    if (!Insert(KeyOf(stream->GetType(), streamId), stream)) return false;
    streamIdOut = streamId;
    return true;
  }
  // For type 1 the keys 0x1F, 0x1E down to 0x11 are tried. Id 0 ends the loop, so the unsigned
  // counter does not wrap.
  for (uint8_t id = kHighestStreamId; id >= 1; --id) {
    if (FindStream(KeyOf(stream->GetType(), id)) != nullptr) continue;
    Insert(KeyOf(stream->GetType(), id), stream);
    streamIdOut = id;
    return true;
  }
  if (EventLog::GetInstance().Passes(kLogError)) {
    Trace(kLogError, "%s",
          "There are no more streams available.  The limit of 16 streams per process has been reached");
  }
  return false;
}

bool StreamSlotTable::UnregisterStream(uint32_t streamType, uint8_t streamId) {
  MainLockHold hold;
  const auto at = FindKey(slots_, KeyOf(streamType, streamId));
  if (at == slots_.end() || at->first != KeyOf(streamType, streamId)) return false;
  slots_.erase(at);
  return true;
}

Stream* StreamSlotTable::FindStream(uint8_t key) const {
  MainLockHold hold;
  const auto at = std::lower_bound(slots_.begin(), slots_.end(), key,
                                   [](const auto& slot, uint8_t k) { return slot.first < k; });
  return at != slots_.end() && at->first == key ? at->second : nullptr;
}

bool StreamSlotTable::HasStreamType(uint32_t streamType) const {
  MainLockHold hold;
  return std::any_of(slots_.begin(), slots_.end(), [streamType](const auto& slot) { return slot.first >> 4 == streamType; });
}

void StreamSlotTable::ServiceStreams() {
  MainLockHold hold;
  // A stream must not register or unregister from its Service: changing the vector would
  // invalidate this loop's iterator.
  for (const auto& slot : slots_) slot.second->Service();
}

void StreamSlotTable::DispatchPacket(PacketIn* packet) {
  MainLockHold hold;
  Stream* stream = FindStream(packet->GetDestination());
  if (stream == nullptr) {
    packet->Release();
    return;
  }
  packet->Trace(kPacketTraceFlag);
  const auto sourceStreamId = static_cast<uint8_t>(packet->GetSource() & 0xF);
  // On true the packet's reference belongs to the stream, so the packet must not be touched here
  // again.
  if (stream->ReceivePacket(packet->GetLocalPort(), sourceStreamId, packet)) return;
  if (EventLog::GetInstance().Passes(kLogWarning)) {
    const uint32_t size = packet->GetPayload() != nullptr ? packet->GetPayload()->GetLength() : 0;
    Trace(kLogWarning, "Received Invalid Packet of size %u", size);
  }
  packet->Release();
}

}  // namespace Corvane
