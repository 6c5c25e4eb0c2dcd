#pragma once
// The DOCore of a started kit with what it sends and receives with: the DOCore (slot 4),
// its protocols on the network's transport, the join side and the station environment,
// built in that order and gone in the reverse one. The facade makes it when the kit
// starts and its teardown deletes it.
//
//   auto* doCore = new Corvane::KitDOCore(*core->GetScheduler());
//   doCore->GetProtocols().GetProtocol();
//   delete doCore;                              // JobTerminateFacade's DeleteDOCore step

#include "net/objects/DOCore.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "net/objects/session/SessionJoinSide.h"
#include "net/objects/session/StationEnvironment.h"

namespace Corvane {

class Scheduler;

class KitDOCore {
 public:
  /// The station manager starts at once.
  explicit KitDOCore(Scheduler& scheduler);
  KitDOCore(const KitDOCore&) = delete;
  KitDOCore& operator=(const KitDOCore&) = delete;

  DOCore& GetCore() { return core_; }
  DOCoreProtocols& GetProtocols() { return protocols_; }

 private:
  DOCore core_;
  DOCoreProtocols protocols_;
  SessionJoinSide joins_;
  StationEnvironment environment_;
};

}  // namespace Corvane
