#pragma once
// The DOCore's connection manager: it handles the DO stream, checks every incoming
// connection's data (the connecting station's handle and the handle it believes this
// station has) and makes the object-duplication protocol the handler of each accepted end
// point. It connects directly in connection modes 0 and 2 and through the routing relay
// in modes 1 and 2.
//
//   Corvane::StationConnectionManager connections(protocol, stations);
//   connections.AddStream(&doStream);
//   auto data = Corvane::StationConnectionManager::MakeConnectionData(local, target);

#include <cstdint>
#include <memory>

#include "net/kit/objects/DOHandle.h"
#include "net/transport/connection/ConnectionManager.h"

namespace Corvane {

class Buffer;
class ObjDupProtocol;
class StationManager;

class StationConnectionManager final : public ConnectionManager {
 public:
  StationConnectionManager(ObjDupProtocol& protocol, StationManager& stations);

  /// The connection data of a connect: the connecting station, then the station it
  /// believes it reaches (0: unknown).
  static Buffer* MakeConnectionData(DOHandle source, DOHandle target);

  /// When off, a connection is accepted only from a station known here.
  void SetAcceptUnknown(bool accept) { acceptUnknown_ = accept; }
  bool IsAcceptingUnknown() const { return acceptUnknown_; }
  /// A joining station that gave up: join responses and incoming end points are ignored.
  void SetJoinAborted(bool aborted) { joinAborted_ = aborted; }
  bool IsJoinAborted() const { return joinAborted_; }

 protected:
  /// Accepts a connection whose target is 0, the local station, or made while the local
  /// station has no handle yet, from a known station unless unknown ones are accepted;
  /// the end point then carries the connecting station's handle. Refuses and logs the rest.
  bool ValidateConnection(Buffer* payload, PRUDPEndPoint* endPoint) override;

 private:
  bool IsKnown(DOHandle station) const;

  StationManager& stations_;
  bool acceptUnknown_ = true;
  bool joinAborted_ = false;
};

}  // namespace Corvane
