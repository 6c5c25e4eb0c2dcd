#include "net/transport/routing/RoutingStream.h"

#include "net/kit/streams/Buffer.h"
#include "net/transport/packets/PacketIn.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/routing/RoutePayload.h"
#include "net/transport/routing/RoutingTable.h"
#include "net/transport/udp/RootTransport.h"

namespace Corvane {

namespace {
constexpr uint32_t kRelayLifetimePeriods = 3;
}  // namespace

RoutingStream::RoutingStream() : Stream(kStreamTypeRouting) {
  relays_.Construct(kRelayLifetimePeriods * GetSettings().pingPeriod);
}

bool RoutingStream::ReceivePacket(uint16_t localPort, uint8_t, PacketIn* packet) {
  Buffer* payload = packet->GetPayload();
  if (transport_ == nullptr || transport_->GetRoutingTable() == nullptr || payload == nullptr ||
      payload->GetLength() < kMinimumPayload) {
    return false;
  }
  InetAddress named;
  Buffer datagram(payload->GetLength());
  ParseRoutePayload(*payload, named, datagram);
  const bool taken = packet->GetType() == kPacketDATA ? Deliver(localPort, *packet, named, datagram)
                                                      : Forward(localPort, *packet, named, datagram);
  if (taken) packet->Release();
  return taken;
}

bool RoutingStream::Deliver(uint16_t localPort, PacketIn& packet, const InetAddress& sender, Buffer& datagram) {
  relays_.Add(sender, packet.GetPeerAddress(), false);
  if (transport_->ReceiveDatagram(localPort, datagram, sender)) return true;
  relays_.Remove(sender);
  return false;
}

bool RoutingStream::Forward(uint16_t localPort, PacketIn& packet, const InetAddress& named, Buffer& datagram) {
  RoutingTable& table = *transport_->GetRoutingTable();
  InetAddress destination = named;
  InetAddress sender = packet.GetPeerAddress();
  if (named.GetAddress() == RoutingTable::GetRoutingNetwork()) {
    // A peer known by route number: the destination is the number's address, and the
    // destination sees the sender by the sender's own number. A number the table does not
    // know would forward to an empty address or name nobody: such packets are dropped.
    uint16_t senderNumber = 0;
    if (!table.GetAddress(named.GetPort(), destination) || !table.GetRouteNumber(packet.GetPeerAddress(), senderNumber)) {
      return false;
    }
    sender = InetAddress();
    sender.SetAddress(RoutingTable::GetRoutingNetwork());
    sender.SetPort(senderNumber);
  }
  if (filter_ && !filter_(sender, destination, packet)) return false;
  PacketOut* forwarded = MakeRoutePayload(datagram, kPacketDATA, sender);
  if (forwarded == nullptr) return false;
  transport_->GetStatistics().Add(TransportStatistics::kForwardedBitsXmit, datagram.GetLength() * 8 + 224);
  transport_->GetStatistics().Add(TransportStatistics::kForwardedPacketsXmit, 1);
  forwarded->SetPeerAddress(destination);
  transport_->Send(localPort, kStreamTypeRouting, RoutingTable::kStreamId, RoutingTable::kStreamId, forwarded, false);
  forwarded->Release();
  return true;
}

}  // namespace Corvane
