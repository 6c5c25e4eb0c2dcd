#include "tools/station/SessionStation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/kit/calls/CallContext.h"
#include "net/kit/components/ComponentState.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/MainLockHold.h"
#include "net/objects/DOCore.h"
#include "net/objects/IDGenerator.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/SessionClock.h"
#include "net/objects/discovery/SessionDiscoveryTable.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "net/objects/protocol/StationLinks.h"
#include "net/objects/protocol/StationManager.h"
#include "net/objects/session/SessionControl.h"
#include "net/transport/inet/InetAddress.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/urls/StationURL.h"
#include "tools/station/GameClassesRun.h"
#include "tools/station/SessionPlayersRun.h"
#include "tools/station/WorldInstancesRun.h"
#include "tools/station/JoinDenials.h"
#include "tools/station/StationArguments.h"
#include "tools/station/StationCounter.h"
#include "tools/station/StationKit.h"
#include "tools/station/StationObjects.h"

namespace station {

namespace {

/// How long a vanishing station goes on sending the answers to the calls it served.
constexpr uint32_t kVanishDrainMs = 1500;
/// How long a discoverer searches the loopback for hosts.
constexpr uint32_t kDiscoveryTimeMs = 2000;

/// Ends the process with the run's exit code once its lines are out.
[[noreturn]] void EndRun(int code) {
  std::fflush(stdout);
  std::_Exit(code);
}

bool IsSessionMaster() {
  Corvane::MainLockHold hold;
  Corvane::Session* session = Corvane::Session::GetInstance();
  return session != nullptr && session->IsADuplicationMaster();
}

/// Whether a fault job still runs here: until it ends, an object may still take the
/// version its election gives it.
bool IsProcessingFaults() {
  Corvane::MainLockHold hold;
  Corvane::DOCore* core = Corvane::DOCore::GetInstance();
  return core != nullptr && core->GetFaultProcessing().GetUseCount() != 0;
}

/// One station's part of a run from its first call to its end: the first round of calls,
/// a vanishing, the round after the others' vanishing, and the teardown.
class StationRun {
 public:
  StationRun(StationKit& kit, const SessionOptions& options, Clock::time_point deadline, const char* role)
      : kit_(kit), options_(options), deadline_(deadline), role_(role), own_(kit), calls_(kit, options.amount),
        stations_(kit), others_(options.stations - 1), survivors_(options.stations - options.vanished) {}

  /// One turn: the scheduler, the own counter, calls of new counters, the stations.
  void Turn() {
    kit_.Pump();
    own_.TryPublish(options_.vanish);
    calls_.CallNewCounters();
    stations_.Update();
    PrintClockOnce();
    std::fflush(stdout);
  }
  bool InTime() const { return Clock::now() < deadline_; }

  /// Every other station's counter called and answered, the own one called by every
  /// other station, and `more` true; false at the deadline or when a call failed.
  template <class More>
  bool FirstRound(More more) {
    while (InTime() && !(IsFirstRoundDone() && more()) && !calls_.AnyFailed()) Turn();
    firstRoundDone_ = IsFirstRoundDone() && !calls_.AnyFailed();
    called_ = static_cast<uint32_t>(calls_.Count());
    answered_ = calls_.CountAnswered();
    // The counter's id came from a range its class's generator here asked the master for.
    Corvane::IDGenerator* generator = Corvane::IDGenerator::Find(kit_.GetCounters().GetClassID());
    rangeFromMaster_ = generator != nullptr && !generator->IsADuplicationMaster() && own_.Get() != nullptr;
    return firstRoundDone_;
  }

  /// Ends without a word (no termination, no deletions, no end of stream) once the answers
  /// to the calls it served are out; with `vanishWithReferee` once it masters the referee.
  [[noreturn]] void Vanish() {
    while (options_.vanishWithReferee && InTime() && !MastersReferee()) Turn();
    const bool ready = firstRoundDone_ && (!options_.vanishWithReferee || MastersReferee());
    const auto drained = std::min(deadline_, Clock::now() + std::chrono::milliseconds(kVanishDrainMs));
    while (Clock::now() < drained) kit_.Pump();
    std::printf("RESULT %s %s: vanishing after %u counters called and served%s\n", ready ? "ok" : "failed", role_,
                answered_, MastersReferee() ? ", with the referee" : "");
    EndRun(ready ? 0 : 1);
  }

  /// After the others' vanishing: every object they mastered has another master here, the
  /// masters are printed, every counter is called at its new master, and every other
  /// survivor has called the own counter again (so it printed its masters too).
  bool RoundAfterVanishing() {
    if (options_.vanished == 0) return true;
    while (InTime() && !IsSettled()) Turn();
    if (!IsSettled()) return false;
    PrintMasters(kit_);
    calls_.PrintMortalsGone();
    calls_.StartNewRound();
    // Every other station called the own counter once in the first round; every other
    // survivor calls it once more (perhaps before this station settled).
    const uint32_t callers = survivors_ - 1;
    auto done = [&] {
      return calls_.Count() >= callers && calls_.CountAnswered() >= calls_.Count() &&
             own_.GetCallsServed() >= others_ + callers;
    };
    while (InTime() && !done() && !calls_.AnyFailed()) Turn();
    return done() && !calls_.AnyFailed();
  }

  /// The kit's teardown: the session master first waits until every other station has
  /// left; a joiner's teardown leaves the session.
  bool End() {
    // A call still in progress would hold its target and its station through the teardown.
    calls_.StartNewRound();
    const bool master = IsSessionMaster();
    while (master && InTime() && stations_.CountPresent() > 0) {
      kit_.Pump();
      stations_.Update();
      std::fflush(stdout);
    }
    kit_.PrintRouting();
    own_.Forget();
    const auto begun = Clock::now();
    const bool terminated = (!master || stations_.CountPresent() == 0) && kit_.Terminate(deadline_);
    std::printf("TERMINATED %s after %lld ms\n", terminated ? "ok" : "failed",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begun).count()));
    return terminated;
  }

  uint32_t CountOthers() const { return others_; }
  const OwnCounter& GetOwn() const { return own_; }
  const StationsPresent& GetStations() const { return stations_; }
  bool IsRangeFromMaster() const { return rangeFromMaster_; }
  bool IsClockSynchronised() const { return clockPrinted_; }
  /// The first round's calls and answers.
  uint32_t CountCalled() const { return called_; }
  uint32_t CountAnswered() const { return answered_; }

 private:
  bool IsFirstRoundDone() const {
    return own_.GetCallsServed() >= others_ && calls_.CountAnswered() >= others_;
  }
  /// The vanished stations are gone, every survivor is here, no object has a vanished
  /// master any more, and the fault processing here has ended.
  bool IsSettled() const {
    return stations_.CountVanished() >= options_.vanished && stations_.CountPresent() + 1 >= survivors_ &&
           stations_.AreVanishedMastersReplaced() && !IsProcessingFaults();
  }
  /// A duplica of the session clock prints its offset once it is synchronised.
  void PrintClockOnce() {
    if (clockPrinted_) return;
    Corvane::MainLockHold hold;
    Corvane::SessionClock* clock = Corvane::SessionClock::GetCurrent();
    if (clock == nullptr || clock->IsADuplicationMaster() || !clock->IsSynchronised()) return;
    clockPrinted_ = true;
    std::printf("CLOCK offset %d ms after %u responses, synchronised\n", clock->GetOffset(), clock->GetResponses());
  }

  StationKit& kit_;
  const SessionOptions& options_;
  Clock::time_point deadline_;
  const char* role_;
  OwnCounter own_;
  CounterCalls calls_;
  StationsPresent stations_;
  uint32_t others_;
  uint32_t survivors_;
  bool firstRoundDone_ = false;
  bool rangeFromMaster_ = false;
  bool clockPrinted_ = false;
  uint32_t called_ = 0;
  uint32_t answered_ = 0;
};

int RunHost(StationKit& kit, const SessionOptions& options) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(options.deadlineMs);
  JoinDenials::Install(options.deny);
  if (!Corvane::SessionControl::CreateSession(StationRegistration::kProductName, true)) {
    std::printf("RESULT failed: the session could not be created\n");
    return 1;
  }
  std::printf("HOSTING as station 0x%08x\n", Corvane::DOCore::GetLocalStation().GetValue());
  std::printf("PORT %u\n", static_cast<unsigned>(kit.GetProtocols().GetProtocol().GetPort()));
  std::printf("LAN PORT %u\n", static_cast<unsigned>(kit.GetLANPort()));
  std::fflush(stdout);
  StationRun run(kit, options, deadline, "host");
  // Every joiner's station object arrives here and goes again when it leaves, or when the
  // fault processing removes a station that vanished.
  const bool firstRound = run.FirstRound([&] {
    return run.GetStations().CountSeen() >= run.CountOthers() && JoinDenials::CountDenied() >= options.deny;
  });
  const bool handed = !options.handReferee ||
                      (firstRound && HandRefereeTo(kit, run.GetStations().GetFirstOther(), deadline));
  const bool game = !options.gameClasses ||
                    (firstRound && ExchangeGameClassesAsHost(run.CountOthers(), [&] { run.Turn(); }, deadline));
  const bool world = !options.worldInstances ||
                     (game && firstRound && ExchangeWorldInstancesAsHost(run.CountOthers(), [&] { run.Turn(); }, deadline));
  const bool players = !options.players || (world && firstRound &&
                                            ExchangeSessionPlayersAsHost(run.CountOthers(), [&] { run.Turn(); }, deadline));
  if (options.vanish) run.Vanish();
  const bool wentOn = firstRound && handed && game && world && players && run.RoundAfterVanishing();
  const bool terminated = wentOn && run.End();
  const StationsPresent& stations = run.GetStations();
  std::printf("RESULT %s host: %u joined, %u denied, %u counters called (%u answered), %u calls served, count %u, "
              "%u left, %u vanished, terminated %s\n",
              terminated ? "ok" : "failed", stations.CountSeen(), JoinDenials::CountDenied(),
              run.CountCalled(), run.CountAnswered(), run.GetOwn().GetCallsServed(), run.GetOwn().GetCount(),
              stations.CountSeen() - stations.CountPresent() - stations.CountVanished(), stations.CountVanished(),
              terminated ? "yes" : "no");
  return terminated ? 0 : 1;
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

int RunJoiner(StationKit& kit, const SessionOptions& options, const Corvane::StationURL& url,
              Clock::time_point deadline) {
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
  // Watched from the start: a station may vanish before this one's own calls are done.
  StationRun run(kit, options, deadline, "joiner");
  // A joiner also waits for its clock: the offset it prints is the one it ends with.
  const bool firstRound = run.FirstRound([&] { return run.IsClockSynchronised(); });
  const bool game = !options.gameClasses ||
                    (firstRound && ExchangeGameClassesAsJoiner(kit, [&] { run.Turn(); }, deadline));
  const bool world = !options.worldInstances ||
                     (game && firstRound && ExchangeWorldInstancesAsJoiner(kit, [&] { run.Turn(); }, deadline));
  const bool players =
      !options.players || (world && firstRound && ExchangeSessionPlayersAsJoiner(kit, [&] { run.Turn(); }, deadline));
  if (options.vanish) run.Vanish();
  const bool wentOn = firstRound && game && world && players && run.RoundAfterVanishing();
  const bool terminated = wentOn && run.End();
  const bool ok = run.IsRangeFromMaster() && terminated;
  std::printf("RESULT %s joiner: id from the master's range %s, %u counters called (%u answered), clock %s, "
              "%u vanished and the counters still answered %s, terminated %s\n",
              ok ? "ok" : "failed", run.IsRangeFromMaster() ? "yes" : "no",
              run.CountCalled(), run.CountAnswered(), run.IsClockSynchronised() ? "synchronised" : "not synchronised", run.GetStations().CountVanished(),
              wentOn ? "yes" : "no", terminated ? "yes" : "no");
  return ok ? 0 : 1;
}

/// The URL a joiner asks, made from the host's address and port without any name lookup.
Corvane::StationURL HostURL(const std::string& address, uint16_t port) {
  const std::string text = "prudp:/address=" + address + ";port=" + std::to_string(port);
  return Corvane::StationURL(std::u16string(text.begin(), text.end()).c_str(), Corvane::InetAddress::Lookup::kDottedOnly);
}

/// Finds the sessions of this product through LAN discovery, prints them and joins the
/// first one's host; a host outside the loopback is refused.
int RunDiscoverer(StationKit& kit, const SessionOptions& options) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(options.deadlineMs);
  Corvane::SessionDiscoveryTable* table = Corvane::SessionDiscoveryTable::GetInstance();
  Corvane::SessionDiscoveryTable::ResultList found;
  auto* search = new Corvane::CallContext;
  const bool started = table != nullptr && table->DiscoverSessions(*search, &found,
                                                                   &Corvane::SessionDiscoveryTable::IsSameProduct,
                                                                   kDiscoveryTimeMs);
  while (started && search->GetState() == Corvane::CallContext::kCallInProgress && Clock::now() < deadline) kit.Pump();
  search->Release();
  for (const Corvane::SessionDescription& session : found) {
    const Corvane::StationURL url(session.GetHostURL(), Corvane::InetAddress::Lookup::kDottedOnly);
    std::printf("DISCOVERED session %s of %s at port %u\n", Narrow(session.GetSessionName().GetText()).c_str(),
                Narrow(session.GetProductName().GetText()).c_str(), static_cast<unsigned>(url.GetPortNumber()));
  }
  if (found.empty()) {
    std::printf("RESULT failed joiner: no session discovered\n");
    return 1;
  }
  const Corvane::StationURL url(found.front().GetHostURL(), Corvane::InetAddress::Lookup::kDottedOnly);
  const std::string address = Narrow(url.GetAddress().GetText());
  if (!url.IsValid() || !IsLoopbackAddress(address)) {
    std::printf("RESULT failed joiner: the discovered host %s is outside the loopback\n", address.c_str());
    return 1;
  }
  return RunJoiner(kit, options, HostURL(address, url.GetPortNumber()), deadline);
}

}  // namespace

bool IsSessionRun(int argc, char** argv) {
  return argc >= 2 && (std::strcmp(argv[1], "--host") == 0 || std::strcmp(argv[1], "--join") == 0 ||
                       std::strcmp(argv[1], "--discover") == 0);
}

bool ParseSessionOptions(int argc, char** argv, SessionOptions& options, std::string& error) {
  int i = 2;
  if (std::strcmp(argv[1], "--host") == 0) {
    options.host = true;
  } else if (std::strcmp(argv[1], "--discover") == 0) {
    uint32_t port = 0;
    if (argc <= 2 || !ParseNumber(argv[2], port) || port == 0 || port > 0xFFFF) {
      error = "usage: vallorn-station --discover LANPORT [options]";
      return false;
    }
    options.discover = true;
    options.lanPort = static_cast<uint16_t>(port);
    i = 3;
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
    } else if (key == "--vanish-with-referee") {
      options.vanishWithReferee = number != 0;
    } else if (key == "--hand-referee") {
      options.handReferee = number != 0;
    } else if (key == "--lan-port" && number <= 0xFFFF) {
      options.lanPort = static_cast<uint16_t>(number);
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
    } else if (key == "--game-classes") {
      options.gameClasses = number != 0;
    } else if (key == "--world-instances") {
      options.worldInstances = number != 0;
    } else if (key == "--players") {
      options.players = number != 0;
    } else {
      error = "bad option " + key;
      return false;
    }
  }
  if (!IsLoopbackAddress(options.address)) {
    error = "refused: " + options.address + " is outside the loopback";
    return false;
  }
  if (options.loss < 0 || options.loss >= 1 || options.amount == 0 || options.vanished >= options.stations) {
    error = "bad loss, amount or count of vanished stations";
    return false;
  }
  return true;
}

void RunSessionStation(const SessionOptions& options) {
  auto* kit = new StationKit(options);  // kept to the end of the process
  if (!kit->IsStarted()) {
    std::printf("RESULT failed: the kit did not start\n");
    EndRun(1);
  }
  int code = 1;
  if (options.host) {
    code = RunHost(*kit, options);
  } else if (options.discover) {
    code = RunDiscoverer(*kit, options);
  } else {
    const auto deadline = Clock::now() + std::chrono::milliseconds(options.deadlineMs);
    code = RunJoiner(*kit, options, HostURL(options.address, options.port), deadline);
  }
  EndRun(code);
}

}  // namespace station
