#pragma once
// The transfers in flight and the connections kept between them: one libcurl multi
// handle, stepped by the request manager's pass on the service thread. Connections are
// kept per scheme, host and port, at most 7 idle and each reused only within 30 s; a
// transfer that moves nothing for 15 s is given up (a test hook shortens it). The
// proxy the system names is used, HTTPS always through a tunnel.
//
//   Feldra::ZHttpConnectionManager manager;
//   manager.Open(connection);
//   while (!connection.IsDone()) manager.Pass();

#include <cstdint>
#include <string>
#include <vector>

#include "online/feldra/net/ZHttpConnection.h"

namespace Feldra {

class ZHttpConnectionManager {
 public:
  static constexpr long kMaxIdleConnections = 7;
  static constexpr long kIdleReuseSeconds = 30;
  static constexpr long kStallSeconds = 15;

  ZHttpConnectionManager();
  ~ZHttpConnectionManager();
  ZHttpConnectionManager(const ZHttpConnectionManager&) = delete;
  ZHttpConnectionManager& operator=(const ZHttpConnectionManager&) = delete;

  /// Starts the request's send (its head written anew); false, with error 8 on the
  /// request, when no transfer can be made.
  bool Open(ZHttpConnection& connection);
  /// Stops the transfer, which then counts as done; a connection that did not end cleanly is not kept.
  void Close(ZHttpConnection& connection);
  /// Moves every transfer as far as it goes without waiting; returns those still running.
  int32_t Pass();
  /// Waits up to `milliseconds` for any transfer to have something to do.
  void Wait(int32_t milliseconds);

  /// Tests: names answered without asking a resolver ("host:port:127.0.0.1" entries).
  void SetResolveList(std::vector<std::string> entries) { resolveList_ = std::move(entries); }
  const std::vector<std::string>& GetResolveList() const { return resolveList_; }
  /// Tests: the resolve list every manager made later starts with (the library's own,
  /// made inside its start-up). Set it before the library starts.
  static void SetDefaultResolveList(std::vector<std::string> entries);
  /// Tests: the seconds without progress after which a transfer is given up.
  void SetStallSeconds(long seconds) { stallSeconds_ = seconds; }
  long GetStallSeconds() const { return stallSeconds_; }

 private:
  void* multi_ = nullptr;
  std::vector<ZHttpConnection*> open_;
  std::vector<std::string> resolveList_;
  long stallSeconds_ = kStallSeconds;
};

}  // namespace Feldra
