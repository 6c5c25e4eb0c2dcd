#pragma once
// A network session for player tests: online, this machine hosting, nothing replicated and no
// markup left remotely.
//
//   test::SessionNetwork session;
//   zyn::ScopedService<zyn::PlayerNetwork> inSession(zyn::PlayerNetworkSlot(), session);

#include <cstdint>

#include "game/player/services/PlayerNetwork.h"

namespace test {

class SessionNetwork final : public zyn::PlayerNetwork {
 public:
  bool IsOffline() override { return false; }
  bool IsHost() override { return true; }
  uint32_t PlayerInfoIndex(zyn::Instance&) override { return 0; }
  bool ReplicatedTruths(zyn::Instance&, bool[2]) override { return false; }
  bool LeaveMarkupRemotely(zyn::Instance&) override { return false; }
  bool ReplicatedGait(zyn::Instance&, uint8_t*) override { return false; }
  void SetReplicatedGait(zyn::Instance&, uint8_t) override {}
};

}  // namespace test
