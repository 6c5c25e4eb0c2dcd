#include "online/feldra/net/RelayDatagrams.h"

#include <cstring>

namespace Feldra {
namespace {

constexpr uint8_t kRelayAddressIpv4 = 1;
constexpr uint32_t kRelayFragmentByte = 2;
constexpr uint32_t kRelayAddressTypeByte = 3;

}  // namespace

uint32_t WrapRelayDatagram(const ZNetAddress& destination, uint16_t port, const void* payload, uint32_t length,
                           uint8_t* out) {
  const uint8_t header[kRelayHeaderBytes] = {0,
                                             0,
                                             0,
                                             kRelayAddressIpv4,
                                             destination.bytes[0],
                                             destination.bytes[1],
                                             destination.bytes[2],
                                             destination.bytes[3],
                                             static_cast<uint8_t>(port >> 8),
                                             static_cast<uint8_t>(port)};
  std::memcpy(out, header, kRelayHeaderBytes);
  if (length != 0) std::memcpy(out + kRelayHeaderBytes, payload, length);
  return kRelayHeaderBytes + length;
}

RelayDatagram UnwrapRelayDatagram(const uint8_t* datagram, uint32_t length, uint32_t* payloadOffset) {
  if (length < kRelayHeaderBytes) return RelayDatagram::kTooShort;
  if (datagram[kRelayFragmentByte] != 0 || datagram[kRelayAddressTypeByte] != kRelayAddressIpv4) return RelayDatagram::kDropped;
  *payloadOffset = kRelayHeaderBytes;
  return RelayDatagram::kPayload;
}

}  // namespace Feldra
