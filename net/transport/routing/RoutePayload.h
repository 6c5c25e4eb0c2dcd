#pragma once
// The route header at the front of every routing-stream payload: an IPv4 address as a
// host-order 32-bit integer and a 16-bit port (little-endian), then the inner datagram.
//
//   Corvane::PacketOut* route = Corvane::MakeRoutePayload(datagram, Corvane::kPacketROUTE, destination);
//   ...
//   Corvane::InetAddress named;
//   Corvane::Buffer inner;
//   if (Corvane::ParseRoutePayload(*packet->GetPayload(), named, inner)) ...

#include <cstdint>

#include "net/transport/inet/InetAddress.h"

namespace Corvane {

class Buffer;
class PacketOut;

/// Bytes of the route header.
constexpr uint32_t kRouteHeaderBytes = 6;

/// A new outgoing packet of the type whose payload is the header naming the address,
/// followed by the datagram's bytes; null when it cannot be made.
PacketOut* MakeRoutePayload(Buffer& datagram, uint8_t packetType, const InetAddress& address);
/// Reads the header into the address and copies the rest into the datagram; false when the
/// payload is shorter than the header.
bool ParseRoutePayload(Buffer& payload, InetAddress& address, Buffer& datagram);

}  // namespace Corvane
