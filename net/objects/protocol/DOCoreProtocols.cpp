#include "net/objects/protocol/DOCoreProtocols.h"

namespace Corvane {

DOCoreProtocols::DOCoreProtocols(Scheduler& scheduler)
    : bundling_(scheduler),
      protocol_(scheduler),
      links_(protocol_, &bundling_),
      stations_(scheduler, links_),
      outbox_(links_, server_),
      useOutbox_(DOOutboxSlot(), outbox_),
      useFlush_(&links_) {
  server_.SetProtocolId(kDOProtocolServerId);
  server_.SetBroker(&broker_);
  broker_.RegisterProtocol(server_);
  protocol_.SetProtocolServer(&broker_, &server_);
  protocol_.SetStationLinks(&links_);
}

DOCoreProtocols::~DOCoreProtocols() {
  bundling_.StopFlushJob();
  protocol_.SetStationLinks(nullptr);
  protocol_.SetProtocolServer(nullptr, nullptr);
  broker_.UnregisterProtocol(server_);
}

}  // namespace Corvane
