#pragma once
// The gameplay components' network neighbour answered by the network manager in force: a
// session runs while the communication layer is online, the host is the manager's host, an
// object is decided here offline or where its replicated object is mastered, and a queued
// component waits in the manager's instance callbacks until its instance's replicated object
// resolves. Without a manager every answer is offline.
//
//   static zyn::GameNetworkNeighbour neighbour;
//   zyn::NetworkNeighbourSlot().Install(neighbour);   // InstallNetRoleServices does this

#include "game/components/neighbours/NetworkNeighbour.h"

namespace zyn {

class GameNetworkNeighbour final : public NetworkNeighbour {
 public:
  bool InSession() override;
  bool IsOwnedHere(const Instance& instance) override;
  bool IsHost() override;
  /// Host or client only (the manager keeps nothing otherwise): the component's
  /// CreateNetObject runs once the owner's replicated object resolves.
  void QueueInstanceCallback(Instance& owner, ISavableComponent& component) override;
};

}  // namespace zyn
