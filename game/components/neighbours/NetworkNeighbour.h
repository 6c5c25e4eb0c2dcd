#pragma once
// What the gameplay components ask of the network code above them: whether a session runs,
// who owns an object, whether this station hosts, and the queue of components whose network
// objects the host creates later. The least network is offline, where every object is this
// machine's own and nothing is queued.
//
//   if (!zyn::GetNetworkNeighbour().IsOwnedHere(*object)) return;   // the owner decides

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class ISavableComponent;

class NetworkNeighbour {
 public:
  virtual ~NetworkNeighbour() = default;
  /// True while a multiplayer session runs.
  virtual bool InSession() = 0;
  /// True when this machine decides for the object (always offline).
  virtual bool IsOwnedHere(const Instance& instance) = 0;
  /// True when this station is the session's host.
  virtual bool IsHost() = 0;
  /// Queues the pair so that the host later creates the component's network object
  /// (its CreateNetObject).
  virtual void QueueInstanceCallback(Instance& owner, ISavableComponent& component) = 0;
};

class LeastNetworkNeighbour final : public NetworkNeighbour {
 public:
  bool InSession() override { return false; }
  bool IsOwnedHere(const Instance&) override { return true; }
  bool IsHost() override { return false; }
  void QueueInstanceCallback(Instance&, ISavableComponent&) override {}
};

ServiceSlot<NetworkNeighbour>& NetworkNeighbourSlot();
inline NetworkNeighbour& GetNetworkNeighbour() { return NetworkNeighbourSlot().Get(); }

}  // namespace zyn
