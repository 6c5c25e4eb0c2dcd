#pragma once
// Steps one connection on its manager until it ends, for tests against the loopback servers.

#include <chrono>

#include "online/feldra/net/ZHttpConnection.h"
#include "online/feldra/net/ZHttpConnectionManager.h"

namespace feldra_test {

/// Passes and waits until the connection is done or ten seconds go by; whether it is done.
inline bool StepUntilDone(Feldra::ZHttpConnectionManager& manager, const Feldra::ZHttpConnection& connection) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!connection.IsDone() && std::chrono::steady_clock::now() < deadline) {
    manager.Pass();
    manager.Wait(10);
  }
  return connection.IsDone();
}

}  // namespace feldra_test
