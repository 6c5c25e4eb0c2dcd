#pragma once
// The transport's routes: the relays that reach routed peers (in its routing stream) and
// the route numbers of peers known by number, whose virtual addresses lie in the network
// 255.0.0.0 with the route number as port. The transport asks it, for every datagram it
// sends, whether the destination is routed.
//
//   Corvane::RoutingTable& routes = *transport.GetRoutingTable();
//   routes.SetEnabled(true);                         // by the connection manager
//   Corvane::InetAddress virtualAddress;
//   routes.MakeVirtualAddress(7, peer, virtualAddress);   // 255.0.0.0:7
//
// Used on the transport's work under the kit's main lock.

#include <cstdint>
#include <map>

#include "net/transport/inet/InetAddress.h"
#include "net/transport/routing/RoutingStream.h"

namespace Corvane {

class Buffer;

class RoutingTable {
 public:
  /// The stream id of every routing stream.
  static constexpr uint8_t kStreamId = 1;

  RoutingTable() = default;
  /// Unregisters the stream, then empties the relays and both number maps.
  ~RoutingTable();
  RoutingTable(const RoutingTable&) = delete;
  RoutingTable& operator=(const RoutingTable&) = delete;

  /// Stores the flag and (un)registers the stream on the transport; the registration's
  /// result (false without a transport).
  bool SetEnabled(bool on);
  /// Moves the stream's registration to the new transport.
  void SetTransport(RootTransport* transport);
  /// Enabled, with a relay for the address that is not the address itself.
  bool IsRouted(const InetAddress& address);
  /// The datagram (its reference taken) to the destination's relay in a deferred ROUTE packet.
  void SendRouted(Buffer* datagram, const InetAddress& destination, uint16_t port);

  /// 0xFF000000: "255.0.0.0" in host order.
  static uint32_t GetRoutingNetwork();
  void AddRoute(uint16_t number, const InetAddress& address);
  bool GetAddress(uint16_t number, InetAddress& address) const;
  bool GetRouteNumber(const InetAddress& address, uint16_t& number) const;
  /// Adds the route; `out` becomes 255.0.0.0 with the number as port.
  void MakeVirtualAddress(uint16_t number, const InetAddress& address, InetAddress& out);
  uint32_t GetMaxDatagramSize() const;

  RoutingStream& GetStream() { return stream_; }
  bool IsEnabled() const { return enabled_ != 0; }
  bool IsRegistered() const { return registered_ != 0; }

 private:
  bool Register();
  void Unregister();

  std::map<uint16_t, InetAddress> addressesByNumber_;
  std::map<InetAddress, uint16_t> numbersByAddress_;
  RoutingStream stream_;
  RootTransport* transport_ = nullptr;  // not owned
  uint8_t enabled_ = 0;
  uint8_t registered_ = 0;
};

}  // namespace Corvane
