#pragma once
// What the player asks of the multiplayer session above it: whether a multiplayer game is
// running, and whether this station hosts it. The network manager installs its answers; the
// least session is offline. The least player network (PlayerNetwork.h) answers its role
// questions from here, so the player's systems have one answer.
//
//   if (!zyn::GetPlayerSessionService().IsOffline()) ...

#include "engine/core/statics/Service.h"

namespace zyn {

class PlayerSessionService {
 public:
  virtual ~PlayerSessionService() = default;
  /// True when no multiplayer layer is active.
  virtual bool IsOffline() = 0;
  /// True when a multiplayer game runs and this station is its host.
  virtual bool IsHost() = 0;
};

class LeastPlayerSessionService final : public PlayerSessionService {
 public:
  bool IsOffline() override { return true; }
  bool IsHost() override { return false; }
};

ServiceSlot<PlayerSessionService>& PlayerSessionServiceSlot();
inline PlayerSessionService& GetPlayerSessionService() { return PlayerSessionServiceSlot().Get(); }

}  // namespace zyn
