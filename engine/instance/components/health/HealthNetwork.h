#pragma once
// What health components ask of a network game's role and clock: whether one is running,
// whether this station hosts it, and the shared network clock. The network layer installs
// its answers from the network manager; the least one is offline (no game, no host, clock
// 0), so components keep their state to themselves. What they hand the replicated health
// component is asked of HealthReplication.
//
//   zyn::HealthNetwork& net = zyn::HealthNetworkSlot().Get();
//   if (net.InNetworkGame() && net.IsSessionHost()) zyn::HealthReplicationSlot().Get().SendHealth(handle, 40);
//
// Whether this station masters a duplicate is asked through the replicated-object seam
// (InstanceNetObjects.h), as for every replicated object.

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class HealthNetwork {
 public:
  virtual ~HealthNetwork() = default;
  /// True while a network game runs (false offline).
  virtual bool InNetworkGame() = 0;
  /// True on the session's host (false offline).
  virtual bool IsSessionHost() = 0;
  /// The network clock shared by every station, in ms (0 offline).
  virtual uint64_t NetworkTimeMs() = 0;
};

/// The network in force.
ServiceSlot<HealthNetwork>& HealthNetworkSlot();

}  // namespace zyn
