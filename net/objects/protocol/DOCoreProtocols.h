#pragma once
// What the DOCore of a kit instance sends and receives with: the bundling policy, the
// DO stream (the PRUDP stream of stream type 1, its bundling on with no delay), the
// object-duplication protocol, the stations' send path and their manager, the protocol
// request broker with the duplicated-object protocol server, the outbox through which
// duplicated objects send, the connection manager that handles the DO stream, and the
// station objects' hooks, installed for as long as these live. They are built in that
// order and stand beside the DOCore, whose own layer cannot hold them.
//
//   Corvane::DOCore core;
//   Corvane::DOCoreProtocols protocols(*kitCore->GetScheduler(), transport);   // null: the network's
//   protocols.GetStationLinks().SetEndPoint(station, endPoint);

#include "engine/core/statics/Service.h"
#include "net/objects/protocol/DOProtocolServer.h"
#include "net/objects/protocol/ObjDupOutbox.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/objects/protocol/ProtocolRequestBroker.h"
#include "net/objects/protocol/StationConnectionManager.h"
#include "net/objects/protocol/StationLinks.h"
#include "net/objects/protocol/StationManager.h"
#include "net/transport/prudp/PRUDPStream.h"
#include "net/transport/streams/BundlingPolicy.h"
#include "net/transport/streams/StationFlush.h"

namespace Corvane {

class RootTransport;
class Scheduler;

class DOCoreProtocols {
 public:
  /// The duplicated-object protocol server's id with the broker.
  static constexpr uint8_t kDOProtocolServerId = 3;

  /// The DO stream runs on the transport (null: the network's, when there is one).
  explicit DOCoreProtocols(Scheduler& scheduler, RootTransport* transport = nullptr);
  ~DOCoreProtocols();
  DOCoreProtocols(const DOCoreProtocols&) = delete;
  DOCoreProtocols& operator=(const DOCoreProtocols&) = delete;

  BundlingPolicy& GetBundlingPolicy() { return bundling_; }
  PRUDPStream& GetDOStream() { return doStream_; }
  ObjDupProtocol& GetProtocol() { return protocol_; }
  StationLinks& GetStationLinks() { return links_; }
  StationManager& GetStationManager() { return stations_; }
  ProtocolRequestBroker& GetBroker() { return broker_; }
  DOProtocolServer& GetServer() { return server_; }
  StationConnectionManager& GetConnectionManager() { return connections_; }

 private:
  BundlingPolicy bundling_;
  PRUDPStream doStream_;
  ObjDupProtocol protocol_;
  StationLinks links_;
  StationManager stations_;
  ProtocolRequestBroker broker_{nullptr};
  DOProtocolServer server_;
  ObjDupOutbox outbox_;
  zyn::ScopedService<DOOutbox> useOutbox_;
  StationConnectionManager connections_;
  ScopedStationFlush useFlush_;
  zyn::ScopedService<StationHooks> useStationHooks_;
};

}  // namespace Corvane
