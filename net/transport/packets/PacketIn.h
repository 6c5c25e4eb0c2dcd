#pragma once
// A received PRUDP packet, read in place from the datagram buffer: the header, the
// checksum, then the payload deciphered and decompressed as its stream type's settings
// say. A datagram may carry several packets: each read reports where the packet ended.
//
//   Corvane::ByteStream datagram(received);   // the transport sets the peer and port
//   Corvane::PacketIn* packet = new Corvane::PacketIn;
//   uint32_t end = 0;
//   if (packet->Extract(datagram, end)) deliver(packet);   // else dropped
//
// Every malformed packet is a false result; nothing of the stream changes.

#include <cstdint>

#include "net/transport/packets/Packet.h"

namespace Corvane {

class ByteStream;

class PacketIn : public Packet {
 public:
  /// The failure of a payload that does not decompress.
  static constexpr uint32_t kDecompressionFailure = 0x8005000Cu;

  /// A payload buffer of the usual capacity.
  PacketIn();

  uint32_t GetTraceStreamType() const override { return StreamTypeOfPort(GetDestination()); }

  /// Reads one packet from the stream's position; on success `end` is the offset in the
  /// datagram just past it. The datagram's length is the same afterwards.
  bool Extract(ByteStream& stream, uint32_t& end);

 private:
  bool ReadHeader(ByteStream& stream);
  /// Deciphers and decompresses the payload as the stream type's settings say.
  bool DecodePayload();
};

}  // namespace Corvane
