#pragma once
// What the player's state control asks of the multiplayer session above it: whether a
// multiplayer game is running, and whether this machine hosts it. The least session is offline.
//
//   if (!zyn::GetPlayerSessionService().IsOffline()) ...

#include "engine/core/statics/Service.h"

namespace zyn {

class PlayerSessionService {
 public:
  virtual ~PlayerSessionService() = default;
  /// True when no multiplayer layer is active.
  virtual bool IsOffline() = 0;
  /// True when a multiplayer game runs and this machine holds the master of its game object.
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
