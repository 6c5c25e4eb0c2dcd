#pragma once
// The routing stream (stream type 8, id 1) of a transport: it carries datagrams for routed
// peers through a relay. A ROUTE packet names the final destination and is forwarded by the
// relay as a DATA packet naming the first sender; the destination learns the sender's relay
// from it and reads the inner datagram as if it had come straight from the sender.
//
//   routingTable.SetEnabled(true);                         // the stream joins the slot table
//   stream.SetForwardFilter([](auto& from, auto& to, auto&) { return allowed(from, to); });
//
// Used on the transport's work under the kit's main lock.

#include <cstdint>
#include <functional>

#include "net/transport/routing/RelayMap.h"
#include "net/transport/streams/Stream.h"

namespace Corvane {

class Buffer;
class RootTransport;

class RoutingStream : public Stream {
 public:
  /// What a relay lets through: (first sender, destination, packet) → whether to forward.
  using ForwardFilter = std::function<bool(const InetAddress&, const InetAddress&, const PacketIn&)>;
  /// Payloads shorter than this are ignored: a route header and a datagram of a packet.
  static constexpr uint32_t kMinimumPayload = 13;

  /// The relay entries live three times stream type 8's ping period.
  RoutingStream();

  bool ReceivePacket(uint16_t localPort, uint8_t sourceStreamId, PacketIn* packet) override;
  void Service() override {}

  void SetTransport(RootTransport* transport) { transport_ = transport; }
  void SetForwardFilter(ForwardFilter filter) { filter_ = std::move(filter); }
  RelayMap& GetRelays() { return relays_; }

 private:
  /// A DATA packet from relay `relay` naming the first sender.
  bool Deliver(uint16_t localPort, PacketIn& packet, const InetAddress& sender, Buffer& datagram);
  /// A ROUTE packet naming the destination: forwarded as DATA naming the sender.
  bool Forward(uint16_t localPort, PacketIn& packet, const InetAddress& named, Buffer& datagram);

  RelayMap relays_;
  RootTransport* transport_ = nullptr;  // not owned
  ForwardFilter filter_;
};

}  // namespace Corvane
