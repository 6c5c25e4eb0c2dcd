#pragma once
// The kit of one station of the tool's session runs, started and stopped through the
// kit's facade: the game's 27 definition files and the tool's counter class are registered
// as the game's declarations (the counter the first class after the game's, the same id on
// every station), LAN discovery listens
// on the port the run names and probes the loopback only, and what this station sends goes
// through the network emulator when the run asks for loss, latency or jitter. It runs on
// this thread alone.
//
//   station::StationKit kit(options);
//   if (!kit.IsStarted()) ...
//   kit.Pump();                           // one turn of the scheduler
//   kit.Terminate(deadline);              // the facade's teardown, driven to its end

#include <chrono>
#include <cstdint>
#include <memory>

#include "net/objects/facade/GameDDLRegistration.h"
#include "platform/net/NetworkInterfaces.h"
#include "tools/station/SessionStation.h"

namespace Corvane {
class DOCoreProtocols;
class DOStore;
class NetKit;
}  // namespace Corvane

namespace station {

class _DOC_StationCounter;

using Clock = std::chrono::steady_clock;

/// The tool's product: the game's classes and its counter class, and its name, which the
/// discovery's product filter compares.
class StationRegistration final : public Corvane::GameDDLRegistration {
 public:
  static constexpr const char16_t* kProductName = u"vallorn-station";
  void RegisterDeclarations() override;
  const char16_t* GetProductName() const override { return kProductName; }
};

class StationKit {
 public:
  explicit StationKit(const SessionOptions& options);
  ~StationKit();
  StationKit(const StationKit&) = delete;
  StationKit& operator=(const StationKit&) = delete;

  /// False when the facade did not start or the counter class is missing.
  bool IsStarted() const { return counters_ != nullptr; }
  /// One turn: received datagrams, due jobs and what they send.
  void Pump();
  /// The facade's teardown, the scheduler driven until it completes or the deadline
  /// passes; true when it succeeded.
  bool Terminate(Clock::time_point deadline);

  _DOC_StationCounter& GetCounters() { return *counters_; }
  Corvane::DOCoreProtocols& GetProtocols();
  Corvane::DOStore& GetStore();
  /// The port the LAN discovery listens on (0 when it has none).
  uint16_t GetLANPort() const;
  /// What went through a relay: packets this station sent routed, and packets it forwarded
  /// as the relay of others.
  void PrintRouting();

 private:
  platform::ScopedInterfaceList interfaces_;
  StationRegistration registration_;
  std::unique_ptr<Corvane::NetKit> kit_;
  _DOC_StationCounter* counters_ = nullptr;
};

}  // namespace station
