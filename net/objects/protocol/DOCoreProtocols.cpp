#include "net/objects/protocol/DOCoreProtocols.h"

#include "net/transport/network/Network.h"
#include "net/transport/udp/UDPTransport.h"
#include "net/transport/streams/StreamSettings.h"

namespace Corvane {

namespace {

/// The DO stream's type, its settings made ready first: its packets carry their size so
/// the stations' bundles can share datagrams, and nothing holds them back until the
/// bundling policy's flush job runs.
uint32_t ConfigureDOStreamType() {
  StreamSettings::ForType(kStreamTypeDO).bundling.Enable(0);
  return kStreamTypeDO;
}

/// The transport the DO stream runs on: the given one, else the network's when there is one.
RootTransport* ChooseTransport(RootTransport* given) {
  if (given != nullptr) return given;
  Network* network = Network::GetInstance();
  return network != nullptr ? network->GetTransport() : nullptr;
}

}  // namespace

DOCoreProtocols::DOCoreProtocols(Scheduler& scheduler, RootTransport* transport)
    : bundling_(scheduler),
      doStream_(ConfigureDOStreamType(), ChooseTransport(transport)),
      protocol_(scheduler),
      links_(protocol_, &bundling_),
      stations_(scheduler, links_),
      outbox_(links_, server_),
      useOutbox_(DOOutboxSlot(), outbox_),
      connections_(protocol_, stations_, doStream_.GetTransport()),
      useFlush_(&links_),
      useStationHooks_(StationHooksSlot(), stations_) {
  doStream_.Initialize();
  connections_.AddStream(&doStream_);
  stations_.SetConnectionSide(&connections_, &doStream_);
  server_.SetProtocolId(kDOProtocolServerId);
  server_.SetBroker(&broker_);
  broker_.RegisterProtocol(server_);
  protocol_.SetProtocolServer(&broker_, &server_);
  protocol_.SetStationLinks(&links_);
  protocol_.SetDOStream(&doStream_);
}

DOCoreProtocols::~DOCoreProtocols() {
  // A connection job waiting on a connect holds itself for the callback; told now, it goes
  // while the station manager it uses still stands.
  doStream_.FailPendingOperations();
  // The connection manager goes before the station manager whose jobs it serves.
  stations_.SetConnectionSide(nullptr, nullptr);
  bundling_.StopFlushJob();
  protocol_.Stop();
  protocol_.SetDOStream(nullptr);
  protocol_.SetStationLinks(nullptr);
  protocol_.SetProtocolServer(nullptr, nullptr);
  broker_.UnregisterProtocol(server_);
}

}  // namespace Corvane
