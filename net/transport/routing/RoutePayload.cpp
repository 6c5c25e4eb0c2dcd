#include "net/transport/routing/RoutePayload.h"

#include "net/kit/streams/Buffer.h"
#include "net/transport/packets/PacketOut.h"

namespace Corvane {

PacketOut* MakeRoutePayload(Buffer& datagram, uint8_t packetType, const InetAddress& address) {
  auto* payload = new Buffer(kRouteHeaderBytes + datagram.GetLength());
  uint8_t header[kRouteHeaderBytes];
  const uint32_t host = address.GetAddress();
  const uint16_t port = address.GetPort();
  for (uint32_t i = 0; i < 4; ++i) header[i] = static_cast<uint8_t>(host >> (8 * i));
  header[4] = static_cast<uint8_t>(port);
  header[5] = static_cast<uint8_t>(port >> 8);
  if (!payload->Write(header, kRouteHeaderBytes) || !payload->Append(datagram)) {
    payload->Release();
    return nullptr;
  }
  auto* packet = new PacketOut(nullptr, packetType, 0, payload);
  payload->Release();
  return packet;
}

bool ParseRoutePayload(Buffer& payload, InetAddress& address, Buffer& datagram) {
  const uint32_t length = payload.GetLength();
  if (length < kRouteHeaderBytes) return false;
  const uint8_t* bytes = payload.GetData();
  uint32_t host = 0;
  for (uint32_t i = 0; i < 4; ++i) host |= uint32_t{bytes[i]} << (8 * i);
  address.SetAddress(host);
  address.SetPort(static_cast<uint16_t>(bytes[4] | bytes[5] << 8));
  datagram.Clear();
  return length == kRouteHeaderBytes || datagram.Write(bytes + kRouteHeaderBytes, length - kRouteHeaderBytes);
}

}  // namespace Corvane
