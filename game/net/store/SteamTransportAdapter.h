#pragma once
// The kit's transport over the store's peer-to-peer channel: the adapter that carries the
// store's socket driver and connectivity tester, whose station URLs carry the low 32 bits of
// store user ids as their addresses. One adapter at a time; while it lives its driver is the
// kit's socket driver and it is the current store adapter.
//
//   auto adapter = std::make_unique<Corvane::SteamTransportAdapter>();
//   Corvane::RegisterTransportAdapter(adapter.get());   // its driver goes in with it
//   adapter->Install(network->GetConnectivityManager());
//   ...
//   adapter->Uninstall(network->GetConnectivityManager());
//   Corvane::RegisterTransportAdapter(nullptr);

#include <cstdint>

#include "game/net/store/SteamSocketDriver.h"
#include "net/transport/adapter/ConnectivityManager.h"
#include "net/transport/adapter/TransportAdapter.h"

namespace Corvane {

/// Which candidate stations answer a probe: each candidate's address names a lobby member,
/// probed over the store; the test call succeeds once all have answered.
class SteamConnectivityTester final : public ConnectivityTester {
 public:
  static constexpr uint32_t kTimeoutMs = 25000;
  /// False when no socket is open or the call cannot start; the call fails at once when a
  /// candidate's address is not four numbers or names no lobby member.
  bool Test(CallContext& context, ConnectivityTestList& tests, uint32_t timeoutMs) override;
};

class SteamTransportAdapter final : public TransportAdapter {
 public:
  SteamTransportAdapter();
  /// Closes the socket context (every peer's session) and clears the current adapter and
  /// socket driver.
  ~SteamTransportAdapter() override;

  /// One URL whose address is the local store user's.
  bool GetLocalURLs(StationURLList& urls) override;
  /// Succeeds at once for a URL with an address; otherwise the call stays in progress.
  void ResolveURL(CallContext& context, const StationURL& url) override;
  /// Sources never add to a peer's URLs: the store names them.
  bool IsSourceURLUsable(const StationURL&) override { return false; }

  /// Makes the tester the kit's connectivity tester.
  void Install(ConnectivityManager& manager);
  /// Clears it; true when one was set.
  bool Uninstall(ConnectivityManager& manager);

  /// The store adapter that lives, or null.
  static SteamTransportAdapter* GetCurrent();
  /// The station URL of a store user: its address is the low word of the user's id.
  static StationURL URLOfUser(uint64_t user);
  SteamConnectivityTester& GetTester() { return tester_; }

 private:
  SteamSocketDriver driver_;
  SteamConnectivityTester tester_;
};

}  // namespace Corvane
