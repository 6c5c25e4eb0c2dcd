#pragma once
// The DOCore's connection manager: it handles the DO stream, checks every incoming
// connection's data (the connecting station's handle and the handle it believes this
// station has) and makes the object-duplication protocol the handler of each accepted end
// point. It connects directly in connection modes 0 and 2 and through the routing relay
// in modes 1 and 2; in those it switches the transport's routing on when it is built.
// Through the relay a station is known by its route number, the object id of its handle:
// the session master registers every station it admits under it, so the master's route
// table leads from each station to the address it joined from.
//
//   Corvane::StationConnectionManager connections(protocol, stations, transport);
//   connections.AddStream(&doStream);
//   auto data = Corvane::StationConnectionManager::MakeConnectionData(local, target);
//   connections.RegisterStationAddress(joiner, endPoint->GetURL().GetInetAddress());  // host, mode 1

#include <cstdint>
#include <memory>

#include "net/kit/objects/DOHandle.h"
#include "net/transport/connection/ConnectionManager.h"

namespace Corvane {

class Buffer;
class InetAddress;
class ObjDupProtocol;
class RootTransport;
class RoutingTable;
class StationManager;

class StationConnectionManager final : public ConnectionManager {
 public:
  /// Routing on the transport (null: none) is switched on when this connects routed.
  StationConnectionManager(ObjDupProtocol& protocol, StationManager& stations, RootTransport* transport);

  /// The connection data of a connect: the connecting station, then the station it
  /// believes it reaches (0: unknown).
  static Buffer* MakeConnectionData(DOHandle source, DOHandle target);

  /// When off, a connection is accepted only from a station known here.
  void SetAcceptUnknown(bool accept) { acceptUnknown_ = accept; }
  bool IsAcceptingUnknown() const { return acceptUnknown_; }
  /// A joining station that gave up: join responses and incoming end points are ignored.
  void SetJoinAborted(bool aborted) { joinAborted_ = aborted; }
  bool IsJoinAborted() const { return joinAborted_; }

  /// The station's route number: the object id of its handle, 0 (none) when it does not
  /// fit a route number.
  static uint16_t GetRouteNumber(DOHandle station);
  /// The session master's record of a station it admitted: the station's route number
  /// leads to the address. False when this does not connect routed, has no routing, or
  /// the station has no route number.
  bool RegisterStationAddress(DOHandle station, const InetAddress& address);
  /// The session master failed: nothing is routed any more.
  void StopRouting();
  /// The transport's route table, null when there is none.
  RoutingTable* GetRoutingTable() const;

 protected:
  /// Accepts a connection whose target is 0, the local station, or made while the local
  /// station has no handle yet, from a known station unless unknown ones are accepted;
  /// the end point then carries the connecting station's handle. Refuses and logs the rest.
  bool ValidateConnection(Buffer* payload, PRUDPEndPoint* endPoint) override;

 private:
  bool IsKnown(DOHandle station) const;

  StationManager& stations_;
  RootTransport* transport_;  // not owned
  bool acceptUnknown_ = true;
  bool joinAborted_ = false;
};

}  // namespace Corvane
