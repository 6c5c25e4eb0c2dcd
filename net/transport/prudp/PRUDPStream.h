#pragma once
// The connection-oriented stream of one stream type and id: it proves that each packet
// comes from a peer that heard from this station (the packet signature), answers SYNs
// without keeping state, makes an end point when a peer's CONNECT arrives (asking its
// event handler), hands USER packets to the handler, and routes everything else to the
// sender's end point. It owns those end points, indexes them by connection and principal
// id, and keeps the timeout queue that drives their retransmissions and keep-alives.
//
//   Corvane::PRUDPStream stream(Corvane::kStreamTypeDO, transport);
//   uint8_t id = 0;
//   stream.Register(1, id);
//   Corvane::PRUDPEndPoint* peer = stream.CreateEndPoint(url);   // referenced
//   ...
//   stream.ReleaseEndPoint(peer);   // unreferenced and not accepted: destroyed by Service
//
// Every operation on the map, the indexes or a send takes the kit's main lock (re-entrant);
// the transport holds it while it delivers packets and services the stream.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "net/kit/time/GaugeCounter.h"
#include "net/transport/inet/InetAddress.h"
#include "net/transport/prudp/ConnectionOrientedStream.h"
#include "net/transport/prudp/TimeoutQueue.h"
#include "net/transport/signature/TransportSignatureGenerator.h"

namespace Corvane {

class Buffer;
class EndPoint;
class PRUDPEndPoint;
class StationURL;

class PRUDPStream : public ConnectionOrientedStream {
 public:
  /// The least time between two runs of the timeout queue.
  static constexpr uint64_t kServicePeriodMs = 25;
  /// The address of `SendBroadcast` and its stand-in when this station has no local URL.
  static constexpr uint32_t kBroadcastAddress = 0xFFFFFFFFu;
  static constexpr uint32_t kLoopbackAddress = 0x7F000001u;
  /// Result codes of the USER sends.
  static constexpr uint32_t kInvalidURL = 0x80050003u;
  static constexpr uint32_t kNoPayload = 0x8001000Au;
  static constexpr uint32_t kSendRefused = 0x80050007u;

  PRUDPStream(uint32_t type, RootTransport* transport);
  /// Unregisters, fails the pending operations, then destroys every end point it still has.
  ~PRUDPStream() override;

  bool ReceivePacket(uint16_t localPort, uint8_t sourceStreamId, PacketIn* packet) override;
  /// Runs the timeout queue when more than 25 ms passed since its last run (the first call
  /// only notes the time), then destroys the end points waiting for deletion.
  void Service() override;
  /// Also makes every end point Faulty.
  void Unregister() override;
  /// Completes every end point's pending Connect or Disconnect with a callback as failed:
  /// whoever waits on one holds a reference of its own for it, given back only then. The
  /// owner calls it before what those callers use goes away.
  void FailPendingOperations();
  bool AcceptsURL(const StationURL& url) const override;
  const char16_t* GetSchemeName() const override { return u"prudp"; }

  /// Success; a stream without a transport takes the network's.
  Result Initialize();
  /// Finds or makes the URL's end point and raises its reference count; null for an
  /// invalid URL.
  PRUDPEndPoint* CreateEndPoint(const StationURL& url);
  void AddRefEndPoint(PRUDPEndPoint* endPoint);
  /// Lowers the reference count; an unreferenced end point that is not accepted leaves the
  /// map and is destroyed by the next Service.
  void ReleaseEndPoint(PRUDPEndPoint* endPoint);
  /// The removal rule alone, without touching the reference count.
  void RemoveIfUnused(PRUDPEndPoint* endPoint);
  /// The end point of the peer address and stream id, not referenced; null when none.
  PRUDPEndPoint* FindEndPoint(const InetAddress& peer, uint8_t peerStreamId) const;
  /// The first end point of the connection id, referenced; null when none.
  PRUDPEndPoint* FindEndPointByConnectionID(uint32_t id);

  void RegisterPrincipalID(uint32_t id, EndPoint* endPoint);
  bool UnregisterPrincipalID(uint32_t id, EndPoint* endPoint);
  PRUDPEndPoint* FindByPrincipalID(uint32_t id) const;
  void RegisterConnectionID(uint32_t id, EndPoint* endPoint);
  bool UnregisterConnectionID(uint32_t id, EndPoint* endPoint);
  PRUDPEndPoint* FindByConnectionID(uint32_t id) const;
  size_t GetConnectionIDCount() const { return byConnection_.size(); }

  /// A USER packet to every station of the local network (to 127.0.0.1 without a local
  /// URL), at the kit's default port.
  Result SendBroadcast(Buffer* payload);
  /// A connectionless USER packet to the URL's address.
  Result SendUser(const StationURL& url, Buffer* payload);
  /// CONNECT, DATA, DISCONNECT, PING, ROUTE and RAW.
  static bool IsConnectionPacketType(uint8_t type);

  /// The signature a peer at the address must put in every packet it sends here.
  uint32_t GetExpectedSignature(const InetAddress& peer);
  TimeoutQueue& GetTimeoutQueue() { return timeouts_; }
  const GaugeCounter& GetConnectionsGauge() const { return connections_; }
  size_t GetEndPointCount() const { return endPoints_.size(); }
  /// The transport's port sends go from: the override, or the transport's default one.
  uint16_t GetLocalPort() const;
  void SetLocalPortOverride(uint16_t port) { localPortOverride_ = port; }

 private:
  using Key = std::pair<InetAddress, uint8_t>;
  PRUDPEndPoint* FindOrCreate(const StationURL& url, uint16_t localPort);
  void AnswerSyn(uint16_t localPort, uint8_t sourceStreamId, PacketIn* syn, uint32_t signature);
  /// The end point of a peer's CONNECT, made or found; null when the handler refused it.
  PRUDPEndPoint* AcceptConnection(uint16_t localPort, uint8_t sourceStreamId, PacketIn* connect);
  void DestroyDeleted();
  static bool Unindex(std::multimap<uint32_t, EndPoint*>& index, uint32_t id, EndPoint* endPoint);

  TimeoutQueue timeouts_;
  std::map<Key, PRUDPEndPoint*> endPoints_;
  std::vector<PRUDPEndPoint*> deleted_;
  uint64_t lastService_ = 0;
  GaugeCounter connections_;
  TransportSignatureGenerator signatures_;
  // Only PRUDP end points are indexed.
  std::multimap<uint32_t, EndPoint*> byPrincipal_;
  std::multimap<uint32_t, EndPoint*> byConnection_;
  bool closing_ = false;
  uint16_t localPortOverride_ = 0;
};

}  // namespace Corvane
