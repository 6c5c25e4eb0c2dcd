#pragma once
// A PRUDP packet to send: written into a datagram with its payload compressed, enciphered
// and checksummed as its stream type's settings say, and tested by the datagram packer.
//
//   Corvane::PacketOut* data = new Corvane::PacketOut(endPoint, Corvane::kPacketDATA,
//                                                      Corvane::FLAG_RELIABLE, payload);
//   data->SetSource(port); ...
//   Corvane::ByteStream datagram;
//   if (data->Serialize(datagram)) send(datagram);
//
// The plain payload is never changed, so a retransmission transforms it again.

#include <cstdint>

#include "net/transport/packets/Packet.h"
#include "net/transport/packets/TimeoutRecord.h"

namespace Corvane {

class ByteStream;
class EndPoint;

class PacketOut : public Packet {
 public:
  /// The type byte becomes (type & 7) | (flags & ~7); the payload (may be null) is shared.
  /// With FLAG_ACK_WANTED the packet gets its timeout record.
  PacketOut(EndPoint* owner, uint8_t type, uint8_t flags, Buffer* payload);
  ~PacketOut() override;

  uint32_t GetTraceStreamType() const override { return StreamTypeOfPort(GetSource()); }

  /// Writes the packet and its checksum to the stream (a RAW packet: its payload alone).
  /// False when a field could not be written or the payload could not be enciphered.
  bool Serialize(ByteStream& stream);
  /// True for RAW and urgent packets; otherwise runs the stream type's bundling check and
  /// answers whether the packet was queued no later than the last flush.
  bool IsReadyToSend();
  /// Whether `other` may follow this packet in its datagram: not RAW, its stream type
  /// bundling, the same peer address and local port.
  bool CanShareDatagram(const Packet& other) const;

  EndPoint* GetOwner() const { return owner_; }
  /// The timer of a packet that wants its acknowledgement; null for the others.
  TimeoutRecord* GetTimeoutRecord() const { return timeout_; }
  uint16_t GetTransmissionCount() const { return transmissions_; }
  void CountTransmission() { ++transmissions_; }
  /// A packet reused for a new attempt (the SYN) starts its transmissions again.
  void ResetTransmissionCount() { transmissions_ = 0; }
  bool IsUrgent() const { return urgent_; }
  void SetUrgent(bool urgent) { urgent_ = urgent; }

 private:
  /// The payload as transmitted (compressed, then enciphered) into `out`; false when the
  /// cipher refuses it.
  bool TransformPayload(Buffer& compressed, Buffer& out, Buffer*& transmitted);

  TimeoutRecord* timeout_ = nullptr;  // owned
  EndPoint* owner_;  // not owned: null for SYN answers and USER packets
  uint16_t transmissions_ = 0;
  bool urgent_ = false;
};

}  // namespace Corvane
