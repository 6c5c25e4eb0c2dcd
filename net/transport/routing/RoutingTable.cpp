#include "net/transport/routing/RoutingTable.h"

#include "net/kit/streams/Buffer.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/routing/RoutePayload.h"
#include "net/transport/udp/RootTransport.h"

namespace Corvane {

RoutingTable::~RoutingTable() {
  Unregister();
  stream_.GetRelays().Clear();
  addressesByNumber_.clear();
  numbersByAddress_.clear();
}

bool RoutingTable::Register() {
  uint8_t id = 0;
  registered_ = transport_->GetStreamSlotTable().RegisterStream(&stream_, kStreamId, id) ? 1 : 0;
  return registered_ != 0;
}

void RoutingTable::Unregister() {
  if (registered_ == 0 || transport_ == nullptr) return;
  if (transport_->GetStreamSlotTable().UnregisterStream(kStreamTypeRouting, kStreamId)) registered_ = 0;
}

bool RoutingTable::SetEnabled(bool on) {
  enabled_ = on ? 1 : 0;
  if (transport_ == nullptr) return false;
  if (on) return registered_ != 0 || Register();
  Unregister();
  return registered_ == 0;
}

void RoutingTable::SetTransport(RootTransport* transport) {
  Unregister();
  transport_ = transport;
  stream_.SetTransport(transport);
  if (enabled_ != 0 && transport_ != nullptr) Register();
}

bool RoutingTable::IsRouted(const InetAddress& address) {
  if (enabled_ == 0) return false;
  InetAddress relay;
  return stream_.GetRelays().Lookup(address, relay) && relay != address;
}

void RoutingTable::SendRouted(Buffer* datagram, const InetAddress& destination, uint16_t port) {
  InetAddress relay;
  stream_.GetRelays().Lookup(destination, relay);
  PacketOut* packet = MakeRoutePayload(*datagram, kPacketROUTE, destination);
  transport_->GetStatistics().Add(TransportStatistics::kRoutedBitsXmit, datagram->GetLength() * 8 + 224);
  transport_->GetStatistics().Add(TransportStatistics::kRoutedPacketsXmit, 1);
  datagram->Release();
  if (packet == nullptr) return;
  packet->SetPeerAddress(relay);
  transport_->Send(port, kStreamTypeRouting, kStreamId, kStreamId, packet, true);
  packet->Release();
}

uint32_t RoutingTable::GetRoutingNetwork() {
  static const uint32_t network = [] {
    InetAddress address(u"255.0.0.0", 0, InetAddress::Lookup::kDottedOnly);
    return address.GetAddress();
  }();
  return network;
}

void RoutingTable::AddRoute(uint16_t number, const InetAddress& address) {
  addressesByNumber_[number] = address;
  numbersByAddress_[address] = number;
}

bool RoutingTable::GetAddress(uint16_t number, InetAddress& address) const {
  const auto at = addressesByNumber_.find(number);
  if (at == addressesByNumber_.end()) return false;
  address = at->second;
  return true;
}

bool RoutingTable::GetRouteNumber(const InetAddress& address, uint16_t& number) const {
  const auto at = numbersByAddress_.find(address);
  if (at == numbersByAddress_.end()) return false;
  number = at->second;
  return true;
}

void RoutingTable::MakeVirtualAddress(uint16_t number, const InetAddress& address, InetAddress& out) {
  AddRoute(number, address);
  out = InetAddress();
  out.SetAddress(GetRoutingNetwork());
  out.SetPort(number);
}

uint32_t RoutingTable::GetMaxDatagramSize() const {
  return transport_ != nullptr ? transport_->GetMaxDatagramSize() : RootTransport::kMaxDatagramSize;
}

}  // namespace Corvane
