#include "tools/station/StationKit.h"

#include <cstdio>
#include <vector>

#include "game/net/ddl/GameDDLDeclarations.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/log/Log.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/kit/time/KitRandom.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/discovery/LANDiscoverySettings.h"
#include "net/objects/discovery/LANSessionDiscovery.h"
#include "net/objects/discovery/SessionDiscoveryTable.h"
#include "net/objects/facade/KitDOCore.h"
#include "net/objects/facade/NetKit.h"
#include "net/objects/session/SessionControl.h"
#include "net/transport/emulation/EmulationDevice.h"
#include "net/transport/network/Network.h"
#include "net/transport/statistics/TransportStatistics.h"
#include "net/transport/udp/UDPTransport.h"
#include "tools/station/GameClassesRun.h"
#include "tools/station/StationCounter.h"

namespace station {

namespace {

/// Connections of a run fail within seconds, not the kit's default half minute.
constexpr uint32_t kConnectionTimeoutMs = 5000;
/// One turn of the loop: the scheduler runs what is due for up to this long.
constexpr int32_t kDispatchMs = 5;
/// LAN discovery probes go to the loopback only.
constexpr const char16_t* kLoopbackBroadcast = u"127.0.0.1";

/// The one interface the transport publishes URLs for: an ordinary one on the loopback.
std::vector<platform::InterfaceAddress> LoopbackInterface() {
  return {{1, platform::InterfaceKind::kEthernet, {127, 0, 0, 1}, {255, 0, 0, 0}, {2, 0, 0, 0, 0, 1}}};
}

/// The tool's one definition file: the counter class, at the first id after the kit's.
class StationDeclarations final : public Corvane::DDLDeclarations {
 public:
  StationDeclarations() : DDLDeclarations(0) {}
  void Init() override {
    counterClassId = GetNextClassID();
    new _DOC_StationCounter(counterClassId);  // the class table owns it
    AdvanceClassID(1);
  }
  uint32_t counterClassId = 0;
};

StationDeclarations& Declarations() {
  static StationDeclarations declarations;
  return declarations;
}

}  // namespace

void StationRegistration::RegisterDeclarations() {
  // Linked first, so initialised after the game's files: its id follows the game's.
  Declarations().Link();
  Corvane::LinkGameDDLDeclarations();
}

StationKit::StationKit(const SessionOptions& options) : interfaces_(LoopbackInterface()) {
  Corvane::SetSchedulerThreadEnabled(false);
  Corvane::SetThreadSafetyEnabled(false);
  Corvane::SetThreadedMode(false);
  Corvane::SetConnectionTimeout(kConnectionTimeoutMs);
  Corvane::SetConnectionMode(options.connectionMode);
  Corvane::BindAddress.Get() = u"127.0.0.1";
  Corvane::DefaultPort.Get() = 0;  // the transport chooses; the host prints it
  Corvane::SeedRandomNumbers(options.seed);
  Corvane::LANDiscoverySettings& lan = Corvane::GetLANDiscoverySettings();
  lan.port = options.lanPort;
  lan.broadcastAddress = kLoopbackBroadcast;
  Corvane::EventLog::GetInstance().SetLevel(options.logLevel);
  // The processes of a run write their lines side by side: each names its station.
  Corvane::EventLog::GetInstance().GetOutputFormat()->SetStation(true);
  Corvane::TraceLog::GetInstance().SetLevel(options.traceFlags);
  Corvane::GameDDLRegistrationSlot().Install(registration_);
  Corvane::SessionControl::AddSessionStartHook(&PublishGameWellKnownObjects);
  kit_ = std::make_unique<Corvane::NetKit>();
  if (!kit_->IsValid()) return;
  Corvane::EmulationDevice& output = Corvane::Network::GetInstance()->GetTransport()->GetOutputEmulation();
  if (options.loss > 0 || options.latencyMs > 0 || options.jitterMs > 0) {
    output.SetLoss(options.loss);
    output.SetLatency(options.latencyMs);
    output.SetJitter(options.jitterMs);
    output.Enable();
  }
  counters_ = dynamic_cast<_DOC_StationCounter*>(Corvane::DOClass::FromClassID(Declarations().counterClassId));
}

StationKit::~StationKit() = default;

void StationKit::Pump() {
  Corvane::Core::GetInstance()->GetScheduler()->Dispatch(kDispatchMs, Corvane::Scheduler::kKeepDispatching);
}

bool StationKit::Terminate(Clock::time_point deadline) {
  auto* context = new Corvane::CallContext;
  const bool begun = kit_->Terminate(context);
  while (begun && context->GetState() == Corvane::CallContext::kCallInProgress && Clock::now() < deadline) Pump();
  const bool succeeded = begun && context->GetState() == Corvane::CallContext::kSucceeded;
  context->Release();
  return succeeded;
}

Corvane::DOCoreProtocols& StationKit::GetProtocols() { return kit_->GetKitDOCore()->GetProtocols(); }

Corvane::DOStore& StationKit::GetStore() { return kit_->GetKitDOCore()->GetCore().GetStore(); }

uint16_t StationKit::GetLANPort() const {
  Corvane::SessionDiscoveryTable* table = Corvane::SessionDiscoveryTable::GetInstance();
  auto* lan = table != nullptr ? static_cast<Corvane::LANSessionDiscovery*>(
                                     table->FindProtocol(Corvane::LANSessionDiscovery::kName))
                               : nullptr;
  return lan != nullptr ? lan->GetBoundPort() : 0;
}

void StationKit::PrintRouting() {
  Corvane::TransportStatistics& statistics = Corvane::Network::GetInstance()->GetTransport()->GetStatistics();
  std::printf("ROUTING routed %u forwarded %u\n",
              statistics.Get(Corvane::TransportStatistics::kRoutedPacketsXmit).GetTotal(),
              statistics.Get(Corvane::TransportStatistics::kForwardedPacketsXmit).GetTotal());
}

}  // namespace station
