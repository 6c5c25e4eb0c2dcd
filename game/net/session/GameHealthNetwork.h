#pragma once
// The health components' network role and clock answered by the network manager in force:
// a network game runs while the communication layer is online, the host is the manager's
// host, and the clock is the session's (the session manager's time). Without a manager, or
// offline, there is no game, no host and the clock reads 0.
//
//   static zyn::GameHealthNetwork network;
//   zyn::HealthNetworkSlot().Install(network);   // InstallNetRoleServices does this

#include "engine/instance/components/health/HealthNetwork.h"

namespace zyn {

class GameHealthNetwork final : public HealthNetwork {
 public:
  bool InNetworkGame() override;
  bool IsSessionHost() override;
  uint64_t NetworkTimeMs() override;
};

}  // namespace zyn
