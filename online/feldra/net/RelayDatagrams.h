#pragma once
// The SOCKS5 relay's datagram header: 00 00 (reserved), the fragment number, 01 (IPv4),
// the four destination address bytes and the destination port, high byte first, before
// the payload. Fragments are not reassembled: a datagram with a fragment number is dropped.
//
//   uint8_t out[Feldra::kRelayHeaderBytes + 4];
//   Feldra::WrapRelayDatagram(destination, 4242, "ping", 4, out);

#include <cstdint>

#include "online/feldra/net/ZNetAddress.h"

namespace Feldra {

constexpr uint32_t kRelayHeaderBytes = 10;

/// Writes header and payload into `out` (room for length + 10); the datagram's length.
uint32_t WrapRelayDatagram(const ZNetAddress& destination, uint16_t port, const void* payload, uint32_t length,
                           uint8_t* out);

enum class RelayDatagram : uint8_t { kPayload, kDropped, kTooShort };
/// Reads a datagram from the relay: the payload starts at `*payloadOffset`.
RelayDatagram UnwrapRelayDatagram(const uint8_t* datagram, uint32_t length, uint32_t* payloadOffset);

}  // namespace Feldra
