#include "tools/station/SessionStation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "net/kit/calls/CallContext.h"
#include "net/kit/components/SystemComponent.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/log/Log.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/kit/time/KitRandom.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/IDGenerator.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "net/objects/protocol/RMCContext.h"
#include "net/objects/protocol/SessionMethodCalls.h"
#include "net/objects/protocol/StationLinks.h"
#include "net/objects/protocol/StationManager.h"
#include "net/objects/session/GlobalDiscovery.h"
#include "net/objects/session/SessionControl.h"
#include "net/objects/session/SessionJoinSide.h"
#include "net/objects/session/StationEnvironment.h"
#include "net/transport/emulation/EmulationDevice.h"
#include "net/transport/inet/InetAddress.h"
#include "net/transport/network/Network.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/statistics/TransportStatistics.h"
#include "net/transport/udp/UDPTransport.h"
#include "net/transport/urls/StationURL.h"
#include "platform/net/NetworkInterfaces.h"
#include "tools/station/JoinDenials.h"
#include "tools/station/StationArguments.h"
#include "tools/station/StationCounter.h"

namespace station {

namespace {

using Clock = std::chrono::steady_clock;
using Corvane::DOHandle;

/// Connections of a run fail within seconds, not the kit's default half minute.
constexpr uint32_t kConnectionTimeoutMs = 5000;
/// One turn of the loop: the scheduler runs what is due for up to this long.
constexpr int32_t kDispatchMs = 5;
/// How long a leaving station goes on sending its deletions and closing its connections.
constexpr uint32_t kLeaveDrainMs = 1500;
/// A termination the session master did not grant is asked for again after this long.
constexpr uint32_t kTerminationRetryMs = 100;

/// The one interface the transport publishes URLs for: an ordinary one on the loopback.
std::vector<platform::InterfaceAddress> LoopbackInterface() {
  return {{1, platform::InterfaceKind::kEthernet, {127, 0, 0, 1}, {255, 0, 0, 0}, {2, 0, 0, 0, 0, 1}}};
}

/// The kit of one station, brought up in the facade's order by hand: the core, the
/// declarations with every class (the tool's counter class after the kit's own), the
/// network, the DOCore with its protocols, joins and station environment, and global
/// discovery in the "DOCore" group. It runs on this thread alone. It is never torn down:
/// the kit's teardown sequence belongs to its facade, so a run ends with its process
/// (`EndRun`).
class StationKit {
 public:
  explicit StationKit(const SessionOptions& options) {
    Corvane::SetSchedulerThreadEnabled(false);
    Corvane::SetThreadSafetyEnabled(false);
    Corvane::SetThreadedMode(false);
    Corvane::SetConnectionTimeout(kConnectionTimeoutMs);
    Corvane::SetConnectionMode(options.connectionMode);
    Corvane::BindAddress.Get() = u"127.0.0.1";
    Corvane::DefaultPort.Get() = 0;  // the transport chooses; the host prints it
    Corvane::SeedRandomNumbers(options.seed);
    core_ = Corvane::Core::Acquire();
    Corvane::EventLog::GetInstance().SetLevel(options.logLevel);
    Corvane::TraceLog::GetInstance().SetLevel(options.traceFlags);
    Corvane::TraceLog::GetInstance().SetOutputEnabled(true);  // as a kit's first start does
    declarations_.Link();
    Corvane::DDLDeclarations::InitAll();
    counters_ = std::make_unique<_DOC_StationCounter>(Corvane::DOClass::GetHighestClassID() + 1);
    network_ = Corvane::Network::AcquireNetwork();
    Corvane::EmulationDevice& output = network_->GetTransport()->GetOutputEmulation();
    if (options.loss > 0 || options.latencyMs > 0 || options.jitterMs > 0) {
      output.SetLoss(options.loss);
      output.SetLatency(options.latencyMs);
      output.SetJitter(options.jitterMs);
      output.Enable();
    }
    doCore_ = std::make_unique<Corvane::DOCore>();
    protocols_ = std::make_unique<Corvane::DOCoreProtocols>(*core_->GetScheduler(), network_->GetTransport());
    protocols_->GetStationManager().Initialize();
    joins_ = std::make_unique<Corvane::SessionJoinSide>(*protocols_);
    environment_ = std::make_unique<Corvane::StationEnvironment>(*protocols_);
    doCoreGroup_ = new Corvane::SystemComponentGroup(u"DOCore");
    Corvane::GlobalDiscoveryExtension::Create(*doCoreGroup_);
    doCoreGroup_->Initialize();
    doCoreGroup_->GetState();  // the members follow: the discovery callback is registered
  }
  StationKit(const StationKit&) = delete;
  StationKit& operator=(const StationKit&) = delete;

  /// One turn: received datagrams, due jobs and what they send.
  void Pump() { core_->GetScheduler()->Dispatch(kDispatchMs, Corvane::Scheduler::kKeepDispatching); }
  _DOC_StationCounter& GetCounters() { return *counters_; }
  Corvane::DOCoreProtocols& GetProtocols() { return *protocols_; }
  Corvane::DOStore& GetStore() { return doCore_->GetStore(); }
  /// What went through a relay: packets this station sent routed, and packets it forwarded
  /// as the relay of others.
  void PrintRouting() {
    Corvane::TransportStatistics& statistics = network_->GetTransport()->GetStatistics();
    std::printf("ROUTING routed %u forwarded %u\n",
                statistics.Get(Corvane::TransportStatistics::kRoutedPacketsXmit).GetTotal(),
                statistics.Get(Corvane::TransportStatistics::kForwardedPacketsXmit).GetTotal());
  }

 private:
  platform::ScopedInterfaceList interfaces_{LoopbackInterface()};
  Corvane::Core* core_ = nullptr;
  Corvane::DOCoreDDLDeclarations declarations_;
  std::unique_ptr<_DOC_StationCounter> counters_;
  Corvane::Network* network_ = nullptr;
  std::unique_ptr<Corvane::DOCore> doCore_;
  std::unique_ptr<Corvane::DOCoreProtocols> protocols_;
  std::unique_ptr<Corvane::SessionJoinSide> joins_;
  std::unique_ptr<Corvane::StationEnvironment> environment_;
  Corvane::SystemComponentGroup* doCoreGroup_ = nullptr;
};

/// A counter call to another station's counter, answered with the new count.
struct CounterCall {
  Corvane::RMCContext* call = nullptr;
  uint32_t answer = 0;
};

/// What a station does with the other stations' counters: calls each once.
class CounterCalls {
 public:
  explicit CounterCalls(StationKit& kit, uint32_t amount) : kit_(kit), amount_(amount) {}
  ~CounterCalls() {
    for (auto& [handle, call] : calls_) call.call->Release();
  }
  CounterCalls(const CounterCalls&) = delete;
  CounterCalls& operator=(const CounterCalls&) = delete;

  /// Starts a call on every counter of another station that has none yet.
  void CallNewCounters() {
    Corvane::MainLockHold hold;
    const uint32_t classId = kit_.GetCounters().GetClassID();
    for (Corvane::DuplicatedObject* object : kit_.GetStore().GetDuplicas()) {
      if (object->PeekHandle().GetClassId() != classId || !object->HasFlag(Corvane::DuplicatedObject::kFlagMainRef) ||
          calls_.count(object->PeekHandle().GetValue()) != 0) {
        continue;
      }
      CounterCall& entry = calls_[object->PeekHandle().GetValue()];
      entry.call = new Corvane::RMCContext(DOHandle(), false);
      entry.call->AddFlags(Corvane::CallContext::kToMaster);
      if (!entry.call->PrepareCall(object->PeekHandle(), kit_.GetCounters().GetAddID())) continue;
      entry.call->GetMessage()->AppendValue(amount_);
      entry.call->AddReturnSlot(&entry.answer);
      entry.call->Send();
      std::printf("CALL counter 0x%08x of station 0x%08x\n", object->PeekHandle().GetValue(),
                  object->GetMasterStation().GetHandle().GetValue());
    }
  }
  /// Counts the calls that were answered with a count of at least the amount.
  uint32_t CountAnswered() const {
    uint32_t answered = 0;
    for (const auto& [handle, entry] : calls_) {
      if (entry.call->GetState() == Corvane::CallContext::kSucceeded && entry.answer >= amount_) ++answered;
    }
    return answered;
  }
  /// True when a call ended without success.
  bool AnyFailed() const {
    for (const auto& [handle, entry] : calls_) {
      const uint32_t state = entry.call->GetState();
      if (Corvane::CallContext::IsTerminal(state) && state != Corvane::CallContext::kSucceeded) return true;
    }
    return false;
  }
  size_t Count() const { return calls_.size(); }

 private:
  StationKit& kit_;
  uint32_t amount_;
  std::map<uint32_t, CounterCall> calls_;
};

/// The local station's counter, made and published as soon as the class's generator
/// gives it an id (a joiner's first range comes from the session master).
class OwnCounter {
 public:
  explicit OwnCounter(StationKit& kit) : kit_(kit) {}
  bool TryPublish() {
    if (counter_ != nullptr) return true;
    Corvane::MainLockHold hold;
    auto* made = static_cast<StationCounter*>(
        Corvane::DuplicatedObject::Create(kit_.GetCounters().GetClassID(), 0));
    if (made == nullptr) return false;
    if (!made->Publish(0)) {
      made->DeleteMain();
      return false;
    }
    counter_ = made;
    std::printf("PUBLISHED counter 0x%08x\n", counter_->PeekHandle().GetValue());
    return true;
  }
  StationCounter* Get() const { return counter_; }
  void Delete() {
    if (counter_ == nullptr) return;
    counter_->DeleteMain();
    counter_ = nullptr;
  }

 private:
  StationKit& kit_;
  StationCounter* counter_ = nullptr;
};


/// The other stations' objects as this station sees them: every one seen, those still
/// here, and those that went without leaving. On the session master a station left
/// cleanly when the master granted its termination; elsewhere every station that goes is
/// counted as vanished (the runs have no other joiner leave first).
class StationsPresent {
 public:
  explicit StationsPresent(StationKit& kit) : kit_(kit) {}
  void Update() {
    Corvane::MainLockHold hold;
    Corvane::Session* session = Corvane::Session::GetInstance();
    const bool master = session != nullptr && session->IsADuplicationMaster();
    if (master) {
      for (DOHandle station : session->GetLeavingStations()) granted_.insert(station.GetValue());
    }
    std::set<uint32_t> present;
    for (Corvane::DuplicatedObject* object : kit_.GetStore().GetDuplicas()) {
      // A removed station whose last references are still let go is gone all the same; one
      // still joining is not here yet (the host makes one for every request, denied or not).
      if (object->PeekHandle().GetClassId() != Corvane::Station::kClassId ||
          !object->HasFlag(Corvane::DuplicatedObject::kFlagMainRef) ||
          static_cast<Corvane::Station*>(object)->GetState() == Corvane::Station::kJoining) {
        continue;
      }
      present.insert(object->PeekHandle().GetValue());
      seen_.insert(object->PeekHandle().GetValue());
    }
    for (uint32_t handle : seen_) {
      if (present.count(handle) != 0 || !gone_.insert(handle).second || granted_.count(handle) != 0) continue;
      ++vanished_;
      std::printf(master ? "GONE without leaving: station 0x%08x\n" : "GONE: station 0x%08x\n", handle);
    }
    present_ = static_cast<uint32_t>(present.size());
  }
  uint32_t CountSeen() const { return static_cast<uint32_t>(seen_.size()); }
  uint32_t CountPresent() const { return present_; }
  uint32_t CountVanished() const { return vanished_; }

 private:
  StationKit& kit_;
  std::set<uint32_t> seen_;
  std::set<uint32_t> gone_;
  std::set<uint32_t> granted_;
  uint32_t present_ = 0;
  uint32_t vanished_ = 0;
};

/// One more call of the session master's counter after the others' vanishing, answered
/// before the deadline.
bool CallHostCounterAgain(StationKit& kit, uint32_t amount, Clock::time_point deadline) {
  Corvane::RMCContext call(DOHandle(), false);
  uint32_t answer = 0;
  {
    Corvane::MainLockHold hold;
    Corvane::DuplicatedObject* counter = nullptr;
    for (Corvane::DuplicatedObject* object : kit.GetStore().GetDuplicas()) {
      if (object->PeekHandle().GetClassId() == kit.GetCounters().GetClassID() &&
          object->GetMasterStation().GetHandle() == Corvane::GetDOEnvironment().GetSessionMasterStation()) {
        counter = object;
      }
    }
    call.AddFlags(Corvane::CallContext::kToMaster);
    if (counter == nullptr || !call.PrepareCall(counter->PeekHandle(), kit.GetCounters().GetAddID())) return false;
    call.GetMessage()->AppendValue(amount);
    call.AddReturnSlot(&answer);
    call.Send();
  }
  while (call.GetState() == Corvane::CallContext::kCallInProgress && Clock::now() < deadline) kit.Pump();
  return call.GetState() == Corvane::CallContext::kSucceeded && answer >= amount;
}

/// Ends the process with the run's exit code once its lines are out.
[[noreturn]] void EndRun(int code) {
  std::fflush(stdout);
  std::_Exit(code);
}

int RunHost(StationKit& kit, const SessionOptions& options) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(options.deadlineMs);
  JoinDenials::Install(options.deny);
  if (!Corvane::SessionControl::CreateSession(u"vallorn-station", true)) {
    std::printf("RESULT failed: the session could not be created\n");
    return 1;
  }
  std::printf("PORT %u\n", static_cast<unsigned>(kit.GetProtocols().GetProtocol().GetPort()));
  std::fflush(stdout);
  OwnCounter own(kit);
  CounterCalls calls(kit, options.amount);
  // Every joiner's station object arrives here and goes again when it leaves, or when the
  // fault processing removes a station that vanished.
  const uint32_t others = options.stations - 1;
  StationsPresent stations(kit);
  bool done = false;
  while (!done && Clock::now() < deadline) {
    kit.Pump();
    own.TryPublish();
    calls.CallNewCounters();
    stations.Update();
    // Each joiner calls once; when some vanish, each staying one calls again afterwards.
    const uint32_t expectedCalls = others + (options.vanished > 0 ? others - options.vanished : 0);
    const bool served = own.Get() != nullptr && own.Get()->GetCallsServed() >= expectedCalls;
    done = served && calls.CountAnswered() >= others && stations.CountSeen() >= others && stations.CountPresent() == 0 &&
           stations.CountVanished() >= options.vanished && JoinDenials::CountDenied() >= options.deny;
    std::fflush(stdout);
  }
  std::printf("RESULT %s host: %u joined, %u denied, %u counters called (%u answered), %u calls served, count %u, %u left, "
              "%u vanished\n",
              done ? "ok" : "failed", stations.CountSeen(), JoinDenials::CountDenied(), static_cast<unsigned>(calls.Count()), calls.CountAnswered(),
              own.Get() != nullptr ? own.Get()->GetCallsServed() : 0, own.Get() != nullptr ? own.Get()->GetCount() : 0,
              stations.CountSeen() - stations.CountPresent() - stations.CountVanished(), stations.CountVanished());
  return done ? 0 : 1;
}

/// The joiner's clean leave: the session master grants its termination, then its station
/// is Leaving and its objects go; what that sends drains before the run ends.
bool Leave(StationKit& kit, OwnCounter& own, Clock::time_point deadline) {
  bool granted = false;
  while (!granted && Clock::now() < deadline) {
    Corvane::RMCContext ask(DOHandle(), false);
    ask.AddFlags(Corvane::CallContext::kToMaster);
    bool answer = false;
    if (!Corvane::SessionMethodCalls::SynchronizeTermination(ask, &answer, Corvane::DOCore::GetLocalStation())) {
      return false;
    }
    while (ask.GetState() == Corvane::CallContext::kCallInProgress && Clock::now() < deadline) kit.Pump();
    granted = ask.GetState() == Corvane::CallContext::kSucceeded && answer;
    const auto retry = Clock::now() + std::chrono::milliseconds(kTerminationRetryMs);
    while (!granted && Clock::now() < retry) kit.Pump();
  }
  if (!granted) return false;
  {
    Corvane::MainLockHold hold;
    Corvane::Station* local = Corvane::Station::GetLocalStation();
    if (local != nullptr) local->SetLeaving();
    own.Delete();
    if (local != nullptr) local->DeleteMain();
  }
  const auto drained = std::min(deadline, Clock::now() + std::chrono::milliseconds(kLeaveDrainMs));
  while (Clock::now() < drained) kit.Pump();
  return true;
}

/// The station this one joined as, the port of the station that welcomed it (the session
/// master's, after a redirect), and the port this station takes joins on, which a redirect
/// run joins through.
void PrintJoined(StationKit& kit) {
  Corvane::MainLockHold hold;
  Corvane::StationManager& stations = kit.GetProtocols().GetStationManager();
  Corvane::PRUDPEndPoint* host = stations.GetLinks().GetEndPoint(stations.GetIncomingStation());
  std::printf("JOINED as station 0x%08x through port %u\n", Corvane::DOCore::GetLocalStation().GetValue(),
              host != nullptr ? static_cast<unsigned>(host->GetURL().GetPortNumber()) : 0u);
  std::printf("PORT %u\n", static_cast<unsigned>(kit.GetProtocols().GetProtocol().GetPort()));
  std::fflush(stdout);
}

int RunJoiner(StationKit& kit, const SessionOptions& options) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(options.deadlineMs);
  const std::string text = "prudp:/address=" + options.address + ";port=" + std::to_string(options.port);
  const Corvane::StationURL url(std::u16string(text.begin(), text.end()).c_str(),
                                Corvane::InetAddress::Lookup::kDottedOnly);
  auto* join = new Corvane::CallContext;
  if (!Corvane::SessionControl::JoinSession(join, {url})) {
    std::printf("RESULT join-failed: the join could not start\n");
    join->Release();
    return 1;
  }
  while (join->GetState() == Corvane::CallContext::kCallInProgress && Clock::now() < deadline) kit.Pump();
  const bool joinedOk = join->GetState() == Corvane::CallContext::kSucceeded;
  const uint32_t outcome = join->GetOutcome().GetCode();
  join->Release();
  if (!joinedOk) Corvane::SessionControl::ReportJoinFailure(outcome);
  if (options.expectDenial) {
    const bool denied = !joinedOk && outcome == JoinDenials::kDeniedOutcome;
    std::printf("RESULT %s joiner: %s with outcome 0x%08x\n", denied ? "ok" : "failed",
                joinedOk ? "joined" : "denied", outcome);
    return denied ? 0 : 1;
  }
  if (!joinedOk) {
    std::printf("RESULT join-failed 0x%08x\n", outcome);
    return 1;
  }
  PrintJoined(kit);
  OwnCounter own(kit);
  CounterCalls calls(kit, options.amount);
  // Every other station calls this one's counter, and this one every other's.
  const uint32_t others = options.stations - 1;
  // Watched from the start: a station may vanish before this one's own calls are done.
  StationsPresent stations(kit);
  bool served = false;
  while (Clock::now() < deadline && !(served && calls.CountAnswered() >= others) && !calls.AnyFailed()) {
    kit.Pump();
    own.TryPublish();
    calls.CallNewCounters();
    served = own.Get() != nullptr && own.Get()->GetCallsServed() >= others;
    stations.Update();
    std::fflush(stdout);
  }
  const bool called = calls.CountAnswered() >= others && !calls.AnyFailed();
  if (options.vanish && served && called) {
    // Gone without a word (no termination, no deletions, no end of stream) once the answers
    // to the calls it served are out.
    const auto drained = std::min(deadline, Clock::now() + std::chrono::milliseconds(kLeaveDrainMs));
    while (Clock::now() < drained) kit.Pump();
    std::printf("RESULT ok joiner: vanishing after %u counters called and served\n", calls.CountAnswered());
    EndRun(0);
  }
  // The stations that vanish go through the fault processing here too; then the session
  // goes on: the master still answers.
  const uint32_t staying = others - options.vanished;
  bool sawVanishing = options.vanished == 0;
  while (!sawVanishing && Clock::now() < deadline) {
    kit.Pump();
    stations.Update();
    sawVanishing = stations.CountVanished() >= options.vanished && stations.CountPresent() <= staying;
  }
  const bool wentOn = options.vanished == 0 || (sawVanishing && CallHostCounterAgain(kit, options.amount, deadline));
  // The counter's id came from a range its class's generator here asked the master for.
  Corvane::IDGenerator* generator = Corvane::IDGenerator::Find(kit.GetCounters().GetClassID());
  const bool rangeFromMaster = generator != nullptr && !generator->IsADuplicationMaster() && own.Get() != nullptr;
  const bool left = served && called && wentOn && Leave(kit, own, deadline);
  const bool ok = rangeFromMaster && served && called && wentOn && left;
  std::printf("RESULT %s joiner: id from the master's range %s, %u counters called (%u answered), served %s, "
              "%u vanished and the master still answered %s, left %s\n",
              ok ? "ok" : "failed", rangeFromMaster ? "yes" : "no", static_cast<unsigned>(calls.Count()),
              calls.CountAnswered(), served ? "yes" : "no", stations.CountVanished(), wentOn ? "yes" : "no",
              left ? "yes" : "no");
  return ok ? 0 : 1;
}

}  // namespace

bool IsSessionRun(int argc, char** argv) {
  return argc >= 2 && (std::strcmp(argv[1], "--host") == 0 || std::strcmp(argv[1], "--join") == 0);
}

bool ParseSessionOptions(int argc, char** argv, SessionOptions& options, std::string& error) {
  int i = 2;
  if (std::strcmp(argv[1], "--host") == 0) {
    options.host = true;
  } else {
    const std::string target = argc > 2 ? argv[2] : "";
    const size_t colon = target.rfind(':');
    uint32_t port = 0;
    if (colon == std::string::npos || !ParseNumber(target.c_str() + colon + 1, port) || port == 0 || port > 0xFFFF) {
      error = "usage: vallorn-station --join ADDRESS:PORT [options]";
      return false;
    }
    options.address = target.substr(0, colon);
    options.port = static_cast<uint16_t>(port);
    i = 3;
  }
  for (; i < argc; i += 2) {
    if (i + 1 >= argc) {
      error = std::string("missing value after ") + argv[i];
      return false;
    }
    const std::string key = argv[i];
    const char* value = argv[i + 1];
    uint32_t number = 0;
    if (key == "--loss") {
      options.loss = std::strtof(value, nullptr);
      continue;
    }
    if (!ParseNumber(value, number)) {
      error = "bad value " + key + " " + value;
      return false;
    }
    if (key == "--stations" && number >= 2) {
      options.stations = number;
    } else if (key == "--amount") {
      options.amount = number;
    } else if (key == "--latency-ms") {
      options.latencyMs = number;
    } else if (key == "--jitter-ms") {
      options.jitterMs = number;
    } else if (key == "--seed") {
      options.seed = number;
    } else if (key == "--vanish") {
      options.vanish = number != 0;
    } else if (key == "--vanished") {
      options.vanished = number;
    } else if (key == "--connection-mode" && number <= Corvane::kConnectionModeBoth) {
      options.connectionMode = number;
    } else if (key == "--deny") {
      options.deny = number;
    } else if (key == "--expect-denial") {
      options.expectDenial = number != 0;
    } else if (key == "--deadline-ms") {
      options.deadlineMs = number;
    } else if (key == "--log-level") {
      options.logLevel = number;
    } else if (key == "--trace") {
      options.traceFlags = number;
    } else {
      error = "bad option " + key;
      return false;
    }
  }
  if (!IsLoopbackAddress(options.address)) {
    error = "refused: " + options.address + " is outside the loopback";
    return false;
  }
  if (options.loss < 0 || options.loss >= 1 || options.amount == 0) {
    error = "bad loss or amount";
    return false;
  }
  return true;
}

void RunSessionStation(const SessionOptions& options) {
  auto* kit = new StationKit(options);  // kept to the end of the process
  const int code = options.host ? RunHost(*kit, options) : RunJoiner(*kit, options);
  kit->PrintRouting();
  EndRun(code);
}

}  // namespace station
