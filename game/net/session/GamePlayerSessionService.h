#pragma once
// The player's session answered by the network manager in force: offline until the
// communication layer is online, host only as the manager's host. Without a manager the
// player is offline.
//
//   static zyn::GamePlayerSessionService session;
//   zyn::PlayerSessionServiceSlot().Install(session);   // InstallNetRoleServices does this

#include "game/player/services/network/PlayerSessionService.h"

namespace zyn {

class GamePlayerSessionService final : public PlayerSessionService {
 public:
  bool IsOffline() override;
  bool IsHost() override;
};

}  // namespace zyn
