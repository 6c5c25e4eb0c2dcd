#pragma once
// The pending births' network role answered by the network manager in force: offline,
// host, client, or online without a session (neither, so nothing is born yet). Without a
// manager the station births alone.
//
//   static zyn::GameBirthQueueNetwork births;
//   zyn::BirthQueueNetworkSlot().Install(births);   // InstallNetRoleServices does this

#include "engine/instance/lifecycle/BirthQueues.h"

namespace zyn {

class GameBirthQueueNetwork final : public BirthQueueNetwork {
 public:
  BirthNetworkRole GetRole() override;
};

}  // namespace zyn
